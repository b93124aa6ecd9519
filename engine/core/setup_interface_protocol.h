// The protocol through which other drivers and the board's modules reach
// the engine while setup runs: the variable cache and its table, setup
// variables by index, message and edit boxes, the settings-profile page
// and the standard defaults.
#pragma once

#include "platform/uefi/protocols/hii.h"

inline constexpr EFI_GUID gSetupInterfaceProtocolGuid = {
    0x451175CF, 0x377B, 0x4BBC, {0xB0, 0xC3, 0xF5, 0x92, 0xC4, 0x92, 0x08, 0x71}};

struct VariableCache;

struct SetupVariableTables {
  VariableCache *Cache = nullptr;
  void *VariableInfo = nullptr;
};

// Members in slot order.
struct SetupInterfaceProtocol {
  EFI_STATUS(EFIAPI *GetVariableTables)(SetupVariableTables *Tables);
  EFI_STATUS(EFIAPI *WriteVariableByIndex)(UINT32 Index, const void *Buffer, UINT64 Size);
  void *(EFIAPI *ReadVariableByIndex)(UINT32 Index, UINT64 *Size);
  UINT8(EFIAPI *ShowMessageBox)(const void *Request, UINT8 BoxType);
  // The cache entry itself, not a copy; EFI_NOT_FOUND when no variable of
  // the setup data has exactly that name and GUID.
  EFI_STATUS(EFIAPI *FindVariableByName)(const CHAR16 *Name, const EFI_GUID *Guid, UINT8 **Buffer, UINT64 *Size);
  UINT64(EFIAPI *GetInputBusyFlags)();
  UINTN(EFIAPI *Reserved6)();
  EFI_STATUS(EFIAPI *ShowEditBox)(EFI_HII_HANDLE Handle, EFI_STRING_ID Title, EFI_STRING_ID Text, CHAR16 *Buffer,
                                  UINTN BufferSize);
  EFI_STATUS(EFIAPI *LaunchProfilePage)(void *Callback);
  EFI_STATUS(EFIAPI *LoadOptimalDefaults)();
};
static_assert(sizeof(SetupInterfaceProtocol) == 10 * sizeof(void *));
