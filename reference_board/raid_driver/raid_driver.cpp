// The board's storage RAID driver: its forms and "RstHiiConfig" store over
// the simulated disks of raid_array.h. A question's callback does what its
// form row says and writes the bytes it changed (the free disks, the
// members of the volume opened, the volumes) into the browser's copy of
// the store, and the texts of the disk or volume opened into the driver's
// strings. The disks come from "RaidDiskPlan" (a PortPlan byte per port)
// when it is set, and the volumes made are kept in "RaidVolumes".
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/hii.h"
#include "platform/uefi/protocols/raid_config.h"
#include "reference_board/common/debug_port.h"
#include "reference_board/common/vendor_device_path.h"
#include "reference_board/raid_driver/raid_array.h"
#include "reference_board/raid_driver/raid_forms_package.h"
#include "reference_board/setup_forms/config_header.h"
#include "resources/board/board_variables.h"

namespace board {
namespace {

namespace rc = raid_config;
using rc::RaidLevel;

// {C4D2B0E1-5A37-4F8C-9B61-2E7D3A9F0C45}: the driver's own variables.
constexpr EFI_GUID kRaidVariablesGuid = {0xC4D2B0E1, 0x5A37, 0x4F8C, {0x9B, 0x61, 0x2E, 0x7D, 0x3A, 0x9F, 0x0C, 0x45}};
constexpr CHAR16 kDiskPlanName[] = u"RaidDiskPlan";
constexpr CHAR16 kVolumesName[] = u"RaidVolumes";
constexpr UINT32 kKeptAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
constexpr CHAR8 kLanguage[] = "en-US";

constexpr PortPlan kDefaultPlan[rc::kPorts] = {PortPlan::Sata, PortPlan::Sata, PortPlan::Sata,
                                               PortPlan::Sata, PortPlan::Pcie, PortPlan::Pcie};

#pragma pack(push, 1)
// An entry of "RaidVolumes", one per slot.
struct KeptVolume {
  UINT8 Level = 0;  // 0: no volume
  UINT8 Members = 0;
  UINT8 StripKiB = 0;
};
static_assert(sizeof(KeptVolume) == 3);
#pragma pack(pop)

board::VendorDevicePath gDevicePath = board::VendorPathOf(rc::kDevicePathGuid);

// The create form's values until its create row is chosen.
struct PendingVolume {
  RaidLevel Level = RaidLevel::Raid0;
  UINT8 StripKiB = rc::kDefaultStripSize;
  UINT8 Chosen = 0;  // bit per port
};

RaidArray gArray;
PendingVolume gPending;
UINT8 gOpenedMembers = 0;
EFI_HANDLE gDriverHandle = nullptr;
EFI_HII_HANDLE gHiiHandle = nullptr;
EFI_HII_CONFIG_ROUTING_PROTOCOL *gRouting = nullptr;
EFI_HII_STRING_PROTOCOL *gHiiString = nullptr;
CHAR16 *gHeader = nullptr;

// The room of a text buffer, which the print calls count in characters.
template <UINTN N>
constexpr UINTN Chars(const CHAR16 (&)[N]) {
  return N;
}

void Trace(const CHAR8 *format, UINTN a = 0, UINTN b = 0) {
  CHAR8 line[96];
  AsciiSPrint(line, sizeof(line), format, a, b);
  WriteDebugLine(line);
}

void ReadPlan() {
  UINT8 bytes[rc::kPorts] = {};
  UINTN size = sizeof(bytes);
  PortPlan plan[rc::kPorts] = {};
  const bool stored =
      !EFI_ERROR(gRT->GetVariable(kDiskPlanName, &kRaidVariablesGuid, nullptr, &size, bytes)) && size == sizeof(bytes);
  for (UINTN i = 0; i < rc::kPorts; ++i) {
    const bool known = bytes[i] <= static_cast<UINT8>(PortPlan::FailingSata);
    plan[i] = stored ? (known ? static_cast<PortPlan>(bytes[i]) : PortPlan::Empty) : kDefaultPlan[i];
  }
  gArray.Plan(plan);

  KeptVolume kept[rc::kVolumeSlots] = {};
  size = sizeof(kept);
  if (EFI_ERROR(gRT->GetVariable(kVolumesName, &kRaidVariablesGuid, nullptr, &size, kept)) || size != sizeof(kept))
    return;
  for (const KeptVolume &volume : kept)
    if (volume.Level != 0)
      gArray.Create(static_cast<RaidLevel>(volume.Level), volume.Members, volume.StripKiB, nullptr);
}

void KeepVolumes() {
  KeptVolume kept[rc::kVolumeSlots] = {};
  for (UINTN v = 0; v < rc::kVolumeSlots; ++v) {
    const RaidVolume &volume = gArray.Volume(v);
    if (volume.Exists) kept[v] = {static_cast<UINT8>(volume.Level), volume.Members, volume.StripKiB};
  }
  gRT->SetVariable(kVolumesName, &kRaidVariablesGuid, kKeptAttributes, sizeof(kept), kept);
}

// The store as the driver's state gives it.
void FillStore(UINT8 (&store)[rc::kStoreSize]) {
  for (UINT8 &byte : store) byte = 0;
  store[rc::offset::kRaidLevel] = static_cast<UINT8>(gPending.Level);
  store[rc::offset::kJoinableDisks] = gArray.FreeDisks();
  for (UINTN i = 0; i < rc::kPorts; ++i)
    store[rc::offset::kDiskSelected + i] = (gPending.Chosen & 1u << i) != 0 ? rc::kDiskChosen : 0;
  store[rc::offset::kStripSize] = gPending.StripKiB;
  store[rc::offset::kPresentDisks] = gArray.PresentDisks();
  store[rc::offset::kMemberDisks] = gOpenedMembers;
  store[rc::offset::kVolumes] = gArray.VolumeBits();
}

// The browser's copy learns the bytes the driver's state decides.
void PushStateBytes() {
  EFI_FORM_BROWSER2_PROTOCOL *browser = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gEfiFormBrowser2ProtocolGuid, nullptr, reinterpret_cast<void **>(&browser))))
    return;
  constexpr UINT16 kPushed[] = {rc::offset::kJoinableDisks, rc::offset::kPresentDisks, rc::offset::kMemberDisks,
                                rc::offset::kVolumes};
  UINT8 store[rc::kStoreSize] = {};
  FillStore(store);
  CHAR16 config[160] = {};
  UINTN at = 0;
  for (UINT16 offset : kPushed)
    at += UnicodeSPrint(config + at, Chars(config) - at, u"%sOFFSET=%04x&WIDTH=0001&VALUE=%02x", at == 0 ? u"" : u"&",
                        offset, store[offset]);
  UINTN size = (at + 1) * sizeof(CHAR16);
  browser->BrowserCallback(browser, &size, config, FALSE, &rc::kStoreGuid, rc::kStoreName);
}

void SetText(EFI_STRING_ID id, const CHAR16 *text) {
  if (gHiiString != nullptr) gHiiString->SetString(gHiiString, gHiiHandle, id, kLanguage, text, nullptr);
}

void DescribeDisk(UINTN port) {
  const RaidDisk &disk = gArray.Disk(port);
  CHAR16 text[48];
  if (!disk.Present) {
    for (EFI_STRING_ID id :
         {rc::text::kDiskModel, rc::text::kDiskSerial, rc::text::kDiskSize, rc::text::kDiskInterface})
      SetText(id, u"");
    return;
  }
  UnicodeSPrint(text, Chars(text), disk.Sata ? u"Lumo SATA SSD %dG" : u"Lumo NVMe SSD %dG", disk.SizeGiB);
  SetText(rc::text::kDiskModel, text);
  UnicodeSPrint(text, Chars(text), u"LS%04X%02d", disk.SizeGiB, static_cast<UINT32>(port));
  SetText(rc::text::kDiskSerial, text);
  UnicodeSPrint(text, Chars(text), u"%d.0GB", disk.SizeGiB);
  SetText(rc::text::kDiskSize, text);
  SetText(rc::text::kDiskInterface, disk.Sata ? rc::kSataInterface : rc::kPcieInterface);
}

const CHAR16 *LevelName(RaidLevel level) {
  switch (level) {
    case RaidLevel::Raid0:
      return u"RAID0(Stripe)";
    case RaidLevel::Raid1:
      return u"RAID1(Mirror)";
    case RaidLevel::Raid5:
      return u"RAID5(Parity)";
    case RaidLevel::Raid10:
      return u"RAID10(RAID0+1)";
  }
  return u"";
}

void DescribeVolume(UINTN slot) {
  const RaidVolume &volume = gArray.Volume(slot);
  gOpenedMembers = volume.Exists ? volume.Members : 0;
  CHAR16 text[32];
  UnicodeSPrint(text, Chars(text), u"Volume%d", static_cast<UINT32>(slot + 1));
  SetText(rc::text::kVolumeName, volume.Exists ? text : u"");
  SetText(rc::text::kVolumeLevel, volume.Exists ? LevelName(volume.Level) : u"");
  UnicodeSPrint(text, Chars(text), u"%dGB", gArray.VolumeSizeGiB(slot));
  SetText(rc::text::kVolumeSize, volume.Exists ? text : u"");
  SetText(rc::text::kVolumeStatus, volume.Exists ? u"Normal" : u"");
}

void CreateVolume() {
  UINT8 slot = RaidArray::kNoVolume;
  const CreateResult result = gArray.Create(gPending.Level, gPending.Chosen, gPending.StripKiB, &slot);
  if (result == CreateResult::Created) {
    KeepVolumes();
    Trace("Board: RAID volume %d created on disks 0x%x", slot, gPending.Chosen);
    Trace("Board: RAID volume level %d", static_cast<UINTN>(gPending.Level));
  } else {
    Trace("Board: RAID create refused (%d) for disks 0x%x", static_cast<UINTN>(result), gPending.Chosen);
  }
  gPending = {};
}

// The index of a question of a per-port or per-volume run, or count.
UINTN IndexIn(EFI_QUESTION_ID id, UINT16 first, UINTN count) {
  for (UINTN i = 0; i < count; ++i)
    if (id == first + rc::question::kIndexStep * i) return i;
  return count;
}

void StartWizard() {
  const UINT8 on = 1;
  const EFI_STATUS status =
      gRT->SetVariable(kWizardRaidFlagName, &kBoardVariableGuid, kKeptAttributes, sizeof(on), &on);
  Trace("Board: RAID wizard asked for: %r", status);
  if (!EFI_ERROR(status)) gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

// Links are sent once as CHANGING, values as CHANGING and then CHANGED:
// each is acted on once, at the first that carries it.
EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, EFI_BROWSER_ACTION action, EFI_QUESTION_ID id, UINT8,
                           EFI_IFR_TYPE_VALUE *value, EFI_BROWSER_ACTION_REQUEST *request) {
  if (action != EFI_BROWSER_ACTION_CHANGING && action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
  if (request != nullptr) *request = EFI_BROWSER_ACTION_REQUEST_NONE;
  const bool changing = action == EFI_BROWSER_ACTION_CHANGING;
  const UINT8 byte = value != nullptr ? value->Bytes[0] : 0;
  UINTN index = 0;
  if (id == rc::question::kOpenCreateForm && changing) {
    gPending = {};
  } else if (id == rc::question::kRaidLevel && !changing) {
    gPending.Level = static_cast<RaidLevel>(byte);
  } else if (id == rc::question::kStripSize && !changing) {
    gPending.StripKiB = byte;
  } else if ((index = IndexIn(id, rc::question::kSelectDisk, rc::kPorts)) < rc::kPorts && !changing) {
    const UINT8 bit = static_cast<UINT8>(1u << index);
    gPending.Chosen = static_cast<UINT8>(byte == rc::kDiskChosen ? gPending.Chosen | bit : gPending.Chosen & ~bit);
  } else if (id == rc::question::kCreateVolume && changing) {
    CreateVolume();
  } else if ((index = IndexIn(id, rc::question::kOpenDisk, rc::kPorts)) < rc::kPorts && changing) {
    DescribeDisk(index);
  } else if ((index = IndexIn(id, rc::question::kOpenVolume, rc::kVolumeSlots)) < rc::kVolumeSlots && changing) {
    DescribeVolume(index);
  } else if ((index = IndexIn(id, rc::question::kOpenMember, rc::kPorts)) < rc::kPorts && changing) {
    DescribeDisk((gOpenedMembers & 1u << index) != 0 ? index : rc::kPorts);
  } else if (id == rc::question::kStartWizard && !changing) {
    StartWizard();
  }
  PushStateBytes();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *request, EFI_STRING *progress,
                                EFI_STRING *results) {
  if (progress == nullptr || results == nullptr) return EFI_INVALID_PARAMETER;
  *progress = const_cast<EFI_STRING>(request);
  const CHAR16 *rest = nullptr;
  if (request != nullptr && !setup_forms::MatchConfigHeader(request, gHeader, &rest)) return EFI_NOT_FOUND;
  PoolPtr<CHAR16> whole;
  if (request == nullptr || *rest == 0) {
    whole.reset(setup_forms::BuildBlockRequest(gHeader, rc::kStoreSize));
    if (!whole) return EFI_OUT_OF_RESOURCES;
  }
  UINT8 store[rc::kStoreSize] = {};
  FillStore(store);
  EFI_STRING localProgress = nullptr;
  const EFI_STATUS status =
      gRouting->BlockToConfig(gRouting, whole ? whole.get() : request, store, sizeof(store), results, &localProgress);
  if (!whole) *progress = localProgress;
  return status;
}

// The create form's values arrive through its callbacks; a save has
// nothing more to keep.
EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *configuration,
                              EFI_STRING *progress) {
  if (configuration == nullptr || progress == nullptr) return EFI_INVALID_PARAMETER;
  *progress = const_cast<EFI_STRING>(configuration);
  if (!setup_forms::MatchConfigHeader(configuration, gHeader, nullptr)) return EFI_NOT_FOUND;
  *progress = const_cast<EFI_STRING>(configuration) + StrLen(configuration);
  return EFI_SUCCESS;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gConfigAccess = {ExtractConfig, RouteConfig, Callback};

EFI_STATUS Register() {
  EFI_HII_DATABASE_PROTOCOL *database = nullptr;
  EFI_STATUS status = gBS->LocateProtocol(&gEfiHiiDatabaseProtocolGuid, nullptr, reinterpret_cast<void **>(&database));
  if (EFI_ERROR(status)) return status;
  status = gBS->LocateProtocol(&gEfiHiiConfigRoutingProtocolGuid, nullptr, reinterpret_cast<void **>(&gRouting));
  if (EFI_ERROR(status)) return status;
  status = gBS->LocateProtocol(&gEfiHiiStringProtocolGuid, nullptr, reinterpret_cast<void **>(&gHiiString));
  if (EFI_ERROR(status)) return status;
  gHeader = setup_forms::BuildConfigHeader(rc::kStoreGuid, rc::kStoreName, &gDevicePath.Vendor);
  if (gHeader == nullptr) return EFI_OUT_OF_RESOURCES;
  status = gBS->InstallMultipleProtocolInterfaces(&gDriverHandle, &gEfiDevicePathProtocolGuid, &gDevicePath,
                                                  &gEfiHiiConfigAccessProtocolGuid, &gConfigAccess, nullptr);
  if (EFI_ERROR(status)) return status;
  status = database->NewPackageList(database,
                                    reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(raid_forms::kPackageList),
                                    gDriverHandle, &gHiiHandle);
  if (EFI_ERROR(status))
    gBS->UninstallMultipleProtocolInterfaces(gDriverHandle, &gEfiDevicePathProtocolGuid, &gDevicePath,
                                             &gEfiHiiConfigAccessProtocolGuid, &gConfigAccess, nullptr);
  return status;
}

}  // namespace
}  // namespace board

// Image entry: the disks and kept volumes, then the forms and the store.
EFI_STATUS EFIAPI RaidDriverEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  RecordImageServices(imageHandle, systemTable);
  board::ReadPlan();
  const EFI_STATUS status = board::Register();
  CHAR8 line[80];
  AsciiSPrint(line, sizeof(line), "Board: RAID driver installed with disks 0x%x: %r", board::gArray.PresentDisks(),
              status);
  board::WriteDebugLine(line);
  return status;
}
