// A board whose information protocols answer from tables a test fills:
// sensor readings by code, the processor's clocks, name and memory slots,
// and the setup variables that the information texts look up first.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "board/system_info/system_info.h"
#include "engine/core/setup_interface_protocol.h"
#include "platform/uefi/protocols/board_info.h"
#include "tests/engine_util/util_machine_test.h"

struct BoardInfoState {
  std::map<UINT16, INT32> Temperatures, Voltages, FanSpeeds;
  UINT64 MemoryVoltage = 0;
  std::string ProcessorName;
  std::map<UINT8, MEMORY_MODULE_RECORD> Modules;
  std::vector<UINT8> Setup = std::vector<UINT8>(1024, 0);
  std::vector<UINT8> FanSettings = std::vector<UINT8>(120, 0);
  bool HasSetup = true;
  bool HasFanSettings = true;
};

class BoardInfoTest : public UtilMachineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Installs the protocols; each one is optional so that a test can show
  // what a missing one gives.
  void InstallSetupInterface();
  void InstallHardwareMonitor();
  void InstallCpuData(UINT32 baseClock, UINT32 coreRatio, UINT32 memoryClock, UINT32 memorySize);
  void InstallMemoryVoltage();
  void InstallProcessorName();
  void InstallMemoryInfo();
  void InstallAll();

  // The text of an item, starting from no text; empty when none was made.
  std::u16string Text(SystemInfoItem item, UINT64 *value = nullptr);

  static BoardInfoState &State();
  CPU_INFO_DATA_PROTOCOL cpuData_ = {};
};
