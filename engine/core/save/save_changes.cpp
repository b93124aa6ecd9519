#include "engine/core/save/save_changes.h"

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/cached_values.h"
#include "engine/core/hook_table.h"
#include "engine/core/reset_request.h"
#include "engine/core/save/legacy_order_save.h"
#include "engine/core/save/option_order_save.h"
#include "engine/core/save/previous_values.h"
#include "engine/core/save/save_events.h"
#include "engine/core/save/save_prompts.h"
#include "engine/core/setup_data.h"
#include "engine/core/util/named_event.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/questions/control_conditions.h"
#include "platform/pool.h"

UINT8 gChangesSaved = 0;

namespace {

constexpr UINT16 kDefaultsLoadedMark = 1;
// The HII handle of a store whose formset was withdrawn.
constexpr UINT64 kWithdrawnStoreHandle = 0xFFFF;

// A variable that no storage can take now: nothing cached, or the buffer
// store of a formset that is gone. Skipping it is no failure.
bool NothingToWrite(UINT32 index, const VariableCacheEntry &entry) {
  if (entry.Size == 0 || entry.Buffer == nullptr) return true;
  if (IsEfiVariableStorage(index)) return false;
  const VariableInfo *info = SetupVariableInfo(index);
  return info == nullptr || info->HiiHandle == 0 || info->HiiHandle == kWithdrawnStoreHandle;
}

void MarkDefaultsLoaded() {
  UINT32 index = 0;
  if (FindVariableById(&index) == nullptr) return;
  const UINT16 mark = kDefaultsLoadedMark;
  SetVariableValue(index, 0, sizeof(mark), &mark);
}

// The language a later "Load Previous Values" restores is the one saved.
void RememberSavedLanguage() {
  UINT64 size = 0;
  UINT8 *language = CopyCachedVariable(setup_index::kPlatformLanguage, &size);
  if (language == nullptr) return;
  FreePoolAndNull(gSavedLanguageValue);
  gSavedLanguageValue = language;
  gSavedLanguageValueSize = size;
}

EFI_STATUS WriteVariable(UINT32 index, bool *bootOrderChanged) {
  bool changed = false;
  if (index == setup_index::kBootOrder) {
    const EFI_STATUS status = SaveOptionOrder(index, &changed);
    *bootOrderChanged |= changed;
    return status;
  }
  if (index == setup_index::kDriverOrder) return SaveOptionOrder(index, &changed);
  if (index == setup_index::kLegacyDevOrder) {
    const EFI_STATUS status = SaveLegacyDevOrder(&changed);
    *bootOrderChanged |= changed;
    return status;
  }
  // Copied first: the write re-reads the variable into the cache.
  UINT64 size = 0;
  PoolPtr<UINT8> value(CopyCachedVariable(index, &size));
  if (!value) return EFI_OUT_OF_RESOURCES;
  return WriteVariableByIndex(index, value.get(), size);
}

// Writes every variable in index order, changed or not, and goes on past
// a failure. FALSE when any write failed.
bool WriteAllVariables() {
  bool allWritten = true;
  bool bootOrderChanged = false;
  for (UINT32 index = 0; index < gVariableCache.Count; ++index) {
    const VariableCacheEntry *entry = gVariableCache.Entry(index);
    if (entry == nullptr || NothingToWrite(index, *entry)) continue;
    if (EFI_ERROR(WriteVariable(index, &bootOrderChanged))) allWritten = false;
  }
  if (bootOrderChanged) SignalNamedEvent(kBootOrderChangedEventGuid);
  return allWritten;
}

bool SaveAll() {
  if (!gVariableCache.Exists()) return false;
  // The box of the condition that holds has told the user why.
  if (CheckNoSubmitIf()) return false;
  SignalNamedEvent(kBeforeSaveEventGuid);
  if (gResetRequested != 0) MarkDefaultsLoaded();
  DeleteRemovedOptionVariables();
  const bool allWritten = WriteAllVariables();
  RememberSavedLanguage();
  HookAfterSave();
  SignalNamedEvent(kAfterSaveEventGuid);
  if (!allWritten) ReportSettingsNotSaved();
  return allWritten;
}

}  // namespace

BOOLEAN SaveChanges(const MessageBoxRecord *record) {
  if (record != nullptr && AskConfirmation(*record) != ConfirmActionOk) return FALSE;
  return SaveAll() ? TRUE : FALSE;
}

void SaveChangesWithoutPrompt() { SaveAll(); }

BOOLEAN SaveAndReset() {
  if (!SaveChanges(&kSaveAndResetBox)) return FALSE;
  gChangesSaved = 1;
  gResetRequested = 1;
  return TRUE;
}

BOOLEAN ExitWithoutSaving() {
  if (AskConfirmation(kExitWithoutSavingBox) != ConfirmActionOk) return FALSE;
  if (gChangesSaved == 0) gResetRequested = 0;
  LoadPreviousValues(FALSE, 0);
  gChangesSaved = 0;
  return TRUE;
}
