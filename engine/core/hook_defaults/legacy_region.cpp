#include "engine/core/hook_defaults/legacy_region.h"

#include <iterator>

#include "engine/core/hook_defaults/platform_variables.h"
#include "engine/core/util/platform_tables.h"
#include "platform/hardware.h"
#include "platform/memory.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_policy.h"

LegacyRegionCopy gLegacyRegionCopy;

namespace {

constexpr EFI_GUID kAcpi20TableGuid = {0x8868E871, 0xE4F1, 0x11D3, {0xBC, 0x22, 0x00, 0x80, 0xC7, 0x3C, 0x88, 0x81}};
constexpr EFI_GUID kAcpi10TableGuid = {0xEB9D2D30, 0x2D88, 0x11D3, {0x9A, 0x16, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
constexpr EFI_GUID kSmbiosTableGuid = {0xEB9D2D31, 0x2D88, 0x11D3, {0x9A, 0x16, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

constexpr UINTN kRsdpSize = 36;
constexpr UINTN kSmbiosEntryPointSize = 31;
constexpr UINTN kLegacyAlignment = 16;
// Tells a legacy loader that this firmware placed the tables.
constexpr UINT8 kLegacyMarker[] = {'I', 'F', 'E', '$', 0};

// The processor's system configuration register: bits 18 and 19 let the
// fixed-range MTRRs' read and write attributes reach memory.
constexpr UINT32 kMsrSystemConfiguration = 0xC0010010;
constexpr UINT64 kSystemConfigurationMtrrAccess = (UINT64{1} << 18) | (UINT64{1} << 19);
// Fixed-range MTRRs of F0000, F8000, E0000 and E8000.
constexpr UINT32 kFixedRangeMtrrs[] = {0x26E, 0x26F, 0x26C, 0x26D};
constexpr UINT64 kFixedRangeWriteBack = 0x1818181818181818;

UINT64 gSavedFixedRangeMtrrs[std::size(kFixedRangeMtrrs)] = {};

}  // namespace

void CopyBootTablesToLegacyRegion() {
  const void *rsdp = GetEfiConfigurationTable(nullptr, &kAcpi20TableGuid);
  if (rsdp == nullptr) rsdp = GetEfiConfigurationTable(nullptr, &kAcpi10TableGuid);
  if (rsdp == nullptr) return;

  LEGACY_REGION_COPY_PROTOCOL *region = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gLegacyRegionCopyProtocolGuid, nullptr, reinterpret_cast<void **>(&region))))
    return;
  UINT8 exitFlag = 0;
  UINTN size = sizeof(exitFlag);
  if (!EFI_ERROR(gRT->GetVariable(kLegacyCopyExitFlagName, &gLegacyRegionCopyProtocolGuid, nullptr, &size, &exitFlag)))
    return;

  UINT64 address = 0;
  if (!EFI_ERROR(region->Copy(rsdp, kLegacyAlignment, kRsdpSize, &address)))
    gLegacyRegionCopy = LegacyRegionCopy{address, kRsdpSize};
  region->Copy(kLegacyMarker, kLegacyAlignment, sizeof(kLegacyMarker), &address);
  if (const void *smbios = GetEfiConfigurationTable(nullptr, &kSmbiosTableGuid))
    region->Copy(smbios, kLegacyAlignment, kSmbiosEntryPointSize, &address);
}

void ClearLegacyRegionBeforeLegacyBoot() {
  if (gLegacyRegionCopy.RsdpAddress == 0) return;
  if (ReadSetupByte(setup_byte::CsmMode) != static_cast<UINT8>(CsmMode::Enabled)) return;

  SetFixedMtrrWriteBack(true);
  ZeroMem(reinterpret_cast<void *>(static_cast<UINTN>(gLegacyRegionCopy.RsdpAddress)), gLegacyRegionCopy.RsdpSize);
  SetFixedMtrrWriteBack(false);
}

void SetFixedMtrrWriteBack(bool open) {
  const UINT64 configuration = ReadMsr(kMsrSystemConfiguration);
  WriteMsr(kMsrSystemConfiguration, configuration | kSystemConfigurationMtrrAccess);
  for (UINTN i = 0; i < std::size(kFixedRangeMtrrs); ++i) {
    if (open) {
      gSavedFixedRangeMtrrs[i] = ReadMsr(kFixedRangeMtrrs[i]);
      WriteMsr(kFixedRangeMtrrs[i], kFixedRangeWriteBack);
    } else {
      WriteMsr(kFixedRangeMtrrs[i], gSavedFixedRangeMtrrs[i]);
    }
  }
  WriteMsr(kMsrSystemConfiguration, configuration);
}
