// Smaller protocols the engine calls: Unicode Collation, Component Name 2
// and Driver Health.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gEfiUnicodeCollation2ProtocolGuid = {
    0xA4C751FC, 0x23AE, 0x4C3E, {0x92, 0xE9, 0x49, 0x64, 0xCF, 0x63, 0xF3, 0x49}};
inline constexpr EFI_GUID gEfiUnicodeCollationProtocolGuid = {
    0x1D85CD7F, 0xF43D, 0x11D2, {0x9A, 0x0C, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
inline constexpr EFI_GUID gEfiComponentName2ProtocolGuid = {
    0x6A7A5CFF, 0xE8D9, 0x4F70, {0xBA, 0xDA, 0x75, 0xAB, 0x30, 0x25, 0xCE, 0x14}};
inline constexpr EFI_GUID gEfiComponentNameProtocolGuid = {
    0x107A772C, 0xD5E1, 0x11D4, {0x9A, 0x46, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
inline constexpr EFI_GUID gEfiDriverHealthProtocolGuid = {
    0x2A534210, 0x9280, 0x41D8, {0xAE, 0x79, 0xCA, 0xDA, 0x01, 0xA2, 0xB1, 0x27}};
inline constexpr EFI_GUID gEfiDiskIoProtocolGuid = {
    0xCE345171, 0xBA0B, 0x11D2, {0x8E, 0x4F, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

struct EFI_UNICODE_COLLATION_PROTOCOL {
  INTN(EFIAPI *StriColl)(EFI_UNICODE_COLLATION_PROTOCOL *This, const CHAR16 *s1, const CHAR16 *s2);
  BOOLEAN(EFIAPI *MetaiMatch)(EFI_UNICODE_COLLATION_PROTOCOL *This, const CHAR16 *String, const CHAR16 *Pattern);
  void(EFIAPI *StrLwr)(EFI_UNICODE_COLLATION_PROTOCOL *This, CHAR16 *Str);
  void(EFIAPI *StrUpr)(EFI_UNICODE_COLLATION_PROTOCOL *This, CHAR16 *Str);
  void(EFIAPI *FatToStr)(EFI_UNICODE_COLLATION_PROTOCOL *This, UINTN FatSize, const CHAR8 *Fat, CHAR16 *String);
  BOOLEAN(EFIAPI *StrToFat)(EFI_UNICODE_COLLATION_PROTOCOL *This, const CHAR16 *String, UINTN FatSize, CHAR8 *Fat);
  CHAR8 *SupportedLanguages;
};

struct EFI_COMPONENT_NAME2_PROTOCOL {
  EFI_STATUS(EFIAPI *GetDriverName)(EFI_COMPONENT_NAME2_PROTOCOL *This, const CHAR8 *Language, CHAR16 **DriverName);
  EFI_STATUS(EFIAPI *GetControllerName)(EFI_COMPONENT_NAME2_PROTOCOL *This, EFI_HANDLE ControllerHandle,
                                        EFI_HANDLE ChildHandle, const CHAR8 *Language, CHAR16 **ControllerName);
  CHAR8 *SupportedLanguages;
};

enum EFI_DRIVER_HEALTH_STATUS : UINT32 {
  EfiDriverHealthStatusHealthy,
  EfiDriverHealthStatusRepairRequired,
  EfiDriverHealthStatusConfigurationRequired,
  EfiDriverHealthStatusFailed,
  EfiDriverHealthStatusReconnectRequired,
  EfiDriverHealthStatusRebootRequired
};

struct EFI_DRIVER_HEALTH_HII_MESSAGE {
  EFI_HII_HANDLE HiiHandle;
  EFI_STRING_ID StringId;
  UINT64 MessageCode;
};

using EFI_DRIVER_HEALTH_REPAIR_NOTIFY = EFI_STATUS(EFIAPI *)(UINTN Value, UINTN Limit);

struct EFI_DRIVER_HEALTH_PROTOCOL {
  EFI_STATUS(EFIAPI *GetHealthStatus)(EFI_DRIVER_HEALTH_PROTOCOL *This, EFI_HANDLE ControllerHandle,
                                      EFI_HANDLE ChildHandle, EFI_DRIVER_HEALTH_STATUS *HealthStatus,
                                      EFI_DRIVER_HEALTH_HII_MESSAGE **MessageList, EFI_HII_HANDLE *FormHiiHandle);
  EFI_STATUS(EFIAPI *Repair)(EFI_DRIVER_HEALTH_PROTOCOL *This, EFI_HANDLE ControllerHandle, EFI_HANDLE ChildHandle,
                             EFI_DRIVER_HEALTH_REPAIR_NOTIFY RepairNotify);
};
