// Status Code Runtime: progress codes and the debug text that the driver
// reports, and the router's listener registration that the board uses.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gEfiStatusCodeRuntimeProtocolGuid = {
    0xD2B2B828, 0x0826, 0x48A7, {0xB3, 0xDF, 0x98, 0x3C, 0x00, 0x60, 0x24, 0xF0}};
inline constexpr EFI_GUID gEfiRscHandlerProtocolGuid = {
    0x86212936, 0x0E76, 0x41C8, {0xA0, 0x3A, 0x2A, 0xF2, 0xFC, 0x1C, 0x39, 0xE2}};
inline constexpr EFI_GUID gEfiStatusCodeDataTypeStringGuid = {
    0x92D11080, 0x496F, 0x4D95, {0xBE, 0x7E, 0x03, 0x74, 0x88, 0x38, 0x2B, 0x0A}};

using EFI_STATUS_CODE_TYPE = UINT32;
using EFI_STATUS_CODE_VALUE = UINT32;

inline constexpr EFI_STATUS_CODE_TYPE EFI_PROGRESS_CODE = 0x00000001;
inline constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_CODE = 0x00000002;
inline constexpr EFI_STATUS_CODE_TYPE EFI_DEBUG_CODE = 0x00000003;
inline constexpr EFI_STATUS_CODE_VALUE EFI_SOFTWARE = 0x03000000;

#pragma pack(push, 1)
struct EFI_STATUS_CODE_DATA {
  UINT16 HeaderSize;
  UINT16 Size;
  EFI_GUID Type;
};
#pragma pack(pop)
static_assert(sizeof(EFI_STATUS_CODE_DATA) == 20);

struct EFI_STATUS_CODE_PROTOCOL {
  EFI_STATUS(EFIAPI *ReportStatusCode)(EFI_STATUS_CODE_TYPE Type, EFI_STATUS_CODE_VALUE Value, UINT32 Instance,
                                       const EFI_GUID *CallerId, const EFI_STATUS_CODE_DATA *Data);
};

using EFI_RSC_HANDLER_CALLBACK = EFI_STATUS(EFIAPI *)(EFI_STATUS_CODE_TYPE CodeType, EFI_STATUS_CODE_VALUE Value,
                                                      UINT32 Instance, const EFI_GUID *CallerId,
                                                      const EFI_STATUS_CODE_DATA *Data);

struct EFI_RSC_HANDLER_PROTOCOL {
  EFI_STATUS(EFIAPI *Register)(EFI_RSC_HANDLER_CALLBACK Callback, EFI_TPL Tpl);
  EFI_STATUS(EFIAPI *Unregister)(EFI_RSC_HANDLER_CALLBACK Callback);
};
