// The platform's defaults hook as the engine implements it: the given
// defaults set loaded after the given question.
#pragma once

struct VariableCache;
struct MessageBoxRecord;

void LoadDefaultsHookDefault(VariableCache *defaults, const MessageBoxRecord *box);
