// The board's fan headers as the platform's drivers share them: the fan
// controller's register access, the records of the fan curves in use, and
// the request that has the platform measure the fans.
#pragma once

#include <cstddef>

#include "platform/uefi/types.h"

// The controller's 8-bit registers, by bank. Results are informational.
inline constexpr EFI_GUID gFanControllerAccessProtocolGuid = {
    0x6903637D, 0xEDB3, 0x4B98, {0xA0, 0xC3, 0xD4, 0xAC, 0x7E, 0x87, 0x8B, 0xC3}};
struct FanControllerAccessProtocol {
  // The controller's own start-up and monitoring operations, which the
  // setup never calls.
  void *PlatformOperations[4] = {};
  EFI_STATUS(EFIAPI *Read)(UINT8 Bank, UINT8 Register, UINT8 *Value) = nullptr;
  EFI_STATUS(EFIAPI *Write)(UINT8 Bank, UINT8 Register, UINT8 Value) = nullptr;
};
static_assert(offsetof(FanControllerAccessProtocol, Read) == 32);

// Installed (without an interface) to ask the platform to measure every
// fan's lowest working duty and store it in "FanCalibrateData".
inline constexpr EFI_GUID gFanOptimizeRequestProtocolGuid = {
    0x11E1E16E, 0x6536, 0x45B2, {0xB4, 0xBD, 0x1B, 0xD9, 0x2C, 0x05, 0x16, 0xDC}};

// A data interface: five FanControlRecords, one per fan header, each the
// curves of the output kind the header runs with.
inline constexpr EFI_GUID gFanControlDataProtocolGuid = {
    0x668A01C6, 0x3A88, 0x4C0A, {0x91, 0x52, 0xA1, 0xB8, 0x3F, 0xB8, 0x41, 0x96}};

// Five temperatures (degrees Celsius), then five duties (0-255).
inline constexpr UINTN kFanCurvePoints = 5;
#pragma pack(push, 1)
struct FanCurve {
  INT32 Temperature[kFanCurvePoints] = {};
  INT32 Duty[kFanCurvePoints] = {};
};
static_assert(sizeof(FanCurve) == 40);

struct FanControlRecord {
  UINT32 FanId = 0;        // 14-18
  UINT32 Mode = 0;         // FanMode
  UINT32 OutputKind = 0;   // 0 PWM, 1 DC
  UINT8 FanOffOption = 0;  // the header can stop its fan
  UINT8 FanOff = 0;
  UINT8 Zero[2] = {};
  FanCurve Standard = {};
  FanCurve Turbo = {};
  FanCurve Silent = {};
  FanCurve FullSpeed = {};
  FanCurve Manual = {};
  UINT32 FirstManualTemperature = 0;
  UINT32 MinimumDuty = 0;  // 0-255
};
#pragma pack(pop)
static_assert(sizeof(FanControlRecord) == 224);
static_assert(offsetof(FanControlRecord, Standard) == 16);
static_assert(offsetof(FanControlRecord, Turbo) == 56);
static_assert(offsetof(FanControlRecord, Silent) == 96);
static_assert(offsetof(FanControlRecord, FullSpeed) == 136);
static_assert(offsetof(FanControlRecord, Manual) == 176);
static_assert(offsetof(FanControlRecord, FirstManualTemperature) == 216);

inline constexpr UINTN kFanHeaderCount = 5;
inline constexpr UINT32 kFirstFanId = 14;

// FanControlRecord::Mode.
enum class FanMode : UINT32 { Standard = 0, Silent = 1, Turbo = 2, Manual = 3, FullSpeed = 4 };
// FanControlRecord::OutputKind.
enum class FanOutputKind : UINT32 { Pwm = 0, Dc = 1 };
