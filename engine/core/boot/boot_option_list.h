// The engine's boot and driver option lists: one record per Boot#### or
// Driver#### variable, the orders kept complete and consistent, and the
// legacy groups (one boot option per BBS device type, holding that type's
// devices in "LegacyDevOrder" order). Everything that shows, counts,
// selects or deletes boot entries works on these lists.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

inline constexpr UINTN kLegacyDeviceNameLength = 50;

struct LegacyDevice {
  UINT16 BbsIndex = 0;
  CHAR16 Name[kLegacyDeviceNameLength + 1] = {};
};

struct BootOption {
  UINT16 Number = 0;
  UINT32 Attributes = 0;
  CHAR16 *Name = nullptr;                          // pool
  EFI_DEVICE_PATH_PROTOCOL *DevicePath = nullptr;  // pool copy of the FilePathList
  UINTN DevicePathSize = 0;
  UINT8 *LoadData = nullptr;  // pool; NULL when none
  UINT64 LoadDataSize = 0;
  // Legacy groups only.
  UINT16 GroupOffset = 0;  // of the group in "LegacyDevOrder"
  UINT16 DeviceCount = 0;
  LegacyDevice *Devices = nullptr;  // pool
  // The drive's name has been added to Name (once per list build).
  bool DriveNamed = false;

  bool IsActive() const;
  bool IsHidden() const;
  bool IsLegacyGroup() const;
  UINT16 LegacyType() const;  // the BBS device type of a legacy group
};

extern BootOption *gBootOptions;
extern UINTN gBootOptionCount;
extern BootOption *gDriverOptions;
extern UINTN gDriverOptionCount;
extern BootOption *gCurrentLegacyGroup;

inline constexpr EFI_GUID gBootFlowVariableGuid = {
    0xEF152FB4, 0x7B2F, 0x427D, {0xBD, 0xB4, 0x7E, 0x0A, 0x05, 0x82, 0x6E, 0x64}};
inline constexpr EFI_GUID gLegacyDevOrderGuid = {
    0xA56074DB, 0x65FE, 0x45F7, {0xBD, 0x21, 0x2D, 0x2B, 0xDD, 0x8E, 0x96, 0x52}};
inline constexpr EFI_GUID gBootManagerVariableGuid = {
    0xB4909CF3, 0x7B93, 0x4751, {0x9B, 0xD8, 0x5B, 0xA8, 0x22, 0x0B, 0x9B, 0xB2}};
inline constexpr EFI_GUID gDriverManagerVariableGuid = {
    0xC0B4FB05, 0x15E5, 0x4588, {0x9F, 0xE9, 0xB3, 0xD3, 0x9C, 0x06, 0x77, 0x15}};
inline constexpr EFI_GUID gBootNowCountGuid = {
    0x052E6EB0, 0xF240, 0x42C5, {0x83, 0x09, 0x45, 0x87, 0x45, 0x45, 0xC6, 0xB4}};

// Rebuilds both lists, the key options, the orders and the legacy groups.
EFI_STATUS BuildBootOptionList();
void FreeBootOptionLists();

BootOption *FindBootOption(UINT16 number);
BootOption *FindDriverOption(UINT16 number);

// The display name; for a legacy group the name of the device first in
// its group, or "Disabled in BBS Order" when that entry is disabled.
const CHAR16 *GetBootOptionName(const BootOption &option);

// Bootable entries: one per option, a legacy group one per device. With
// useOrder they are counted in cached "BootOrder" order.
UINT16 CountBootEntries();
struct BootEntry {
  BootOption *Option = nullptr;
  UINT16 Device = 0;  // position within a legacy group
};
// The n-th bootable entry, or no option when n is out of range.
BootEntry FindBootEntry(UINTN n, BOOLEAN useOrder);
const CHAR16 *GetBootNowOptionName(UINTN n, UINTN ignored, BOOLEAN useOrder);
BOOLEAN IsBootOptionDisabled(UINTN n, UINTN ignored, BOOLEAN useOrder, BOOLEAN checkOrder);
void SelectLegacyGroup(UINT32 n);

// Remove an option from its list and from the cached order. The variable
// goes when the save runs DeleteRemovedOptionVariables.
EFI_STATUS DeleteBootOption(UINT16 number);
EFI_STATUS DeleteDriverOption(UINT16 number);
// Deletes the Boot#### and Driver#### variables of every deleted option
// and forgets them; the save calls it.
void DeleteRemovedOptionVariables();
