// The node ids of the tuning wizard's RAID part and of its pop-ups: each
// node's layout group and the key the part finds it by.
#pragma once

#include "platform/uefi/types.h"

namespace raid_node {
inline constexpr INT32 kSteps = 0xD8F8;  // the steps' container in the wizard's RAID part

inline constexpr INT32 kStep0 = 0xD84F;
inline constexpr INT32 kEnableYes = 0xD85B;
inline constexpr INT32 kEnableCancel = 0xD85C;

inline constexpr INT32 kStep1 = 0xD871;
inline constexpr INT32 kPcieMode = 0xD87C;
inline constexpr INT32 kSataMode = 0xD87D;
inline constexpr INT32 kStep1Next = 0xD880;
inline constexpr INT32 kStep1Cancel = 0xD881;

inline constexpr INT32 kStep2 = 0xD85D;
inline constexpr INT32 kDiskSummary = 0xD867;
inline constexpr INT32 kDiskList = 0xD868;
inline constexpr INT32 kDiskRow = 0xD988;  // + port
inline constexpr INT32 kVolumeInfo = 0xD86D;
inline constexpr INT32 kStep2Back = 0xD86E;
inline constexpr INT32 kStep2Next = 0xD86F;
inline constexpr INT32 kStep2Cancel = 0xD870;

inline constexpr INT32 kStep3 = 0xD882;
inline constexpr INT32 kEasyBackup = 0xD88F;
inline constexpr INT32 kSuperSpeed = 0xD890;
inline constexpr INT32 kStep3Back = 0xD892;
inline constexpr INT32 kStep3Next = 0xD893;
inline constexpr INT32 kStep3Cancel = 0xD894;

inline constexpr INT32 kStep4 = 0xD895;
inline constexpr INT32 kRaid1 = 0xD8A3;
inline constexpr INT32 kRaid10 = 0xD8A4;
inline constexpr INT32 kStep4Back = 0xD8A6;
inline constexpr INT32 kStep4Next = 0xD8A7;
inline constexpr INT32 kStep4Cancel = 0xD8A8;

inline constexpr INT32 kStep5 = 0xD8A9;
inline constexpr INT32 kRaid0 = 0xD8B7;
inline constexpr INT32 kRaid5 = 0xD8B8;
inline constexpr INT32 kStep5Back = 0xD8BA;
inline constexpr INT32 kStep5Next = 0xD8BB;
inline constexpr INT32 kStep5Cancel = 0xD8BC;

// Shared looks of the steps.
inline constexpr INT32 kStepList = 0xD8F9;
inline constexpr INT32 kStepEntry = 0xD950;         // + place, 0-4
inline constexpr INT32 kCurrentStepEntry = 0xD958;  // + place
inline constexpr INT32 kHeading = 0xD960;
inline constexpr INT32 kPrompt = 0xD961;
inline constexpr INT32 kNote = 0xD962;
inline constexpr INT32 kWarning = 0xD963;
inline constexpr INT32 kButtonRow = 0xD964;

// The confirmation and result pop-ups, one tree of either kind at a time.
inline constexpr INT32 kPopup = 0xD8BE;
inline constexpr INT32 kPopupTitle = 0xD8BF;
inline constexpr INT32 kPopupText = 0xD8C0;
inline constexpr INT32 kPopupDivider = 0xD8C1;
inline constexpr INT32 kPopupUsedDisks = 0xD8C2;
inline constexpr INT32 kPopupDisk = 0xD980;  // + port
inline constexpr INT32 kPopupYes = 0xD8C8;
inline constexpr INT32 kPopupCancel = 0xD8C9;

// The volume information pop-up.
inline constexpr INT32 kInfo = 0xD8E4;
inline constexpr INT32 kInfoTitle = 0xD8E5;
inline constexpr INT32 kInfoHint = 0xD8E6;
inline constexpr INT32 kInfoVolumes = 0xD8E7;
inline constexpr INT32 kInfoVolume = 0xD970;  // + slot
inline constexpr INT32 kInfoDetails = 0xD8EA;
inline constexpr INT32 kInfoDivider = 0xD8EB;
inline constexpr INT32 kInfoUsedDisks = 0xD8EC;
inline constexpr INT32 kInfoMember = 0xD978;  // + port
inline constexpr INT32 kInfoOk = 0xD8F4;
}  // namespace raid_node
