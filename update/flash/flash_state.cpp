#include "update/flash/flash_state.h"

#include "engine/core/util/platform_tables.h"
#include "platform/byte_reader.h"
#include "platform/uefi/system_table.h"

FlashToolState gFlashTool;

namespace {

// The hand-off HOB: the generic header, its version, then the boot mode.
constexpr UINTN kHandoffBootModeOffset = 12;

}  // namespace

FlashBootMode GetFlashBootMode() {
  void *hob = GetEfiConfigurationTable(nullptr, &gEfiHobListGuid);
  if (hob == nullptr) return FlashBootMode::Other;
  const auto *header = static_cast<const EFI_HOB_GENERIC_HEADER *>(hob);
  if (header->HobType != EFI_HOB_TYPE_HANDOFF) return FlashBootMode::Other;
  ByteReader in(hob, header->HobLength);
  in.Seek(kHandoffBootModeOffset);
  const UINT32 mode = in.U32();
  if (!in.Ok()) return FlashBootMode::Other;
  switch (static_cast<FlashBootMode>(mode)) {
    case FlashBootMode::FlashUpdate:
    case FlashBootMode::Recovery:
      return static_cast<FlashBootMode>(mode);
    default:
      return FlashBootMode::Other;
  }
}
