/*
 * Serves the board's information protocols from one table that a test fills, so that the texts are
 * made from known readings. The protocol callbacks are free functions with no link to the fixture,
 * so they reach the table through a global pointer that SetUp creates and TearDown frees. They
 * read it when called, so a test may fill the table before or after installing a protocol.
 */
#include "tests/board/system_info/board_info_fixture.h"

#include <cstring>

#include "engine/core/hook_defaults/platform_variables.h"
#include "platform/pool.h"
#include "platform/services.h"

namespace {

// Set only between SetUp and TearDown; the callbacks use it unchecked.
BoardInfoState *gState = nullptr;

// A sensor the test did not list reads 0.
INT32 Lookup(const std::map<UINT16, INT32> &readings, UINT16 sensor) {
  const auto found = readings.find(sensor);
  return found != readings.end() ? found->second : 0;
}
INT32 EFIAPI ReadTemperature(UINT16 sensor) { return Lookup(gState->Temperatures, sensor); }
INT32 EFIAPI ReadVoltage(UINT16 sensor) { return Lookup(gState->Voltages, sensor); }
INT32 EFIAPI ReadFanSpeed(UINT16 sensor) { return Lookup(gState->FanSpeeds, sensor); }
HARDWARE_MONITOR_PROTOCOL gMonitor = {ReadTemperature, ReadVoltage, ReadFanSpeed};

EFI_STATUS EFIAPI ReadMemoryVoltage(UINT64 *millivolts) {
  *millivolts = gState->MemoryVoltage;
  return EFI_SUCCESS;
}
VOLTAGE_READOUT_PROTOCOL gMemoryVoltage = {ReadMemoryVoltage};

PROCESSOR_NAME_RECORD gNameRecord = {};
// There is one name, at index 0. The record borrows the characters of ProcessorName, so changing
// that string can leave an earlier pointer stale.
EFI_STATUS EFIAPI GetNameRecord(PROCESSOR_NAME_PROTOCOL *, UINTN index, const PROCESSOR_NAME_RECORD **record) {
  if (index != 0) return EFI_NOT_FOUND;
  gNameRecord.Name = gState->ProcessorName.c_str();
  *record = &gNameRecord;
  return EFI_SUCCESS;
}
PROCESSOR_NAME_PROTOCOL gNames = {GetNameRecord};

EFI_STATUS EFIAPI GetModule(UINT8 dimm, MEMORY_MODULE_RECORD *record) {
  const auto found = gState->Modules.find(dimm);
  if (found == gState->Modules.end()) return EFI_NOT_FOUND;
  *record = found->second;
  return EFI_SUCCESS;
}
MEMORY_INFO_PROTOCOL gMemory = {GetModule};

// Hands out the table's own bytes, not a copy: the caller must not free them, and resizing the
// vector can make the pointer stale. HasSetup = false hides "Setup" even though its bytes are
// still there.
EFI_STATUS EFIAPI FindVariableByName(const CHAR16 *name, const EFI_GUID *guid, UINT8 **buffer, UINT64 *size) {
  if (std::memcmp(guid, &kSetupVariableGuid, sizeof(EFI_GUID)) != 0) return EFI_NOT_FOUND;
  const std::u16string wanted(name);
  std::vector<UINT8> *bytes = nullptr;
  if (wanted == u"Setup" && gState->HasSetup) bytes = &gState->Setup;
  if (wanted == u"Zephy" && gState->HasFanSettings) bytes = &gState->FanSettings;
  if (bytes == nullptr) return EFI_NOT_FOUND;
  *buffer = bytes->data();
  *size = bytes->size();
  return EFI_SUCCESS;
}
SetupInterfaceProtocol gSetupInterface = {.FindVariableByName = FindVariableByName};

// A null handle asks the firmware for a new one per protocol. ASSERT_EQ leaves just this helper,
// so the caller runs on after a failed install.
void Install(const EFI_GUID &guid, void *interface) {
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface), EFI_SUCCESS);
}

}  // namespace

void BoardInfoTest::SetUp() {
  UtilMachineTest::SetUp();
  gState = new BoardInfoState;
}

void BoardInfoTest::TearDown() {
  delete gState;
  gState = nullptr;
  UtilMachineTest::TearDown();
}

BoardInfoState &BoardInfoTest::State() { return *gState; }

void BoardInfoTest::InstallSetupInterface() { Install(gSetupInterfaceProtocolGuid, &gSetupInterface); }
void BoardInfoTest::InstallHardwareMonitor() { Install(gHardwareMonitorProtocolGuid, &gMonitor); }
void BoardInfoTest::InstallCpuData(UINT32 baseClock, UINT32 coreRatio, UINT32 memoryClock, UINT32 memorySize) {
  // The published record is the fixture's own member, so a second call changes the one already
  // installed.
  cpuData_ = {0, baseClock, coreRatio, memoryClock, memorySize};
  Install(gCpuInfoDataProtocolGuid, &cpuData_);
}
void BoardInfoTest::InstallMemoryVoltage() { Install(gMemoryVoltageReadoutProtocolGuid, &gMemoryVoltage); }
void BoardInfoTest::InstallProcessorName() { Install(gProcessorNameProtocolGuid, &gNames); }
void BoardInfoTest::InstallMemoryInfo() { Install(gMemoryInfoProtocolGuid, &gMemory); }

void BoardInfoTest::InstallAll() {
  InstallSetupInterface();
  InstallHardwareMonitor();
  InstallCpuData(1000000, 3600, 1600, 16384);
  InstallMemoryVoltage();
  InstallProcessorName();
  InstallMemoryInfo();
}

// The text comes from the pool and is copied and freed here, so tests hold no allocation.
std::u16string BoardInfoTest::Text(SystemInfoItem item, UINT64 *value) {
  CHAR16 *text = nullptr;
  EXPECT_EQ(GetSystemInfoString(item, &text, value), EFI_SUCCESS);
  if (text == nullptr) return {};
  std::u16string result(text);
  FreePool(text);
  return result;
}
