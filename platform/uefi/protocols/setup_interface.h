// The setup interface as the platform's other drivers see it: the protocol
// the setup engine installs while setup runs, through which a driver
// reaches the engine's cached setup variables and its boxes.
#pragma once

#include "platform/uefi/protocols/hii.h"

inline constexpr EFI_GUID gSetupInterfaceProtocolGuid = {
    0x451175CF, 0x377B, 0x4BBC, {0xB0, 0xC3, 0xF5, 0x92, 0xC4, 0x92, 0x08, 0x71}};
// Installed and removed at once right after the protocol, for listeners
// that wait for it.
inline constexpr EFI_GUID gSetupInterfaceReadyGuid = {
    0x56A12F31, 0x1AE8, 0x47E8, {0xAB, 0x28, 0x4A, 0xAF, 0x6B, 0xDA, 0xA8, 0x34}};

struct VariableCache;

struct SetupVariableTables {
  VariableCache *Cache = nullptr;
  void *VariableInfo = nullptr;
};

// The profile page calls back with kProfileExport (size and buffer out) and
// kProfileImport (buffer and size in).
using ProfileCallback = EFI_STATUS(EFIAPI *)(UINTN Operation, void **Buffer, UINTN *Size);
inline constexpr UINTN kProfileImport = 0;
inline constexpr UINTN kProfileExport = 1;
// The export's buffer is pool memory that the page frees; the import's
// stays the page's. A refused import answers an error status.

// Members in slot order.
struct SetupInterfaceProtocol {
  // The engine's own tables: writes through them change the cache directly.
  EFI_STATUS(EFIAPI *GetVariableTables)(SetupVariableTables *Tables);
  EFI_STATUS(EFIAPI *WriteVariableByIndex)(UINT32 Index, const void *Buffer, UINT64 Size);
  // A pool buffer the caller frees; NULL and size 0 when absent.
  void *(EFIAPI *ReadVariableByIndex)(UINT32 Index, UINT64 *Size);
  // Request: a MessageBoxRecord whose handle holds both strings. The chosen
  // button, or 0xFF when the box could not be shown.
  UINT8(EFIAPI *ShowMessageBox)(const void *Request, UINT8 BoxType);
  // The cache entry itself, not a copy; EFI_NOT_FOUND when no variable of
  // the setup data has exactly that name and GUID.
  EFI_STATUS(EFIAPI *FindVariableByName)(const CHAR16 *Name, const EFI_GUID *Guid, UINT8 **Buffer, UINT64 *Size);
  UINT64(EFIAPI *GetInputBusyFlags)();
  UINTN(EFIAPI *Reserved6)();
  EFI_STATUS(EFIAPI *ShowEditBox)(EFI_HII_HANDLE Handle, EFI_STRING_ID Title, EFI_STRING_ID Text, CHAR16 *Buffer,
                                  UINTN BufferSize);
  EFI_STATUS(EFIAPI *LaunchProfilePage)(ProfileCallback Callback);
  EFI_STATUS(EFIAPI *LoadOptimalDefaults)();
};
static_assert(sizeof(SetupInterfaceProtocol) == 10 * sizeof(void *));

// The choice ShowMessageBox returns when no box could be shown.
inline constexpr UINT8 kSetupMessageBoxFailed = 0xFF;
