// The RAID wizard's reach into the storage RAID driver: its Config Access
// callback with the question ids of its forms, the setup engine's cached
// copy of its "RstHiiConfig" store, and the texts it shows. The driver,
// the store and the driver's strings are found on first use and kept.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/protocols/raid_config.h"

// The RAID types the wizard creates.
enum class RaidType : UINT8 {
  Raid0 = 0,
  Raid1 = 1,
  Raid5 = 2,
  Raid10 = 3,
};

// The ports the wizard works on: PCIe or SATA.
enum class RaidPortMode : UINT8 {
  Pcie = 0,
  Sata = 1,
};

inline constexpr UINTN kRaidTextBytes = 512;

struct RaidWizardDisks {
  RaidPortMode PortMode = RaidPortMode::Pcie;
  // Per port: the driver names its interface SATA (kept from the last
  // description; a disk of another interface keeps the value it had).
  bool IsSata[raid_config::kPorts] = {};
  // The volume information pop-up describes every disk, whatever its port.
  bool DescribeAll = false;
};
extern RaidWizardDisks gRaidDisks;

// False when the driver or the cached store cannot be found.
bool RaidDriverFound();
// Bitmaps of the cached store: the disks present, the volumes.
bool ReadPresentDisks(UINT8 *disks);
bool ReadVolumes(UINT8 *volumes);
// Opens disk port (as a member of the volume opened last when member) and
// describes it as "<model> <serial>\n<size>, <interface>", cut to
// kRaidTextBytes; null for a disk of the other ports (unless DescribeAll)
// or without a driver.
PoolPtr<CHAR16> DescribeRaidDisk(UINT8 port, bool member);
// Opens volume slot: its member disks, and its name, its summary
// ("Volume/RAID Level/Size") or its details (the summary and its status).
bool ReadVolumeMembers(UINT8 slot, UINT8 *members);
PoolPtr<CHAR16> DescribeRaidVolume(UINT8 slot, bool withStatus);
PoolPtr<CHAR16> RaidVolumeName(UINT8 slot);

// The present disks of the port mode that have a description, in port
// order, as many as type takes (RAID 0 takes them all): the disks the
// confirmation lists.
UINT8 DisksForRaidType(RaidType type);
UINTN CountMatchingDisks();

enum class RaidCreateResult : UINT8 {
  Created,
  NoDriver,
  NoDisks,
  DiskCannotJoin,  // a confirmed disk is not free: nothing was sent
  Refused,         // the driver made no volume
};
// Creates a volume of type on exactly the disks given (those confirmed);
// *slot is the volume slot whose bit appeared.
RaidCreateResult CreateRaidVolume(RaidType type, UINT8 disks, UINT8 *slot);

// Forgets the driver found (its handles may go away between runs).
void ForgetRaidDriver();
