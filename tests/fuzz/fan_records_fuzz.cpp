// Fuzz entry for the fan headers' records and readings: the input
// (fan_records.h) gives the stored fan settings and default curves, the
// measured duties, the DC wiring, the sensors' readings and a walk over
// the fan page's operations. The fan data is prepared from them as the
// page does when it opens, its charts loaded and driven, the curves
// programmed into a controller that keeps its registers, and every
// reading written as its panel text. A read outside a record is the
// address sanitizer's to catch; a record published for another fan or in
// an unknown mode, a prepared manual curve out of order, a text without
// its end, a shown fan outside the list or a pool block kept stops the
// run here.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "board/fan_control/fan_data.h"
#include "board/fan_control/fan_page_state.h"
#include "board/fan_control/fan_programming.h"
#include "board/fan_control/fan_settings.h"
#include "board/performance/cached_setup_variables.h"
#include "board/system_info/fan_readings.h"
#include "board/system_info/system_info.h"
#include "engine/core/hook_defaults/platform_variables.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/board_info.h"
#include "tests/fuzz/fan_records.h"
#include "tests/fuzz/fuzz_machine.h"

namespace {

using fan_fuzz::Part;
using fan_fuzz::Step;

constexpr UINT32 kStoredAttributes = board_fuzz::kStoredAttributes;
constexpr UINTN kHeaderModeBytes = 16;  // the mapped dwords of the header modes
constexpr UINT32 kFanModes = 5;
constexpr UINTN kInnerHandles = 3;
constexpr UINT8 kPlaceSteps = 7;

// What the cache and the monitor serve for the input being run.
struct Served {
  std::optional<std::vector<uint8_t>> Settings;
  std::optional<std::vector<uint8_t>> CachedDefaults;
  std::optional<std::vector<uint8_t>> Setup;
  std::vector<uint8_t> Readings;
  std::vector<uint8_t> Steps;
};
Served gServed;

UINT8 gRegisters[256][256] = {};

EFI_STATUS EFIAPI FindVariableByName(const CHAR16 *name, const EFI_GUID *guid, UINT8 **buffer, UINT64 *size) {
  if (name == nullptr || guid == nullptr || buffer == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  std::optional<std::vector<uint8_t>> *entry = nullptr;
  if (CompareGuid(*guid, kFanSettingsGuid) && StrCmp(name, kFanSettingsName) == 0) entry = &gServed.Settings;
  if (CompareGuid(*guid, kFanSettingsGuid) && StrCmp(name, kFanDefaultsName) == 0) entry = &gServed.CachedDefaults;
  if (CompareGuid(*guid, kSetupVariableGuid) && StrCmp(name, kSetupVariableName) == 0) entry = &gServed.Setup;
  if (entry == nullptr || !entry->has_value()) return EFI_NOT_FOUND;
  *buffer = (*entry)->data();
  *size = (*entry)->size();
  return EFI_SUCCESS;
}
SetupInterfaceProtocol gCache = {.FindVariableByName = FindVariableByName};

INT32 Reading(size_t index) {
  if (gServed.Readings.size() < 4 * (index + 1)) return 0;
  UINT32 value = 0;
  std::memcpy(&value, gServed.Readings.data() + 4 * index, sizeof value);
  return static_cast<INT32>(value);
}
INT32 EFIAPI ReadFanSpeed(UINT16 sensor) {
  for (size_t i = 0; i < kFanReadingCount; ++i)
    if (kFanReadings[i].Sensor == sensor) return Reading(i);
  return 0;
}
INT32 EFIAPI ReadOther(UINT16 sensor) { return Reading(kFanReadingCount + sensor % fan_fuzz::kOtherReadings); }
HARDWARE_MONITOR_PROTOCOL gMonitor = {ReadOther, ReadOther, ReadFanSpeed};

EFI_STATUS EFIAPI ReadRegister(UINT8 bank, UINT8 reg, UINT8 *value) {
  *value = gRegisters[bank][reg];
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI WriteRegister(UINT8 bank, UINT8 reg, UINT8 value) {
  gRegisters[bank][reg] = value;
  return EFI_SUCCESS;
}
FanControllerAccessProtocol gController = {.Read = ReadRegister, .Write = WriteRegister};

// The machine with the engine's cache, the monitor, the fan controller and
// the header-mode registers, once.
sim::Machine &FanMachine() {
  sim::Machine &machine = fuzz::Machine();
  static const bool ready = [&machine] {
    machine.Hardware().AddMmio(kFanHeaderOutputRegister, kHeaderModeBytes);
    EFI_HANDLE handle = nullptr;
    return gBS->InstallMultipleProtocolInterfaces(
               &handle, &gSetupInterfaceProtocolGuid, &gCache, &gHardwareMonitorProtocolGuid, &gMonitor,
               &gFanControllerAccessProtocolGuid, &gController, nullptr) == EFI_SUCCESS;
  }();
  fuzz::Require(ready);
  return machine;
}

void Serve(const uint8_t *data, size_t size) {
  gServed = Served{};
  for (const board_fuzz::Record &record : board_fuzz::Split(data, size, fan_fuzz::kPartCount)) {
    std::vector<uint8_t> bytes = record.Bytes;
    const CHAR16 *variable = nullptr;
    const EFI_GUID *guid = &kFanSettingsGuid;
    switch (static_cast<Part>(record.Variable)) {
      case Part::Settings:
        gServed.Settings = std::move(bytes);
        break;
      case Part::CachedDefaults:
        gServed.CachedDefaults = std::move(bytes);
        break;
      case Part::Setup:
        gServed.Setup = std::move(bytes);
        break;
      case Part::Readings:
        gServed.Readings = std::move(bytes);
        break;
      case Part::Steps:
        gServed.Steps.insert(gServed.Steps.end(), bytes.begin(), bytes.end());
        break;
      case Part::StoredDefaults:
        variable = kFanDefaultsName;
        break;
      case Part::Calibration:
        variable = kFanCalibrationName;
        guid = &kFanCalibrationGuid;
        break;
      case Part::HeaderFeatures:
        variable = kFanHeaderFeaturesName;
        break;
    }
    if (variable != nullptr)
      gRT->SetVariable(const_cast<CHAR16 *>(variable), const_cast<EFI_GUID *>(guid), kStoredAttributes,
                       record.Bytes.size(), const_cast<uint8_t *>(record.Bytes.data()));
  }
}

// The records every other driver reads: one per header, its own, in a mode
// the controller knows, with a manual curve that rises from the first
// manual point to at most the last.
void CheckPublished() {
  for (UINTN k = 0; k < kFanHeaderCount; ++k) {
    const FanControlRecord &record = gFanControlRecords[k];
    fuzz::Require(record.FanId == kFirstFanId + k);
    fuzz::Require(record.Mode <= static_cast<UINT32>(FanMode::FullSpeed));
    const INT32 *t = record.Manual.Temperature;
    fuzz::Require(t[0] == static_cast<INT32>(record.FirstManualTemperature));
    fuzz::Require(t[0] <= t[1] && t[1] < t[2] && t[2] < t[3] && t[3] <= t[4]);
    fuzz::Require(t[4] <= static_cast<INT32>(kLastManualTemperature));
  }
}

// The fan data prepared as the page opens (and after Optimize All).
bool Prepare() {
  if (InitZephyData() != EFI_SUCCESS) return false;
  CheckPublished();
  return true;
}

void MoveHandle(FanPageState &page, uint8_t argument) {
  FanChartState *chart = page.Current();
  if (chart == nullptr) return;
  const UINTN handle = 1 + argument % kInnerHandles;
  const INT32 across = (argument >> 2) & kPlaceSteps;
  const INT32 up = (argument >> 5) & kPlaceSteps;
  chart->Live[handle] = kFanChartWidth * across / kPlaceSteps;
  chart->Live[kFanCurvePoints + handle] = kFanChartHeight - kFanChartHeight * up / kPlaceSteps;
  page.HandlesMoved();
}

void Walk(FanPageState &page, const std::vector<uint8_t> &steps) {
  for (size_t at = 0; at + 2 <= steps.size(); at += 2) {
    const uint8_t argument = steps[at + 1];
    switch (static_cast<Step>(steps[at] % fan_fuzz::kStepCount)) {
      case Step::ShowFan:
        page.ShowFan(argument % (kFanListRows + 1));
        break;
      case Step::FocusFanButton:
        page.SetFanButtonFocus((argument & 1) != 0);
        break;
      case Step::SelectMode:
        page.SelectMode(argument % kFanModes);
        break;
      case Step::SetOutputKind:
        page.SetOutputKind((argument & 1) != 0);
        break;
      case Step::ToggleFanOff:
        page.ToggleFanOff();
        break;
      case Step::Apply:
        page.Apply();
        break;
      case Step::Undo:
        page.Undo();
        break;
      case Step::MoveHandle:
        MoveHandle(page, argument);
        break;
      case Step::ApplyAll:
        page.ApplyAll();
        break;
      case Step::ToggleChassis:
        page.ToggleChassisCheck(argument % (kChassisRows + 1));
        break;
      case Step::ToggleAllChassis:
        page.ToggleApplyAllChassis();
        break;
      case Step::ApplyChassisGroup:
        page.ApplyChassisGroup();
        break;
      case Step::OptimizeAll:
        if (Prepare()) page.Reload();
        break;
    }
    fuzz::Require(page.ChartCount() <= kFanListRows);
    fuzz::Require(page.ChartCount() == 0 || page.CurrentIndex() < page.ChartCount());
  }
}

// Every panel text, the fans' with their readings, as the pages show them.
void WriteTexts() {
  for (INT32 item = static_cast<INT32>(SystemInfoItem::BiosVersion);
       item <= static_cast<INT32>(SystemInfoItem::LastFan); ++item) {
    CHAR16 *text = nullptr;
    UINT64 value = 0;
    GetSystemInfoString(static_cast<SystemInfoItem>(item), &text, &value);
    PoolPtr<CHAR16> owned(text);
    if (owned) fuzz::Require(fuzz::Terminated(owned.get(), kSystemInfoTextChars));
  }
}

void Withdraw(sim::Machine &machine) {
  for (EFI_HANDLE handle : machine.HandlesWith(gFanControlDataProtocolGuid))
    gBS->UninstallProtocolInterface(handle, &gFanControlDataProtocolGuid, gFanControlRecords);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sim::Machine &machine = FanMachine();
  const std::vector<sim::StoredVariable> variables = machine.GetStore()->Variables;
  const size_t blocksBefore = machine.LivePoolBlocks();
  std::memset(gRegisters, 0, sizeof gRegisters);
  Serve(data, size);
  static FanPageState page;
  if (Prepare()) {
    page.Load();
    Walk(page, gServed.Steps);
  }
  WriteTexts();
  Withdraw(machine);
  fuzz::Require(machine.LivePoolBlocks() == blocksBefore);
  fuzz::Require(machine.Violations().empty());
  machine.GetStore()->Variables = variables;
  return 0;
}
