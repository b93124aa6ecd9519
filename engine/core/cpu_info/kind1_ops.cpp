#include "engine/core/cpu_info/kind1_ops.h"

#include "engine/core/cpu_info/base_clock.h"
#include "engine/core/cpu_info/core_voltage.h"
#include "engine/core/cpu_info/memory_rates.h"
#include "engine/core/cpu_info/processor_registers.h"
#include "engine/core/cpu_info/pstate_msr.h"

namespace cpu_info {
namespace {

constexpr UINT64 kMinCoreFrequency = 1600;
constexpr UINT64 kFrequencyStep = 100;
constexpr UINT64 kFidStep = 100;  // MHz per frequency id, offset by 16
constexpr UINT64 kFidOffset = 16;

constexpr PStateLayout kPStateLayout = {.FidMask = 0x3F, .DidShift = 6, .DidMask = 0x07, .VidShift = 9};

// The highest frequency id the part allows, in units of 100 MHz.
constexpr UINT32 kLimitsMsr = 0xC0010071;
constexpr UINT32 kMaxFidShift = 49;
constexpr UINT64 kMaxFidMask = 0x3F;
constexpr UINT64 kUnlimitedMaxFrequency = 6300;

// Configuration space of device 0x18: function 1 selects the DRAM
// controller that function 2's registers show.
constexpr UINTN kControllerSelect = 0xF80C110C;  // D18F1x10C
constexpr UINT32 kSelectMask = 0x7;
constexpr UINT32 kSelectController1 = 0x1;
constexpr UINTN kDramConfigurationHigh = 0xF80C2094;  // D18F2x94
constexpr UINT32 kClockCodeMask = 0x1F;
constexpr UINT32 kLowByte = 0xFF;

// The feature's identification in two system-management network words.
constexpr UINT32 kFeatureIdSmn = 0xC0016128;
constexpr UINT32 kFeatureIdShift = 25;
constexpr UINT32 kFeatureIdMask = 0x7F;
constexpr UINT32 kFeatureId = 65;
constexpr UINT32 kFeatureRevisionSmn = 0xC001612C;
constexpr UINT32 kFeatureRevisionMask = 0x7F;
constexpr UINT32 kFeatureRevision = 0x47;

// Codes of the rates this kind can be asked for; any other rate is 7.
constexpr UINT16 kOtherRateCode = 7;
constexpr UINT16 kCodeMask = 0x00FF;

UINT64 FromFidDid(UINT8 fid, UINT8 did) { return (UINT64{fid} + kFidOffset) * kFidStep >> did; }

void PStateFields(UINT8 *fid, UINT8 *did, UINT8 *vid, UINT8 pstate) {
  ReadPStateFields(kPStateLayout, pstate, fid, did, vid);
}

UINT64 PStateFrequency(UINT8 pstate) { return ReadPStateFrequency(kPStateLayout, pstate, FromFidDid); }

UINT64 MaxFrequency() {
  const UINT64 fid = ReadMsr(kLimitsMsr) >> kMaxFidShift & kMaxFidMask;
  return fid == 0 ? kUnlimitedMaxFrequency : fid * kFidStep;
}
UINT64 MinFrequency() { return kMinCoreFrequency; }
UINT64 NoSavedFrequency() { return 0; }
UINT64 P0Frequency() { return PStateFrequency(0); }
UINT64 FrequencyStep() { return kFrequencyStep; }

void SelectController(UINT32 controller) {
  const UINT32 select = ReadConfigurationDword(kControllerSelect) & ~kSelectMask;
  WriteConfigurationDword(kControllerSelect, select | controller);
}

UINT64 MemoryRate(UINT8 *index) {
  SelectController(0);
  UINT32 code = ReadConfigurationDword(kDramConfigurationHigh) & kLowByte;
  SelectController(kSelectController1);
  code |= ReadConfigurationDword(kDramConfigurationHigh) & kLowByte;
  SelectController(0);
  return MemoryRateByCode(Kind1MemoryRates(), static_cast<UINT8>(code & kClockCodeMask), index);
}

UINT64 DataRate(const BaseClockSetting *setting) { return MemoryDataRate(setting, MemoryRate(nullptr)); }

bool Feature(UINT8 *present) {
  const bool found = (ReadSmn(kFeatureIdSmn) >> kFeatureIdShift & kFeatureIdMask) == kFeatureId &&
                     (ReadSmn(kFeatureRevisionSmn) & kFeatureRevisionMask) == kFeatureRevision;
  if (present != nullptr) *present = found ? 1 : 0;
  return found;
}

UINT16 CodeFromRate(UINT16 rate) {
  UINT16 code = kOtherRateCode;
  const std::span<const MemoryRateRow> rows = Kind1MemoryRates();
  // Codes 1 to 6 stand for the first six rates.
  for (UINTN i = 0; i + 1 < rows.size(); ++i)
    if (rows[i].Rate == rate) code = static_cast<UINT16>(i + 1);
  return static_cast<UINT16>((rate & ~kCodeMask) | code);
}

}  // namespace

CpuInfoOps Kind1Operations() {
  CpuInfoOps ops;
  ops.GetMaxCoreFrequency = MaxFrequency;
  ops.GetMinCoreFrequency = MinFrequency;
  ops.GetSavedCoreFrequency = NoSavedFrequency;
  ops.GetP0CoreFrequency = P0Frequency;
  ops.GetFrequencyStep = FrequencyStep;
  ops.GetBaseClockValue = GetBaseClockValue;
  ops.GetMemoryDataRate = DataRate;
  ops.GetCoreVoltage = ReadCoreVoltage;
  ops.GetMemoryRateByCode = MemoryRate;
  ops.ReadPStateFields = PStateFields;
  ops.GetPStateFrequency = PStateFrequency;
  ops.QueryFeature = Feature;
  ops.FrequencyFromFidDid = FromFidDid;
  ops.MemoryCodeFromRate = CodeFromRate;
  return ops;
}

}  // namespace cpu_info
