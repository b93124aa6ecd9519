// The board's form texts in the languages after English: the generator adds
// each language to the string table and translates every string whose
// English text the translation files list.
#pragma once

#include "tools/forms/string_table.h"

namespace board::setup_forms {

// Throws std::invalid_argument on a text of the forms (with letters) that
// is neither translated nor listed as untranslated, and, naming its file
// and line, on a translation or listed text that no string of the forms
// has, so that a renamed text cannot leave its translations behind.
void TranslateBoardForms(forms::StringTable &strings);

}  // namespace board::setup_forms
