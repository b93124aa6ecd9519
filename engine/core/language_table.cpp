#include "engine/core/language_table.h"

LanguageEntry *gLanguages = nullptr;
UINTN gLanguageCount = 0;
