#include "engine/core/hook_defaults/load_defaults_hook.h"

#include "engine/core/save/load_defaults.h"

void LoadDefaultsHookDefault(VariableCache *defaults, const MessageBoxRecord *box) { LoadDefaultValues(defaults, box); }
