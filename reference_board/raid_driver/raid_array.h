// The reference board's simulated storage behind its RAID driver: six
// ports with SATA or PCIe disks, and up to four volumes built from free
// disks of one interface. A disk may be one whose metadata write fails,
// so that a create the wizard asks for is refused as a real one can be.
#pragma once

#include "platform/uefi/protocols/raid_config.h"

namespace board {

enum class PortPlan : UINT8 {
  Empty = 0,
  Sata = 1,
  Pcie = 2,
  FailingSata = 3,  // a SATA disk that refuses the volume's metadata
};

struct RaidDisk {
  bool Present = false;
  bool Sata = false;
  bool Failing = false;
  UINT32 SizeGiB = 0;
  UINT8 Volume = 0xFF;  // the volume slot it belongs to, or kNoVolume
};

struct RaidVolume {
  bool Exists = false;
  raid_config::RaidLevel Level = raid_config::RaidLevel::Raid0;
  UINT8 Members = 0;  // bit per port
  UINT8 StripKiB = 0;
};

enum class CreateResult : UINT8 {
  Created,
  WrongDiskCount,
  DiskNotFree,
  MixedInterfaces,
  NoVolumeSlot,
  MetadataWriteFailed,
};

class RaidArray {
 public:
  static constexpr UINT8 kNoVolume = 0xFF;

  void Plan(const PortPlan (&ports)[raid_config::kPorts]);

  UINT8 PresentDisks() const;
  // Present disks that belong to no volume.
  UINT8 FreeDisks() const;
  UINT8 VolumeBits() const;

  CreateResult Create(raid_config::RaidLevel level, UINT8 members, UINT8 stripKiB, UINT8 *slot);

  const RaidDisk &Disk(UINTN port) const { return disks_[port]; }
  const RaidVolume &Volume(UINTN slot) const { return volumes_[slot]; }
  // GiB a volume offers: its members' smallest disk times the data disks.
  UINT32 VolumeSizeGiB(UINTN slot) const;

 private:
  RaidDisk disks_[raid_config::kPorts] = {};
  RaidVolume volumes_[raid_config::kVolumeSlots] = {};
};

}  // namespace board
