#include "reference_board/raid_driver/raid_array.h"

namespace board {
namespace {

using raid_config::RaidLevel;

UINTN CountBits(UINT8 bits) {
  UINTN count = 0;
  for (; bits != 0; bits &= static_cast<UINT8>(bits - 1)) ++count;
  return count;
}

bool CountFits(RaidLevel level, UINTN count) {
  switch (level) {
    case RaidLevel::Raid0:
      return count >= 2;
    case RaidLevel::Raid1:
      return count == 2;
    case RaidLevel::Raid5:
      return count >= 3;
    case RaidLevel::Raid10:
      return count == 4;
  }
  return false;
}

// Disks of 256, 512 and 1024 GiB in turn, as a mixed shelf has.
constexpr UINT32 kSizesGiB[] = {512, 512, 1024, 256, 1024, 512};

}  // namespace

void RaidArray::Plan(const PortPlan (&ports)[raid_config::kPorts]) {
  for (UINTN i = 0; i < raid_config::kPorts; ++i) {
    RaidDisk &disk = disks_[i];
    disk = {};
    disk.Present = ports[i] != PortPlan::Empty;
    disk.Sata = ports[i] == PortPlan::Sata || ports[i] == PortPlan::FailingSata;
    disk.Failing = ports[i] == PortPlan::FailingSata;
    disk.SizeGiB = disk.Present ? kSizesGiB[i] : 0;
  }
  for (RaidVolume &volume : volumes_) volume = {};
}

UINT8 RaidArray::PresentDisks() const {
  UINT8 bits = 0;
  for (UINTN i = 0; i < raid_config::kPorts; ++i)
    if (disks_[i].Present) bits = static_cast<UINT8>(bits | 1u << i);
  return bits;
}

UINT8 RaidArray::FreeDisks() const {
  UINT8 bits = 0;
  for (UINTN i = 0; i < raid_config::kPorts; ++i)
    if (disks_[i].Present && disks_[i].Volume == kNoVolume) bits = static_cast<UINT8>(bits | 1u << i);
  return bits;
}

UINT8 RaidArray::VolumeBits() const {
  UINT8 bits = 0;
  for (UINTN v = 0; v < raid_config::kVolumeSlots; ++v)
    if (volumes_[v].Exists) bits = static_cast<UINT8>(bits | 1u << v);
  return bits;
}

CreateResult RaidArray::Create(RaidLevel level, UINT8 members, UINT8 stripKiB, UINT8 *slot) {
  if (!CountFits(level, CountBits(members))) return CreateResult::WrongDiskCount;
  if ((members & ~FreeDisks()) != 0) return CreateResult::DiskNotFree;
  bool sata = false, pcie = false;
  for (UINTN i = 0; i < raid_config::kPorts; ++i) {
    if ((members & 1u << i) == 0) continue;
    (disks_[i].Sata ? sata : pcie) = true;
  }
  if (sata && pcie) return CreateResult::MixedInterfaces;
  UINTN free = raid_config::kVolumeSlots;
  for (UINTN v = 0; v < raid_config::kVolumeSlots && free == raid_config::kVolumeSlots; ++v)
    if (!volumes_[v].Exists) free = v;
  if (free == raid_config::kVolumeSlots) return CreateResult::NoVolumeSlot;
  for (UINTN i = 0; i < raid_config::kPorts; ++i)
    if ((members & 1u << i) != 0 && disks_[i].Failing) return CreateResult::MetadataWriteFailed;

  volumes_[free] = {true, level, members, level == RaidLevel::Raid0 ? stripKiB : static_cast<UINT8>(0)};
  for (UINTN i = 0; i < raid_config::kPorts; ++i)
    if ((members & 1u << i) != 0) disks_[i].Volume = static_cast<UINT8>(free);
  if (slot != nullptr) *slot = static_cast<UINT8>(free);
  return CreateResult::Created;
}

UINT32 RaidArray::VolumeSizeGiB(UINTN slot) const {
  const RaidVolume &volume = volumes_[slot];
  if (!volume.Exists) return 0;
  UINT32 smallest = 0;
  UINTN count = 0;
  for (UINTN i = 0; i < raid_config::kPorts; ++i) {
    if ((volume.Members & 1u << i) == 0) continue;
    if (count == 0 || disks_[i].SizeGiB < smallest) smallest = disks_[i].SizeGiB;
    ++count;
  }
  switch (volume.Level) {
    case RaidLevel::Raid0:
      return smallest * static_cast<UINT32>(count);
    case RaidLevel::Raid1:
      return smallest;
    case RaidLevel::Raid5:
      return smallest * static_cast<UINT32>(count - 1);
    case RaidLevel::Raid10:
      return smallest * static_cast<UINT32>(count / 2);
  }
  return 0;
}

}  // namespace board
