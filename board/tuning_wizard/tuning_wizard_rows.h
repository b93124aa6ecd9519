// The tuning wizard page's rows and layout, apart from its behaviour.
#pragma once

#include <span>

#include "ui/runtime/setup/property_list.h"
#include "ui/widgets/page_table.h"

// The page's rows: the OC tab runs TuningWizardTabCallback, every other
// button TuningWizardButtonCallback.
std::span<const PageTableRow> TuningWizardRows();
std::span<const LayoutRow> TuningWizardLayout();
