// The processor's P-state registers: one model-specific register per
// P-state, counted from P-state 0.
#pragma once

#include "platform/hardware.h"

namespace cpu_info {

inline constexpr UINT32 kPState0Msr = 0xC0010064;

inline UINT64 ReadPStateMsr(UINT8 pstate) { return ReadMsr(kPState0Msr + pstate); }

// Where a processor kind keeps a P-state's frequency id, divisor and
// voltage id in the register.
struct PStateLayout {
  UINT64 FidMask = 0;
  UINT32 DidShift = 0;
  UINT64 DidMask = 0;
  UINT32 VidShift = 0;
};

// The fields of a P-state; each one only where its pointer is given.
inline void ReadPStateFields(const PStateLayout &layout, UINT8 pstate, UINT8 *fid, UINT8 *did, UINT8 *vid) {
  const UINT64 value = ReadPStateMsr(pstate);
  if (fid != nullptr) *fid = static_cast<UINT8>(value & layout.FidMask);
  if (did != nullptr) *did = static_cast<UINT8>(value >> layout.DidShift & layout.DidMask);
  if (vid != nullptr) *vid = static_cast<UINT8>(value >> layout.VidShift);
}

// A P-state's frequency by the kind's rule for its frequency id and divisor.
inline UINT64 ReadPStateFrequency(const PStateLayout &layout, UINT8 pstate, UINT64 (*fromFidDid)(UINT8, UINT8)) {
  UINT8 fid = 0;
  UINT8 did = 0;
  ReadPStateFields(layout, pstate, &fid, &did, nullptr);
  return fromFidDid(fid, did);
}

}  // namespace cpu_info
