// Template questions: a question whose condition compares a special
// variable with 0xFFFF stands for a whole list, and the setup shows one
// copy of it per entry. Each copy compares with its entry's number, a
// one-of copy stores into its entry's u16 of the order variable and is
// numbered by its visible position, and the priority and language copies
// get their options from the lists of the running system.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/special/special_variables.h"

// The template's special variable when the control is a template.
std::optional<SpecialVariable> TemplateRecord(const ControlInfo &control);
// How many entries the template stands for: one for a language list
// ("PlatformLangCodes"), else the first u16 of the variable its condition
// tests.
UINT16 TemplateEntryCount(const ControlInfo &control);

// One copy: the control record and its own opcodes, both the copy's.
struct TemplateCopy {
  ControlInfo *Control = nullptr;  // pool: the record with its value area
  UINT8 *Opcodes = nullptr;        // pool: conditions, question and scope
};

// Tells the template's formset that it is being expanded, when its record
// asks for that.
void AnnounceTemplateExpansion(const ControlInfo &control, const SpecialVariable &record);
// The copy for entry, numbered visiblePosition (from 1); no copy when the
// entry is a hidden boot or driver option or memory runs out.
TemplateCopy CopyTemplateForEntry(const ControlInfo &control, const SpecialVariable &record, UINT16 entry,
                                  UINT16 visiblePosition);
void FreeTemplateCopy(TemplateCopy &copy);
