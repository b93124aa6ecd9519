// The compatibility support module's Legacy BIOS protocol, as far as the
// boot code uses it: the BBS table of legacy boot devices and the legacy
// boot itself.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

inline constexpr EFI_GUID gEfiLegacyBiosProtocolGuid = {
    0xDB9A1E3D, 0x45CB, 0x4ABB, {0x85, 0x3B, 0xE5, 0x38, 0x7F, 0xDB, 0x2E, 0x2D}};

inline constexpr UINT16 kBbsIgnoreEntry = 0xFFFF;
inline constexpr UINT16 kBbsDoNotBoot = 0xFFFE;
inline constexpr UINT16 kBbsLowestPriority = 0xFFFD;
inline constexpr UINT16 kBbsUnprioritized = 0xFFFC;

#pragma pack(push, 1)
struct BBS_TABLE {
  UINT16 BootPriority;
  UINT32 Bus;
  UINT32 Device;
  UINT32 Function;
  UINT8 Class;
  UINT8 SubClass;
  UINT16 MfgStringOffset;
  UINT16 MfgStringSegment;
  UINT16 DeviceType;
  UINT16 StatusFlags;
  UINT16 BootHandlerOffset;
  UINT16 BootHandlerSegment;
  UINT16 DescStringOffset;
  UINT16 DescStringSegment;
  UINT32 InitPerReserved;
  UINT32 AdditionalIrq13Handler;
  UINT32 AdditionalIrq18Handler;
  UINT32 AdditionalIrq19Handler;
  UINT32 AdditionalIrq40Handler;
  UINT8 AssignedDriveNumber;
  UINT32 AdditionalIrq41Handler;
  UINT32 AdditionalIrq46Handler;
  UINT32 IBV1;  // with IBV2: the device's handle
  UINT32 IBV2;
};
static_assert(sizeof(BBS_TABLE) == 0x45);

// The BBS device-path node (type 5, subtype 1); the description follows.
struct BBS_BBS_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT16 DeviceType;
  UINT16 StatusFlag;
};
static_assert(sizeof(BBS_BBS_DEVICE_PATH) == 8);

// One IDE channel of the HDD information GetBbsInfo reports: its location
// and the IDENTIFY data of its master and slave drive.
inline constexpr UINTN kAtaIdentifyWords = 256;
struct HDD_INFO {
  UINT16 Status;
  UINT32 Bus;
  UINT32 Device;
  UINT32 Function;
  UINT16 CommandBaseAddress;
  UINT16 ControlBaseAddress;
  UINT16 BusMasterAddress;
  UINT8 HddIrq;
  UINT16 IdentifyDrive[2][kAtaIdentifyWords];
};
static_assert(sizeof(HDD_INFO) == 21 + 2 * 512);
#pragma pack(pop)

inline constexpr UINT8 BBS_BBS_DP = 0x01;

struct EFI_LEGACY_BIOS_PROTOCOL;
using EFI_LEGACY_BIOS_UNUSED = EFI_STATUS(EFIAPI *)();

struct EFI_LEGACY_BIOS_PROTOCOL {
  EFI_LEGACY_BIOS_UNUSED Int86;
  EFI_LEGACY_BIOS_UNUSED FarCall86;
  EFI_LEGACY_BIOS_UNUSED CheckPciRom;
  EFI_LEGACY_BIOS_UNUSED InstallPciRom;
  EFI_STATUS(EFIAPI *LegacyBoot)(EFI_LEGACY_BIOS_PROTOCOL *This, EFI_DEVICE_PATH_PROTOCOL *BootOption,
                                 UINT32 LoadOptionsSize, void *LoadOptions);
  EFI_LEGACY_BIOS_UNUSED UpdateKeyboardLedStatus;
  EFI_STATUS(EFIAPI *GetBbsInfo)(EFI_LEGACY_BIOS_PROTOCOL *This, UINT16 *HddCount, void **HddInfo, UINT16 *BbsCount,
                                 BBS_TABLE **BbsTable);
  EFI_LEGACY_BIOS_UNUSED ShadowAllLegacyOproms;
  EFI_LEGACY_BIOS_UNUSED PrepareToBootEfi;
  EFI_LEGACY_BIOS_UNUSED GetLegacyRegion;
  EFI_LEGACY_BIOS_UNUSED CopyLegacyRegion;
  EFI_LEGACY_BIOS_UNUSED BootUnconventionalDevice;
};
static_assert(sizeof(EFI_LEGACY_BIOS_PROTOCOL) == 12 * 8);
