#include "engine/core/cpu_info/kind23_ops.h"

#include "engine/core/cpu_info/base_clock.h"
#include "engine/core/cpu_info/core_voltage.h"
#include "engine/core/cpu_info/memory_rates.h"
#include "engine/core/cpu_info/processor_registers.h"
#include "engine/core/cpu_info/pstate_msr.h"

namespace cpu_info {
namespace {

constexpr UINT64 kMaxCoreFrequency = 6375;
constexpr UINT64 kMinCoreFrequency = 2300;
constexpr UINT64 kFrequencyStep = 25;
constexpr UINT64 kFidStep = 200;  // MHz per frequency id over the divisor

constexpr PStateLayout kPStateLayout = {.FidMask = 0xFF, .DidShift = 8, .DidMask = 0x3F, .VidShift = 14};

// Kind 2's platform saves the frequency it set as a frequency id and a
// divisor in the upper CMOS bank.
constexpr UINT8 kSavedFidCmos = 0x66;
constexpr UINT8 kSavedDidCmos = 0x65;

// The memory controller of channel 1 holds the clock code; channel 0's
// when channel 1 has none.
constexpr UINT32 kChannel1ClockSmn = 0x50200;
constexpr UINT32 kChannel0ClockSmn = 0x150200;
constexpr UINT32 kClockCodeMask = 0x7F;

UINT64 FromFidDid(UINT8 fid, UINT8 did) { return did == 0 ? 0 : UINT64{fid} * kFidStep / did; }

void PStateFields(UINT8 *fid, UINT8 *did, UINT8 *vid, UINT8 pstate) {
  ReadPStateFields(kPStateLayout, pstate, fid, did, vid);
}

UINT64 PStateFrequency(UINT8 pstate) { return ReadPStateFrequency(kPStateLayout, pstate, FromFidDid); }

UINT64 MaxFrequency() { return kMaxCoreFrequency; }
UINT64 MinFrequency() { return kMinCoreFrequency; }
UINT64 NoSavedFrequency() { return 0; }
UINT64 SavedFrequency() {
  const UINT8 fid = ReadUpperCmos(kSavedFidCmos);
  const UINT8 did = ReadUpperCmos(kSavedDidCmos);
  return FromFidDid(fid, did);
}
UINT64 P0Frequency() { return PStateFrequency(0); }
UINT64 FrequencyStep() { return kFrequencyStep; }

UINT64 MemoryRate(UINT8 *index) {
  UINT32 code = ReadSmn(kChannel1ClockSmn) & kClockCodeMask;
  if (code == 0) code = ReadSmn(kChannel0ClockSmn) & kClockCodeMask;
  return MemoryRateByCode(Kind23MemoryRates(), static_cast<UINT8>(code), index);
}

UINT64 DataRate(const BaseClockSetting *setting) { return MemoryDataRate(setting, MemoryRate(nullptr)); }

UINT64 NoCoreVoltage() { return 0; }
bool NoFeature(UINT8 *present) {
  if (present != nullptr) *present = 0;
  return false;
}

UINT16 CodeFromRate(UINT16 rate) {
  for (const MemoryRateRow &row : Kind23MemoryRates())
    if (row.Rate >= rate) return row.Code;
  return 0;
}

CpuInfoOps Operations(UINT64 (*saved)(), UINT64 (*voltage)()) {
  CpuInfoOps ops;
  ops.GetMaxCoreFrequency = MaxFrequency;
  ops.GetMinCoreFrequency = MinFrequency;
  ops.GetSavedCoreFrequency = saved;
  ops.GetP0CoreFrequency = P0Frequency;
  ops.GetFrequencyStep = FrequencyStep;
  ops.GetBaseClockValue = GetBaseClockValue;
  ops.GetMemoryDataRate = DataRate;
  ops.GetCoreVoltage = voltage;
  ops.GetMemoryRateByCode = MemoryRate;
  ops.ReadPStateFields = PStateFields;
  ops.GetPStateFrequency = PStateFrequency;
  ops.QueryFeature = NoFeature;
  ops.FrequencyFromFidDid = FromFidDid;
  ops.MemoryCodeFromRate = CodeFromRate;
  return ops;
}

}  // namespace

CpuInfoOps Kind2Operations() { return Operations(SavedFrequency, ReadCoreVoltage); }
CpuInfoOps Kind3Operations() { return Operations(NoSavedFrequency, NoCoreVoltage); }

}  // namespace cpu_info
