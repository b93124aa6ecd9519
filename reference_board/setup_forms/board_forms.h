// The description of the board's setup formset: every form, question,
// condition and default, and the strings they show. The build turns it
// into the package list that the setup_forms driver registers.
#pragma once

#include "tools/forms/form_builder.h"
#include "tools/forms/string_table.h"

namespace board::setup_forms {

// Fills strings (English) and returns the formset.
forms::FormSet DescribeBoardForms(forms::StringTable &strings);

}  // namespace board::setup_forms
