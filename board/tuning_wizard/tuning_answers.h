// The tuning wizard's two answers and what they are used for: the
// platform's estimate of the gain, and the tuning applied through the
// platform's tuning protocol, both over bytes 610 and 611 of the engine's
// cached "Setup".
#pragma once

#include "platform/uefi/protocols/tuning.h"

struct TuningAnswers {
  TuningScenario Scenario = TuningScenario::None;
  TuningCooler Cooler = TuningCooler::Box;
};

struct TuningEstimate {
  bool Known = false;  // no figure without the tuning protocol
  UINT8 ProcessorGain = 0;
  UINT8 MemoryGain = 0;
};

// The platform estimates with the answers in the cached "Setup" for the
// duration of the call only: the bytes are put back as they were.
TuningEstimate EstimateTuning(const TuningAnswers &answers);

enum class TuningApplyResult : UINT8 {
  NoSetup,     // no setup interface or no "Setup": nothing written
  NoProtocol,  // the answers stay in the cache; nothing applied
  Applied,
};

// Writes the answers into the cached "Setup" and has the platform apply
// the tuning for them, once.
TuningApplyResult ApplyTuning(const TuningAnswers &answers);
