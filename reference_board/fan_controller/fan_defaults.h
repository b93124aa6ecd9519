// What the board keeps for its fan headers before anyone changes them:
// the default curves and their Turbo and Silent offsets, the user's first
// settings (every header automatic, on its standard curve), and which
// headers are wired for DC.
#pragma once

#include <span>

#include "platform/uefi/types.h"

namespace board {

// {EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9}: the platform's setup variables.
inline constexpr EFI_GUID kFanVariablesGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
// {948343AC-A700-4FAB-91C1-AC27C16A0CC3}: the fan measurements.
inline constexpr EFI_GUID kFanCalibrationVariableGuid = {
    0x948343AC, 0xA700, 0x4FAB, {0x91, 0xC1, 0xAC, 0x27, 0xC1, 0x6A, 0x0C, 0xC3}};

inline constexpr CHAR16 kFanSettingsVariable[] = u"Zephy";
inline constexpr CHAR16 kFanDefaultsVariable[] = u"ZephyConfig";
inline constexpr CHAR16 kFanCalibrationVariable[] = u"FanCalibrateData";
inline constexpr CHAR16 kFanHeaderFeaturesVariable[] = u"SetupHWMFeatures";

inline constexpr UINTN kFanHeaders = 5;
inline constexpr UINTN kFanCalibrationBytes = 7;

std::span<const UINT8> DefaultFanCurves();       // "ZephyConfig", 110 bytes
std::span<const UINT8> DefaultFanSettings();     // "Zephy", 120 bytes
std::span<const UINT8> DefaultHeaderFeatures();  // "SetupHWMFeatures", 6 bytes

// The controller channel of fan header 0-4.
inline constexpr UINT8 kFanHeaderChannels[kFanHeaders] = {1, 2, 3, 4, 6};

}  // namespace board
