// The rows and layouts of the RAID part's steps and of its pop-ups, apart
// from their behaviour (raid_wizard_part.h names the handlers).
#pragma once

#include <span>

#include "ui/runtime/setup/property_list.h"
#include "ui/widgets/page_table.h"

std::span<const PageTableRow> RaidStepRows();
std::span<const LayoutRow> RaidStepLayout();
std::span<const PageTableRow> RaidConfirmRows();
std::span<const PageTableRow> RaidResultRows();
std::span<const PageTableRow> RaidVolumeInfoRows();
// One layout serves the confirmation and the result.
std::span<const LayoutRow> RaidPopupLayout();
std::span<const LayoutRow> RaidVolumeInfoLayout();
