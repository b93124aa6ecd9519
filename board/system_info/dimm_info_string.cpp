#include "board/system_info/system_info.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_info.h"

namespace {

constexpr const CHAR16 *kSlotLabels[] = {u"DIMM_A1", u"DIMM_A2", u"DIMM_B1", u"DIMM_B2"};
constexpr UINTN kSlotCount = sizeof(kSlotLabels) / sizeof(kSlotLabels[0]);
constexpr UINTN kModuleNameChars = kMemoryModuleNameBytes / sizeof(CHAR16);

}  // namespace

void GetDimmInfoString(UINT8 dimm, CHAR16 **text) {
  if (text == nullptr || *text != nullptr || dimm >= kSlotCount) return;
  CHAR16 *line = static_cast<CHAR16 *>(AllocateZeroPool(kSystemInfoTextChars * sizeof(CHAR16)));
  if (line == nullptr) return;
  *text = line;
  UINTN used = UnicodeSPrint(line, kSystemInfoTextChars, u"%s%s: %s", kLabelColour, kSlotLabels[dimm], kValueColour);

  MEMORY_INFO_PROTOCOL *memory = nullptr;
  MEMORY_MODULE_RECORD record = {};
  if (EFI_ERROR(gBS->LocateProtocol(&gMemoryInfoProtocolGuid, nullptr, reinterpret_cast<void **>(&memory))) ||
      memory == nullptr || EFI_ERROR(memory->GetModule(dimm, &record))) {
    UnicodeSPrint(line + used, kSystemInfoTextChars - used, u"N/A");
    return;
  }
  // The platform's name need not end within its field.
  CHAR16 name[kModuleNameChars + 1] = {};
  for (UINTN i = 0; i < kModuleNameChars && record.Name[i] != 0; ++i) name[i] = record.Name[i];
  UnicodeSPrint(line + used, kSystemInfoTextChars - used, u"%s %ldMB %ldMHz", name, static_cast<INT64>(record.SizeMb),
                static_cast<INT64>(record.SpeedMhz));
}
