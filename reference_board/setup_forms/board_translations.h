// The board's form texts in the languages after English: the generator adds
// each language to the string table and translates every string whose
// English text the translation files list.
#pragma once

#include "tools/forms/string_table.h"

namespace board::setup_forms {

// Throws std::invalid_argument naming the file and line of a translation
// whose English text no string of the forms has, so that a renamed text
// cannot leave its translations behind unnoticed.
void TranslateBoardForms(forms::StringTable &strings);

}  // namespace board::setup_forms
