#include "reference_board/setup_store/setup_store.h"

#include "platform/memory.h"
#include "platform/services.h"
#include "reference_board/setup_store/board_defaults.h"
#include "reference_board/setup_store/network_stack_state.h"
#include "reference_board/setup_store/nvar_store_writer.h"

namespace board {
namespace {

// Room for the "Setup" and "Timeout" records with their headers and names.
inline constexpr UINTN kStoreCapacity = 1024;

struct StoreBuffers {
  UINT8 Setup[kSetupVariableSize] = {};
  UINT8 Store[kStoreCapacity] = {};
  UINT8 Stored[kStoreCapacity] = {};
};
StoreBuffers gBuffers;

// "Timeout" as stored: u16 seconds, little-endian.
constexpr UINT8 kTimeoutValue[] = {static_cast<UINT8>(kFirstBootTimeoutSeconds),
                                   static_cast<UINT8>(kFirstBootTimeoutSeconds >> 8)};

bool IsMissing(const CHAR16 *name, const EFI_GUID &guid) {
  UINTN size = 0;
  return gRT->GetVariable(name, &guid, nullptr, &size, nullptr) == EFI_NOT_FOUND;
}

EFI_STATUS WriteWhenMissing(const CHAR16 *name, const EFI_GUID &guid, const void *data, UINTN size) {
  if (!IsMissing(name, guid)) return EFI_SUCCESS;
  return gRT->SetVariable(name, &guid, kSettingsAttributes, size, data);
}

// A store whose bytes already match is not written again, which spares
// the flash a write on every start.
EFI_STATUS WriteDefaultsStore(const CHAR16 *name, DefaultsKind kind) {
  FillSetupDefaults(kind, gBuffers.Setup);
  NvarStoreWriter writer(gBuffers.Store);
  if (!writer.Add(kSetupVariableName, kSetupVariableGuid, gBuffers.Setup) ||
      !writer.Add(kTimeoutName, gEfiGlobalVariableGuid, kTimeoutValue))
    return EFI_BUFFER_TOO_SMALL;
  const std::span<const UINT8> store = writer.Written();

  UINTN size = sizeof(gBuffers.Stored);
  UINT32 attributes = 0;
  const EFI_STATUS read = gRT->GetVariable(name, &kDefaultsStoreGuid, &attributes, &size, gBuffers.Stored);
  if (read == EFI_SUCCESS && attributes == kSettingsAttributes && size == store.size() &&
      CompareMem(gBuffers.Stored, store.data(), size) == 0)
    return EFI_SUCCESS;
  return gRT->SetVariable(name, &kDefaultsStoreGuid, kSettingsAttributes, store.size(), store.data());
}

}  // namespace

EFI_STATUS PrepareSetupStore() {
  EFI_STATUS first = EFI_SUCCESS;
  auto note = [&first](EFI_STATUS status) {
    if (EFI_ERROR(status) && !EFI_ERROR(first)) first = status;
  };
  FillSetupDefaults(DefaultsKind::Standard, gBuffers.Setup);
  // A store without "Setup" is new to the board: the firmware's own start
  // may have made a "Timeout" already, which the board's first-boot value
  // replaces. Later the user's value stays.
  const bool firstBoot = IsMissing(kSetupVariableName, kSetupVariableGuid);
  note(WriteWhenMissing(kSetupVariableName, kSetupVariableGuid, gBuffers.Setup, sizeof(gBuffers.Setup)));
  if (firstBoot)
    note(gRT->SetVariable(kTimeoutName, &gEfiGlobalVariableGuid, kSettingsAttributes, sizeof(kTimeoutValue),
                          kTimeoutValue));
  else
    note(WriteWhenMissing(kTimeoutName, gEfiGlobalVariableGuid, kTimeoutValue, sizeof(kTimeoutValue)));
  note(WriteDefaultsStore(kStdDefaultsName, DefaultsKind::Standard));
  note(WriteDefaultsStore(kMfgDefaultsName, DefaultsKind::Manufacturing));
  note(SyncNetworkStackVar());
  return first;
}

}  // namespace board

EFI_STATUS EFIAPI SetupStoreEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  return board::PrepareSetupStore();
}
