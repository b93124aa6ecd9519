// The storage RAID driver's setup forms as other drivers reach them: the
// driver's device path, the bytes of its "RstHiiConfig" buffer store, the
// question ids of its forms, and the ids of the strings that describe the
// disk or volume opened last. A driver that changes a value writes its
// byte into the browser's copy of the store and sends the question's
// callback, as a form browser would.
#pragma once

#include "platform/uefi/types.h"

namespace raid_config {

// The vendor node that the driver's Config Access handle's device path
// starts with.
inline constexpr EFI_GUID kDevicePathGuid = {
    0x6AFD57F7, 0xED36, 0x4BAD, {0x9B, 0x8A, 0xBA, 0x54, 0x15, 0x20, 0xEF, 0x51}};
// The store's GUID, which is also the GUID of the driver's package list.
inline constexpr EFI_GUID kStoreGuid = {0xD37BCD57, 0xABA1, 0x44E6, {0xA9, 0x2C, 0x89, 0x8B, 0x15, 0x8F, 0x2F, 0x59}};
inline constexpr CHAR16 kStoreName[] = u"RstHiiConfig";
inline constexpr UINT16 kStoreSize = 128;

inline constexpr UINTN kPorts = 6;
inline constexpr UINTN kVolumeSlots = 4;

// Bytes of the store.
namespace offset {
inline constexpr UINT16 kRaidLevel = 35;      // RaidLevel of the volume to create
inline constexpr UINT16 kJoinableDisks = 41;  // bit per port: free to join a new volume
inline constexpr UINT16 kDiskSelected = 45;   // + port: kDiskChosen when the port joins
inline constexpr UINT16 kStripSize = 68;      // KiB
inline constexpr UINT16 kPresentDisks = 94;   // bit per port
inline constexpr UINT16 kMemberDisks = 102;   // bit per port, of the volume opened last
inline constexpr UINT16 kVolumes = 106;       // bit per volume slot
}  // namespace offset

enum class RaidLevel : UINT8 {
  Raid0 = 1,
  Raid1 = 2,
  Raid5 = 4,
  Raid10 = 8,
};
inline constexpr UINT8 kDiskChosen = 2;
inline constexpr UINT8 kDefaultStripSize = 0x40;

// Question ids; the per-port and per-volume ones step by kIndexStep.
namespace question {
inline constexpr UINT16 kIndexStep = 0x100;
inline constexpr UINT16 kOpenCreateForm = 0x8009;  // a link
inline constexpr UINT16 kRaidLevel = 0x800A;
inline constexpr UINT16 kStripSize = 0x8012;
inline constexpr UINT16 kSelectDisk = 0x8032;    // + port step
inline constexpr UINT16 kCreateVolume = 0x8124;  // a link
inline constexpr UINT16 kOpenDisk = 0x8019;      // + port step; a link
inline constexpr UINT16 kOpenVolume = 0x8011;    // + volume step; a link
inline constexpr UINT16 kOpenMember = 0x8021;    // + port step; a link
// The driver's own action: open the setup's RAID wizard after a restart.
inline constexpr UINT16 kStartWizard = 0x8200;
}  // namespace question

// Strings of the driver's package that describe what was opened last.
namespace text {
inline constexpr EFI_STRING_ID kVolumeName = 156;
inline constexpr EFI_STRING_ID kVolumeLevel = 159;
inline constexpr EFI_STRING_ID kVolumeSize = 164;
inline constexpr EFI_STRING_ID kVolumeStatus = 167;
inline constexpr EFI_STRING_ID kDiskModel = 242;
inline constexpr EFI_STRING_ID kDiskSerial = 249;
inline constexpr EFI_STRING_ID kDiskSize = 252;
inline constexpr EFI_STRING_ID kDiskInterface = 261;  // "SATA" or "PCIe"
}  // namespace text

inline constexpr CHAR16 kSataInterface[] = u"SATA";
inline constexpr CHAR16 kPcieInterface[] = u"PCIe";

}  // namespace raid_config
