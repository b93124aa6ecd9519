// What the RAID wizard's type steps may create: Easy Backup offers RAID 1
// and, with four disks, RAID 10; Super Speed offers RAID 0 and, with three,
// RAID 5. A type the shown step does not offer (none chosen, one chosen on
// the other step, or one greyed for want of disks) becomes the step's
// first.
#pragma once

#include "board/raid_wizard/raid_driver_access.h"

enum class RaidFunction : UINT8 {
  EasyBackup = 0,
  SuperSpeed = 1,
};

inline constexpr UINTN kRaid10Disks = 4;
inline constexpr UINTN kRaid5Disks = 3;

constexpr RaidType OfferedRaidType(RaidFunction function, RaidType chosen, UINTN matchingDisks) {
  if (function == RaidFunction::EasyBackup)
    return chosen == RaidType::Raid10 && matchingDisks >= kRaid10Disks ? RaidType::Raid10 : RaidType::Raid1;
  return chosen == RaidType::Raid5 && matchingDisks >= kRaid5Disks ? RaidType::Raid5 : RaidType::Raid0;
}
