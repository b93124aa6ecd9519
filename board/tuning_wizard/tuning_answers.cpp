#include "board/tuning_wizard/tuning_answers.h"

#include <span>

#include "board/performance/cached_setup_variables.h"
#include "platform/services.h"

namespace {

std::span<UINT8> CachedSetup() {
  if (EFI_ERROR(LocateSetupInterface())) return {};
  const std::span<UINT8> setup = CachedSetupVariable(kPlatformSetupName, kPlatformSetupGuid);
  return setup.size() > kTuningCoolerOffset ? setup : std::span<UINT8>();
}

TuningProtocol *LocateTuning() {
  void *found = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gTuningProtocolGuid, nullptr, &found))) return nullptr;
  return static_cast<TuningProtocol *>(found);
}

void Write(std::span<UINT8> setup, const TuningAnswers &answers) {
  setup[kTuningScenarioOffset] = static_cast<UINT8>(answers.Scenario);
  setup[kTuningCoolerOffset] = static_cast<UINT8>(answers.Cooler);
}

}  // namespace

TuningEstimate EstimateTuning(const TuningAnswers &answers) {
  const std::span<UINT8> setup = CachedSetup();
  if (setup.empty()) return {};
  TuningProtocol *tuning = LocateTuning();
  if (tuning == nullptr || tuning->Estimate == nullptr) return {};
  const TuningAnswers kept = {static_cast<TuningScenario>(setup[kTuningScenarioOffset]),
                              static_cast<TuningCooler>(setup[kTuningCoolerOffset])};
  Write(setup, answers);
  TuningEstimate estimate;
  estimate.Known = true;
  estimate.ProcessorGain = tuning->Estimate(static_cast<UINT8>(TuningTarget::Processor));
  estimate.MemoryGain = tuning->Estimate(static_cast<UINT8>(TuningTarget::Memory));
  Write(setup, kept);
  return estimate;
}

TuningApplyResult ApplyTuning(const TuningAnswers &answers) {
  const std::span<UINT8> setup = CachedSetup();
  if (setup.empty()) return TuningApplyResult::NoSetup;
  Write(setup, answers);
  TuningProtocol *tuning = LocateTuning();
  if (tuning == nullptr || tuning->Apply == nullptr) return TuningApplyResult::NoProtocol;
  tuning->Apply();
  return TuningApplyResult::Applied;
}
