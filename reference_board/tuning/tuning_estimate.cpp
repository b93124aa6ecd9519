#include "reference_board/tuning/tuning_estimate.h"

namespace board {
namespace {

constexpr UINTN kScenarios = 3;
constexpr UINTN kCoolers = 4;

// The processor gains with the cooler's headroom; the memory only with
// the scenario.
constexpr UINT8 kProcessorGain[kScenarios][kCoolers] = {
    {4, 6, 8, 4},    // no scenario chosen
    {6, 10, 14, 6},  // daily computing
    {9, 16, 24, 9},  // gaming and media editing
};
constexpr UINT8 kMemoryGain[kScenarios] = {3, 5, 12};

}  // namespace

UINT8 EstimateTuningGain(TuningTarget target, UINT8 scenario, UINT8 cooler) {
  if (scenario >= kScenarios) scenario = 0;
  if (cooler >= kCoolers) cooler = static_cast<UINT8>(TuningCooler::Box);
  return target == TuningTarget::Memory ? kMemoryGain[scenario] : kProcessorGain[scenario][cooler];
}

}  // namespace board
