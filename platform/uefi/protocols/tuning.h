// The platform's overclocking tuning, which the tuning wizard asks for:
// an estimate of the gain and the tuning itself, both for the usage
// scenario and the processor cooler in bytes 610 and 611 of the setup
// engine's cached "Setup" variable.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gTuningProtocolGuid = {
    0xB4FE32E9, 0x2810, 0x41E0, {0xB4, 0x43, 0x1D, 0xFD, 0xAB, 0x14, 0xE0, 0xF0}};

// Which part an estimate is for.
enum class TuningTarget : UINT8 {
  Processor = 0,
  Memory = 1,
};

// Where the two answers sit in the platform's "Setup" variable.
inline constexpr UINTN kTuningScenarioOffset = 610;
inline constexpr UINTN kTuningCoolerOffset = 611;

// The usage scenarios and coolers, as the bytes hold them.
enum class TuningScenario : UINT8 {
  None = 0,
  DailyComputing = 1,
  GamingMediaEditing = 2,
};
enum class TuningCooler : UINT8 {
  Box = 0,
  Tower = 1,
  Water = 2,
  NotSure = 3,
};

// Members in slot order.
struct TuningProtocol {
  // The expected gain in percent of the target (a TuningTarget).
  UINT8(EFIAPI *Estimate)(UINT8 Target) = nullptr;
  // Applies the tuning for the answers now in the cached "Setup".
  void(EFIAPI *Apply)() = nullptr;
};
static_assert(sizeof(TuningProtocol) == 2 * sizeof(void *));
