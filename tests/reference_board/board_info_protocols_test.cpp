// The reference board's information protocols: live readings that drift
// from read to read yet stay where a desktop board at rest would have
// them, clocks that move over time, the processor's name and the memory
// slots.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "platform/uefi/protocols/board_info.h"
#include "tests/engine_util/util_machine_test.h"

EFI_STATUS EFIAPI HardwareMonitorEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
EFI_STATUS EFIAPI ProcessorInfoEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);

namespace {

constexpr UINT64 kOneSecond = 10000000;

class BoardInfoProtocols : public UtilMachineTest {
 protected:
  template <typename Protocol>
  Protocol *Locate(const EFI_GUID &guid) {
    Protocol *protocol = nullptr;
    EXPECT_EQ(BS()->LocateProtocol(&guid, nullptr, reinterpret_cast<void **>(&protocol)), EFI_SUCCESS);
    return protocol;
  }
};

struct Band {
  INT32 Low;
  INT32 High;
};

// Checks that a run of readings stays in its band, moves, and moves by
// small steps only.
void ExpectDrift(const std::vector<INT32> &readings, Band band, INT32 largestStep) {
  std::set<INT32> distinct(readings.begin(), readings.end());
  EXPECT_GT(distinct.size(), 5u);
  for (UINTN i = 0; i < readings.size(); ++i) {
    EXPECT_GE(readings[i], band.Low);
    EXPECT_LE(readings[i], band.High);
    if (i > 0) EXPECT_LE(std::abs(readings[i] - readings[i - 1]), largestStep);
  }
}

TEST_F(BoardInfoProtocols, SensorReadingsDriftWithinTheirPlausibleRanges) {
  ASSERT_EQ(HardwareMonitorEntry(nullptr, ST()), EFI_SUCCESS);
  auto *monitor = Locate<HARDWARE_MONITOR_PROTOCOL>(gHardwareMonitorProtocolGuid);
  auto *memoryVoltage = Locate<VOLTAGE_READOUT_PROTOCOL>(gMemoryVoltageReadoutProtocolGuid);
  ASSERT_NE(monitor, nullptr);
  ASSERT_NE(memoryVoltage, nullptr);
  enum class What { Temperature, Voltage, Fan };
  struct Case {
    const char *Name;
    What Kind;
    UINT16 Sensor;
    Band Range;
    INT32 LargestStep;
  };
  // The rails' bands are those outside which the pages highlight them.
  const Case cases[] = {
      {"processor temperature", What::Temperature, 792, {250, 740}, 20},
      {"board temperature", What::Temperature, 798, {200, 590}, 10},
      {"core voltage", What::Voltage, 817, {900, 1500}, 20},
      {"3.3 V", What::Voltage, 818, {2970, 3630}, 30},
      {"5 V", What::Voltage, 819, {4500, 5500}, 50},
      {"12 V", What::Voltage, 820, {10800, 13200}, 100},
      {"processor fan", What::Fan, 799, {700, 2500}, 50},
      {"chassis fan", What::Fan, 800, {500, 2000}, 50},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<INT32> readings;
    for (int i = 0; i < 400; ++i) {
      switch (c.Kind) {
        case What::Temperature:
          readings.push_back(monitor->ReadTemperature(c.Sensor));
          break;
        case What::Voltage:
          readings.push_back(monitor->ReadVoltage(c.Sensor));
          break;
        case What::Fan:
          readings.push_back(monitor->ReadFanSpeed(c.Sensor));
          break;
      }
    }
    ExpectDrift(readings, c.Range, c.LargestStep);
  }
  std::vector<INT32> memory;
  for (int i = 0; i < 400; ++i) {
    UINT64 millivolts = 0;
    ASSERT_EQ(memoryVoltage->Read(&millivolts), EFI_SUCCESS);
    memory.push_back(static_cast<INT32>(millivolts));
  }
  ExpectDrift(memory, {1150, 1350}, 10);
  // Headers with nothing connected, and sensors the board lacks, read 0.
  for (UINT16 sensor : {801, 802, 804, 813, 815, 816, 2244}) EXPECT_EQ(monitor->ReadFanSpeed(sensor), 0) << sensor;
  EXPECT_EQ(monitor->ReadTemperature(1), 0);
}

TEST_F(BoardInfoProtocols, ClocksMoveOverTimeInTheirOwnUnits) {
  ASSERT_EQ(ProcessorInfoEntry(nullptr, ST()), EFI_SUCCESS);
  auto *data = Locate<CPU_INFO_DATA_PROTOCOL>(gCpuInfoDataProtocolGuid);
  ASSERT_NE(data, nullptr);
  std::vector<INT32> baseClocks;
  std::vector<INT32> ratios;
  for (int second = 0; second < 120; ++second) {
    Machine().AdvanceTime(kOneSecond);
    baseClocks.push_back(static_cast<INT32>(data->BaseClock));
    ratios.push_back(static_cast<INT32>(data->CoreRatio));
    EXPECT_EQ(data->CoreRatio % 25, 0u);
    EXPECT_EQ(data->MemoryClock, 1600u);
    EXPECT_EQ(data->MemorySize, 16384u);
  }
  // 99.95 to 100.05 MHz in units of 100 Hz; ratios of 34 to 38.
  ExpectDrift(baseClocks, {999500, 1000500}, 100);
  ExpectDrift(ratios, {3400, 3800}, 25);
}

TEST_F(BoardInfoProtocols, ProcessorNameIsTheBrandStringWithoutItsPadding) {
  const char brand[49] = "   Example Processor 3.60 GHz                   ";
  Machine().Hardware().SetCpuid(0x80000000, 0, {0x80000008, 0, 0, 0});
  for (UINT32 leaf = 0; leaf < 3; ++leaf) {
    UINT32 words[4];
    std::memcpy(words, brand + 16 * leaf, 16);
    Machine().Hardware().SetCpuid(0x80000002 + leaf, 0, {words[0], words[1], words[2], words[3]});
  }
  ASSERT_EQ(ProcessorInfoEntry(nullptr, ST()), EFI_SUCCESS);
  auto *names = Locate<PROCESSOR_NAME_PROTOCOL>(gProcessorNameProtocolGuid);
  ASSERT_NE(names, nullptr);
  const PROCESSOR_NAME_RECORD *record = nullptr;
  ASSERT_EQ(names->GetRecord(names, 0, &record), EFI_SUCCESS);
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->Name, "Example Processor 3.60 GHz");
  EXPECT_EQ(names->GetRecord(names, 1, &record), EFI_NOT_FOUND);
}

TEST_F(BoardInfoProtocols, AProcessorWithoutABrandStringGetsTheBoardsNameAndTwoSlotsHoldModules) {
  ASSERT_EQ(ProcessorInfoEntry(nullptr, ST()), EFI_SUCCESS);
  auto *names = Locate<PROCESSOR_NAME_PROTOCOL>(gProcessorNameProtocolGuid);
  const PROCESSOR_NAME_RECORD *record = nullptr;
  ASSERT_EQ(names->GetRecord(names, 0, &record), EFI_SUCCESS);
  EXPECT_STREQ(record->Name, "Virtual Desktop Processor");

  auto *memory = Locate<MEMORY_INFO_PROTOCOL>(gMemoryInfoProtocolGuid);
  ASSERT_NE(memory, nullptr);
  UINT64 total = 0;
  for (UINT8 slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE(slot);
    MEMORY_MODULE_RECORD module = {};
    const EFI_STATUS status = memory->GetModule(slot, &module);
    if (slot == 0 || slot == 2) {
      ASSERT_EQ(status, EFI_SUCCESS);
      EXPECT_EQ(std::u16string(module.Name), u"DDR4 UDIMM");
      EXPECT_EQ(module.SpeedMhz, 3200u);
      total += module.SizeMb;
    } else {
      EXPECT_EQ(status, EFI_NOT_FOUND);
    }
  }
  // The modules add up to the memory size the processor data reports.
  EXPECT_EQ(total, Locate<CPU_INFO_DATA_PROTOCOL>(gCpuInfoDataProtocolGuid)->MemorySize);
}

}  // namespace
