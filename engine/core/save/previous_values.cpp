#include "engine/core/save/previous_values.h"

#include "engine/core/hook_table.h"
#include "engine/core/reset_request.h"
#include "engine/core/save/legacy_group_memory.h"
#include "engine/core/save/save_changes.h"
#include "engine/core/save/save_events.h"
#include "engine/core/save/save_prompts.h"
#include "engine/core/util/named_event.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/callbacks/form_callbacks.h"

UINTN LoadPreviousValues(BOOLEAN confirm, UINTN) {
  if (confirm) {
    const UINT8 answer = AskConfirmation(kLoadPreviousValuesBox);
    if (answer != ConfirmActionOk) return answer;
  }
  const RememberedLegacyGroup group = RememberLegacyGroup();
  FreeNvramSnapshot();
  InitVariableCache(gVariableCache, nullptr);
  // The language is written to storage as soon as it is chosen, so storage
  // holds the unsaved choice; the last saved one goes back.
  if (gSavedLanguageValue != nullptr && gSavedLanguageValueSize != 0)
    WriteVariableByIndex(setup_index::kPlatformLanguage, gSavedLanguageValue, gSavedLanguageValueSize);
  HookAfterLoadPreviousValues();
  RestoreLegacyGroup(group);
  if (gChangesSaved == 0) gResetRequested = 0;
  CallAllFormCallbacks(EngineAction::Retrieve);
  return SignalNamedEvent(kPreviousValuesLoadedEventGuid);
}
