#include "reference_board/setup_forms/detected_values.h"

#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_info.h"
#include "platform/uefi/protocols/hii.h"
#include "reference_board/setup_forms/setup_layout.h"

namespace board::setup_forms {
namespace {

constexpr CHAR8 kLanguageSeparator = ';';
// Long enough for any brand string (48 characters) and a memory size.
constexpr UINTN kValueChars = 64;
constexpr UINT8 kMaxSlots = 16;
constexpr UINT64 kMbPerGb = 1024;

EFI_HII_HANDLE gForms = nullptr;

// The text under the string id in every language the package has.
EFI_STATUS SetInEveryLanguage(EFI_STRING_ID id, const CHAR16 *text) {
  EFI_HII_STRING_PROTOCOL *strings = nullptr;
  EFI_STATUS status = gBS->LocateProtocol(&gEfiHiiStringProtocolGuid, nullptr, reinterpret_cast<void **>(&strings));
  if (EFI_ERROR(status)) return status;
  UINTN size = 0;
  status = strings->GetLanguages(strings, gForms, nullptr, &size);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
  PoolPtr<CHAR8> languages = PoolPtr<CHAR8>::AllocateZero(size + 1);
  if (!languages) return EFI_OUT_OF_RESOURCES;
  status = strings->GetLanguages(strings, gForms, languages.get(), &size);
  if (EFI_ERROR(status)) return status;
  CHAR8 *language = languages.get();
  while (*language != 0) {
    CHAR8 *end = language;
    while (*end != 0 && *end != kLanguageSeparator) ++end;
    const bool last = *end == 0;
    *end = 0;
    status = strings->SetString(strings, gForms, id, language, text, nullptr);
    if (EFI_ERROR(status)) return status;
    if (last) break;
    language = end + 1;
  }
  return EFI_SUCCESS;
}

bool FillProcessorType() {
  PROCESSOR_NAME_PROTOCOL *names = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gProcessorNameProtocolGuid, nullptr, reinterpret_cast<void **>(&names))))
    return false;
  const PROCESSOR_NAME_RECORD *record = nullptr;
  if (EFI_ERROR(names->GetRecord(names, 0, &record)) || record == nullptr || record->Name == nullptr) return true;
  CHAR16 text[kValueChars] = {};
  for (UINTN i = 0; i + 1 < kValueChars && record->Name[i] != 0; ++i) text[i] = static_cast<UINT8>(record->Name[i]);
  SetInEveryLanguage(detected::kProcessorType, text);
  return true;
}

bool FillTotalMemory() {
  MEMORY_INFO_PROTOCOL *memory = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gMemoryInfoProtocolGuid, nullptr, reinterpret_cast<void **>(&memory))))
    return false;
  UINT64 totalMb = 0;
  for (UINT8 slot = 0; slot < kMaxSlots; ++slot) {
    MEMORY_MODULE_RECORD module = {};
    if (!EFI_ERROR(memory->GetModule(slot, &module))) totalMb += module.SizeMb;
  }
  CHAR16 text[kValueChars] = {};
  if (totalMb != 0 && totalMb % kMbPerGb == 0)
    UnicodeSPrint(text, sizeof(text), u"%ld GB", totalMb / kMbPerGb);
  else
    UnicodeSPrint(text, sizeof(text), u"%ld MB", totalMb);
  SetInEveryLanguage(detected::kTotalMemory, text);
  return true;
}

struct Watch {
  bool (*Fill)() = nullptr;
  const EFI_GUID *Protocol = nullptr;
  EFI_EVENT Event = nullptr;
  void *Registration = nullptr;
};
Watch gWatches[] = {{FillProcessorType, &gProcessorNameProtocolGuid}, {FillTotalMemory, &gMemoryInfoProtocolGuid}};

void EFIAPI OnArrival(EFI_EVENT event, void *context) {
  auto *watch = static_cast<Watch *>(context);
  if (!watch->Fill()) return;
  gBS->CloseEvent(event);
  watch->Event = nullptr;
}

}  // namespace

void FillDetectedValues(EFI_HII_HANDLE forms) {
  gForms = forms;
  for (Watch &watch : gWatches) {
    if (watch.Fill()) continue;
    if (EFI_ERROR(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnArrival, &watch, &watch.Event))) continue;
    if (EFI_ERROR(gBS->RegisterProtocolNotify(watch.Protocol, watch.Event, &watch.Registration))) {
      gBS->CloseEvent(watch.Event);
      watch.Event = nullptr;
    }
  }
}

}  // namespace board::setup_forms
