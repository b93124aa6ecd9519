// The node ids of the tuning wizard's page: each node's layout group and
// the key the page finds it by. The RAID part's own nodes are in
// board/raid_wizard/raid_wizard_ids.h.
#pragma once

#include "platform/uefi/types.h"

namespace tuning_node {
inline constexpr INT32 kRoot = 0xD800;
inline constexpr INT32 kFrame = 0xD801;
inline constexpr INT32 kFramePicture = 0xD802;
inline constexpr INT32 kTitleBar = 0xD803;
inline constexpr INT32 kTitle = 0xD804;
inline constexpr INT32 kTabBar = 0xD805;
inline constexpr INT32 kOcTab = 0xD806;
// The RAID part has no tab button; this index names it for ShowTuningWizardTab.
inline constexpr INT32 kRaidTab = 0xD807;
inline constexpr INT32 kRaidPart = 0xD808;
inline constexpr INT32 kOcPart = 0xD809;

// The OC part's four steps, their texts and buttons.
inline constexpr INT32 kStep1 = 0xD80A;
inline constexpr INT32 kCpuSummary = 0xD811;
inline constexpr INT32 kDramSummary = 0xD812;
// The spin that the summaries wait behind at the wizard's first opening.
inline constexpr INT32 kIntroPicture = 0xD813;
inline constexpr INT32 kStep1Cancel = 0xD814;
inline constexpr INT32 kStep1Next = 0xD815;

inline constexpr INT32 kStep2 = 0xD816;
inline constexpr INT32 kDailyComputing = 0xD822;
inline constexpr INT32 kGaming = 0xD823;
inline constexpr INT32 kStep2Cancel = 0xD824;
inline constexpr INT32 kStep2Next = 0xD825;

inline constexpr INT32 kStep3 = 0xD826;
inline constexpr INT32 kBoxCooler = 0xD835;
inline constexpr INT32 kTowerCooler = 0xD836;
inline constexpr INT32 kWaterCooler = 0xD837;
inline constexpr INT32 kNotSure = 0xD838;
inline constexpr INT32 kStep3Cancel = 0xD839;
inline constexpr INT32 kStep3Back = 0xD83A;
inline constexpr INT32 kStep3Next = 0xD83B;

inline constexpr INT32 kStep4 = 0xD83C;
inline constexpr INT32 kCpuGain = 0xD843;
inline constexpr INT32 kDramGain = 0xD845;
inline constexpr INT32 kStep4Cancel = 0xD84B;
inline constexpr INT32 kStep4Back = 0xD84C;
inline constexpr INT32 kStep4Next = 0xD84D;

// Every step's button row.
inline constexpr INT32 kButtonRow = 0xD84E;

// Layout groups of the rows that share a look: a step's list of steps on
// the left (one entry per step, the current one lit), its heading, its
// text, a choice and a note.
inline constexpr INT32 kStepList = 0xD900;
inline constexpr INT32 kStepEntry = 0xD901;         // + the entry's place, 0-4
inline constexpr INT32 kCurrentStepEntry = 0xD906;  // + the entry's place
inline constexpr INT32 kHeading = 0xD90B;
inline constexpr INT32 kPrompt = 0xD90C;
inline constexpr INT32 kChoiceRow = 0xD90D;
inline constexpr INT32 kChoice = 0xD90E;
inline constexpr INT32 kNote = 0xD90F;
inline constexpr INT32 kGainLabel = 0xD910;  // + row, 0-1
inline constexpr INT32 kButton = 0xD912;
inline constexpr INT32 kSummary = 0xD913;
}  // namespace tuning_node
