// The question rows of an engine form page: one row per control of the
// page, a template question expanded into one row per entry of its list.
// When a list grows or shrinks, only the rows of its own template are made
// again; other questions' rows are left as they are.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/special/special_variables.h"
#include "ui/runtime/setup/setup_node.h"

// Appends the rows of every control of page to rows.
void BuildFormPageRows(SetupNode *rows, const PageInfo &page);
// Appends the rows of a template control's entries to rows, as
// BuildFormPageRows does, so that RefreshTemplateRows keeps them.
void AppendTemplateRows(SetupNode *rows, const ControlInfo &control, const SpecialVariable &record);

// Brings the rows of the page's templates up to their lists: a template
// whose count changed has its rows made again in their place, the others
// are bound to fresh copies. True when rows were made again.
bool RefreshTemplateRows(SetupNode *rows, const PageInfo &page);
