// The information texts of the board's pages against a board whose
// protocols answer from tables: units, fixed-point fractions, the colour
// of values outside their range, fans and flow sensors, the memory slot
// lines, and what missing protocols or variables leave.
#include <string>

#include "platform/pool.h"
#include "tests/board/system_info/board_info_fixture.h"

namespace {

// The sequence goes in front of an out-of-range value and no closing one follows it, so comparing
// the whole text shows whether the value was highlighted.
const std::u16string kHighlight = u"\x1b[;42;m";
const std::u16string kLabel = u"\x1b[;37;m";
const std::u16string kValue = u"\x1b[;45;m";

// Sensor codes of the board's hardware monitor.
constexpr UINT16 kCpuTemperatureSensor = 792;
constexpr UINT16 kBoardTemperatureSensor = 798;
constexpr UINT16 kCoreVoltageSensor = 817;
constexpr UINT16 k3V3Sensor = 818;
constexpr UINT16 k5VSensor = 819;
constexpr UINT16 k12VSensor = 820;
constexpr UINT16 kCpuFanSensor = 799;
constexpr UINT16 kCpuOptionalFanSensor = 804;
constexpr UINT16 kChassisFan3Sensor = 802;
constexpr UINT16 kWaterPumpSensor = 803;
constexpr UINT16 kFlowSensor = 815;
constexpr UINT16 kHampFanSensor = 2244;

// Gives these tests their own suite name and adds nothing to the fixture, which supplies Text,
// State and the Install helpers.
class SystemInfo : public BoardInfoTest {};

// The base clock counts ten-thousandths of a MHz and the ratio hundredths. A nonzero remainder
// keeps its leading zeros: 1000500 is 100 remainder 500, shown as 100.0500, and 3605 is 36
// remainder 5, shown as 36.05. A zero remainder shrinks to a single 0.
TEST_F(SystemInfo, ClocksAndRatiosShowTheirFractionPaddedOrAsPointZero) {
  struct Case {
    const char *Name;
    UINT32 BaseClock;
    UINT32 Ratio;
    const char16_t *BaseClockText;
    const char16_t *RatioText;
  };
  const Case cases[] = {
      {"whole", 1000000, 3600, u"100.0 MHz", u"36.0 x"},
      {"plain fraction", 1012500, 3625, u"101.2500 MHz", u"36.25 x"},
      {"fraction with leading zeros", 1000500, 3605, u"100.0500 MHz", u"36.05 x"},
  };
  // Only the setup interface goes in here, because every round of the loop supplies its own
  // processor data.
  InstallSetupInterface();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    InstallCpuData(c.BaseClock, c.Ratio, 0, 0);
    EXPECT_EQ(Text(SystemInfoItem::BaseClock), c.BaseClockText);
    EXPECT_EQ(Text(SystemInfoItem::CoreRatio), c.RatioText);
    // The data must be gone before the next round installs its own. The uninstall matches on
    // handle, GUID and interface pointer, so it has to name the same cpuData_ that was installed;
    // a failure ends the test rather than letting later rounds read old numbers.
    ASSERT_EQ(BS()->UninstallProtocolInterface(Machine().HandlesWith(gCpuInfoDataProtocolGuid).at(0),
                                               &gCpuInfoDataProtocolGuid, &cpuData_),
              EFI_SUCCESS);
  }
}

// Voltages are in millivolts and their limits still count as in range: 1700 is plain and 1701
// highlighted, 2970 is plain and 2969 highlighted. Temperatures differ, since the limit itself is
// already highlighted: 749 shows a plain 74 and 750 a highlighted 75.
TEST_F(SystemInfo, VoltagesAndTemperaturesAreHighlightedOutsideTheirRange) {
  struct Case {
    SystemInfoItem Item;
    UINT16 Sensor;  // 0: the memory voltage readout
    INT32 Reading;
    std::u16string Text;
  };
  const Case cases[] = {
      {SystemInfoItem::CoreVoltage, kCoreVoltageSensor, 1350, u"1.350 V"},
      {SystemInfoItem::CoreVoltage, kCoreVoltageSensor, 1700, u"1.700 V"},
      {SystemInfoItem::CoreVoltage, kCoreVoltageSensor, 1701, kHighlight + u"1.701 V"},
      {SystemInfoItem::MemoryVoltage, 0, 1200, u"1.200 V"},
      {SystemInfoItem::MemoryVoltage, 0, 2001, kHighlight + u"2.001 V"},
      {SystemInfoItem::Rail3V3, k3V3Sensor, 2970, u"2.970 V"},
      {SystemInfoItem::Rail3V3, k3V3Sensor, 2969, kHighlight + u"2.969 V"},
      {SystemInfoItem::Rail3V3, k3V3Sensor, 3631, kHighlight + u"3.631 V"},
      {SystemInfoItem::Rail5V, k5VSensor, 5040, u"5.040 V"},
      {SystemInfoItem::Rail5V, k5VSensor, 4499, kHighlight + u"4.499 V"},
      {SystemInfoItem::Rail12V, k12VSensor, 13200, u"13.200 V"},
      {SystemInfoItem::Rail12V, k12VSensor, 13201, kHighlight + u"13.201 V"},
      // Tenths of a degree, cut toward zero.
      {SystemInfoItem::CpuTemperature, kCpuTemperatureSensor, 749, u"74\u00B0C"},
      {SystemInfoItem::CpuTemperature, kCpuTemperatureSensor, 750, kHighlight + u"75\u00B0C"},
      {SystemInfoItem::CpuTemperature, kCpuTemperatureSensor, -55, u"-5\u00B0C"},
      {SystemInfoItem::BoardTemperature, kBoardTemperatureSensor, 599, u"59\u00B0C"},
      {SystemInfoItem::BoardTemperature, kBoardTemperatureSensor, 600, kHighlight + u"60\u00B0C"},
  };
  InstallAll();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Reading);
    // The reading goes to all three sources, and the item under test picks its own. Assigning
    // whole tables also drops the sensor of the round before, so a wrong sensor code cannot find a
    // leftover value.
    State().Voltages = {{c.Sensor, c.Reading}};
    State().Temperatures = {{c.Sensor, c.Reading}};
    State().MemoryVoltage = static_cast<UINT64>(c.Reading);
    EXPECT_EQ(Text(c.Item), c.Text);
  }
}

// Only the processor name is set here; the other expected texts rest on the fixture's default
// tables and change with them.
TEST_F(SystemInfo, ProcessorAndMemoryTextsComeFromTheirProtocols) {
  InstallAll();
  State().ProcessorName = "Example 8-Core Processor";
  EXPECT_EQ(Text(SystemInfoItem::BiosVersion), u"STORMGATE IV ARCH BIOS Ver. 6001");
  EXPECT_EQ(Text(SystemInfoItem::ProcessorName), u"Example 8-Core Processor");
  EXPECT_EQ(Text(SystemInfoItem::MemorySummary), u"16384 MB (DDR4 1600MHz)");
  EXPECT_EQ(Text(SystemInfoItem::MemoryFrequency), u"1600 MHz");
  EXPECT_EQ(Text(SystemInfoItem::MemoryCapacity), u"16384 MB");
  // Zero stays plain here, while a 12 V rail reading zero is highlighted, so this item has no
  // lower limit that zero would break.
  EXPECT_EQ(Text(SystemInfoItem::ChannelVoltage), u"0.000 V");
}

// The frequency multiplies the base clock by the ratio last read, so it
// is not known before the ratio was read once.
TEST_F(SystemInfo, FrequencyFollowsTheLastRatioRead) {
  InstallAll();
  // The odd starting value tells an untouched output from one that was written, as the call gives
  // no value back before a ratio is known.
  UINT64 value = 1234;
  GetHardwareMonitorValue(static_cast<UINT32>(MonitorItem::CpuFrequency), &value);
  EXPECT_EQ(value, 1234u);
  GetHardwareMonitorValue(static_cast<UINT32>(MonitorItem::CoreRatio), &value);
  EXPECT_EQ(value, 3600u);
  // The ratio of 3600 hundredths read just above is remembered between calls: 36 times the 100 MHz
  // base clock gives 3600 MHz. Without that read there would be nothing to multiply.
  EXPECT_EQ(Text(SystemInfoItem::CpuFrequency), u"3600 MHz");
}

// A standing fan reads N/A even though 0 lies below any limit, so zero is decided before the limit
// is compared. The limit itself counts as too slow: with 600 RPM, 600 is highlighted and 601 is
// plain.
TEST_F(SystemInfo, FansShowTheirSpeedHighlightedAtOrBelowTheirLowerLimit) {
  struct Case {
    SystemInfoItem Item;
    UINT16 Sensor;
    INT32 Reading;
    std::u16string Text;
  };
  // The processor fan's lower limit is byte 8 of the fan settings, the
  // fourth chassis fan's byte 80; 5 means (5 + 1) x 100 RPM.
  const Case cases[] = {
      {SystemInfoItem::CpuFan, kCpuFanSensor, 0, kLabel + u"N/A"},
      {SystemInfoItem::CpuFan, kCpuFanSensor, 600, kHighlight + u"600 RPM"},
      {SystemInfoItem::CpuFan, kCpuFanSensor, 601, u"601 RPM"},
      {static_cast<SystemInfoItem>(21), kCpuOptionalFanSensor, 550, kHighlight + u"550 RPM"},
      {static_cast<SystemInfoItem>(19), kChassisFan3Sensor, 1000, kHighlight + u"1000 RPM"},
      {static_cast<SystemInfoItem>(19), kChassisFan3Sensor, 1001, u"1001 RPM"},
      // Without a limit any turning fan is plain.
      {static_cast<SystemInfoItem>(20), kWaterPumpSensor, 1, u"1 RPM"},
      {SystemInfoItem::WaterFlow, kFlowSensor, 1000, u"24 L/M"},
      {SystemInfoItem::LastFan, kHampFanSensor, 1200, u"1200 RPM"},
  };
  InstallAll();
  State().FanSettings[8] = 5;
  // A setting of 9 means (9 + 1) x 100 = 1000 RPM, which puts the two chassis fan cases on either
  // side of the limit.
  State().FanSettings[80] = 9;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Sensor);
    State().FanSpeeds = {{c.Sensor, c.Reading}};
    UINT64 value = 99;
    EXPECT_EQ(Text(c.Item, &value), c.Text);
    // The numeric output is the raw sensor reading, not the number in the text: the flow sensor
    // shows 24 L/M but still returns 1000.
    EXPECT_EQ(value, static_cast<UINT64>(c.Reading));
  }
}

TEST_F(SystemInfo, MissingSetupVariablesOrAnUnknownItemLeaveTheCallersText) {
  InstallAll();
  // The text has to come from the pool, because a successful lookup frees what the caller passed
  // in; a literal or a local array could not be used here.
  CHAR16 *text = static_cast<CHAR16 *>(AllocateZeroPool(4 * sizeof(CHAR16)));
  CHAR16 *const original = text;
  // Numbers below and above the known items still return success, so only the unchanged pointer
  // shows the caller that no text was made.
  for (INT32 item : {-1, 35, 1000}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(GetSystemInfoString(static_cast<SystemInfoItem>(item), &text, nullptr), EFI_SUCCESS);
    EXPECT_EQ(text, original);
  }
  // The capacity text shows nothing about fans, yet it is not made without the fan settings: both
  // variables are needed whatever the item.
  State().HasFanSettings = false;
  EXPECT_EQ(GetSystemInfoString(SystemInfoItem::MemoryCapacity, &text, nullptr), EFI_SUCCESS);
  EXPECT_EQ(text, original);
  // Put back so that the next call lacks the setup variable alone.
  State().HasFanSettings = true;
  State().HasSetup = false;
  EXPECT_EQ(GetSystemInfoString(SystemInfoItem::MemoryCapacity, &text, nullptr), EFI_SUCCESS);
  EXPECT_EQ(text, original);
  // A known item replaces the old text, which is freed (the pool check at
  // the end of the test would report a leak otherwise).
  State().HasSetup = true;
  EXPECT_EQ(GetSystemInfoString(SystemInfoItem::MemoryCapacity, &text, nullptr), EFI_SUCCESS);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"16384 MB");
  FreePool(text);
  EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
}

TEST_F(SystemInfo, MissingProtocolsGiveZeroesABlankNameAndNoSlotModule) {
  InstallSetupInterface();
  for (UINT32 item = 0; item <= 40; ++item) {
    SCOPED_TRACE(item);
    // A nonzero start separates a zero that was written from a value left alone. The frequency is
    // the one item that keeps 77, since no usable ratio was ever read.
    UINT64 value = 77;
    EXPECT_EQ(GetHardwareMonitorValue(item, &value), EFI_SUCCESS);
    EXPECT_EQ(value, item == static_cast<UINT32>(MonitorItem::CpuFrequency) ? 77u : 0u);
  }
  // The fallback name is one space, not an empty string.
  EXPECT_EQ(Text(SystemInfoItem::ProcessorName), u" ");
  EXPECT_EQ(Text(SystemInfoItem::CpuFan), kLabel + u"N/A");
  // A missing voltage reads as 0, which is under the rail's lower limit and so highlighted,
  // whereas a missing fan speed of 0 becomes N/A.
  EXPECT_EQ(Text(SystemInfoItem::Rail12V), kHighlight + u"0.000 V");
  // The pointer must start null, because a line is built only when the caller holds none. Slots 0
  // to 3 are labelled A1, A2, B1 and B2.
  CHAR16 *line = nullptr;
  GetDimmInfoString(2, &line);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(std::u16string(line), kLabel + u"DIMM_B1: " + kValue + u"N/A");
  FreePool(line);
}

TEST_F(SystemInfo, SlotLinesNameTheModuleAndAreMadeOnlyWhenNoneIsHeld) {
  InstallAll();
  MEMORY_MODULE_RECORD module = {};
  const std::u16string name = u"Example DDR4";
  // The copy writes no terminator; the zeroed record provides it.
  name.copy(module.Name, name.size());
  module.SizeMb = 8192;
  module.SpeedMhz = 3200;
  State().Modules[1] = module;
  CHAR16 *line = nullptr;
  GetDimmInfoString(1, &line);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(std::u16string(line), kLabel + u"DIMM_A2: " + kValue + u"Example DDR4 8192MB 3200MHz");
  CHAR16 *const held = line;
  // Asking for another slot while a line is held changes neither pointer nor text. To show a
  // different slot, a caller has to free the line and set the pointer to null first.
  GetDimmInfoString(0, &line);
  EXPECT_EQ(line, held);
  EXPECT_EQ(std::u16string(line), kLabel + u"DIMM_A2: " + kValue + u"Example DDR4 8192MB 3200MHz");
  FreePool(line);
}

// Names come from other drivers: a long one is cut at the end of the
// 81-character text, and a module name that fills its field without a
// terminator is read no further than the field.
TEST_F(SystemInfo, NamesFromOtherDriversAreCutToTheText) {
  InstallAll();
  State().ProcessorName = std::string(200, 'P');
  const std::u16string name = Text(SystemInfoItem::ProcessorName);
  EXPECT_EQ(name, std::u16string(kSystemInfoTextChars - 1, u'P'));

  MEMORY_MODULE_RECORD module = {};
  // Every character of the field is filled, so nothing but the field's size can stop the reader.
  for (CHAR16 &c : module.Name) c = u'M';
  module.SizeMb = 4096;
  module.SpeedMhz = 2666;
  State().Modules[3] = module;
  CHAR16 *line = nullptr;
  GetDimmInfoString(3, &line);
  ASSERT_NE(line, nullptr);
  const std::u16string prefix = kLabel + u"DIMM_B2: " + kValue;
  const std::u16string text(line);
  EXPECT_EQ(text.size(), kSystemInfoTextChars - 1);
  // The prefix takes 7 + 9 + 7 = 23 characters and the name field 52, which makes 75. Five of the
  // 80 remain, so the line ends in " 4096" and loses the unit and the speed.
  EXPECT_EQ(text, (prefix + std::u16string(52, u'M') + u" 4096MB 2666MHz").substr(0, kSystemInfoTextChars - 1));
  FreePool(line);
}

}  // namespace

// The texts over the reference board's own protocols: units agree end to
// end, so no reading of a board at rest is shown as out of range.
EFI_STATUS EFIAPI HardwareMonitorEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
// Both entry points are declared outside the unnamed namespace; inside it they would have internal
// linkage and not refer to the drivers' own functions.
EFI_STATUS EFIAPI ProcessorInfoEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);

namespace {

TEST_F(SystemInfo, TheReferenceBoardsReadingsShowInRange) {
  // The fixture's table-driven protocols stay out, so that the readings come from the two drivers
  // started next.
  InstallSetupInterface();
  ASSERT_EQ(HardwareMonitorEntry(nullptr, ST()), EFI_SUCCESS);
  ASSERT_EQ(ProcessorInfoEntry(nullptr, ST()), EFI_SUCCESS);
  for (int second = 0; second < 30; ++second) {
    Machine().AdvanceTime(10000000);
    UINT64 ratio = 0;
    // Read before the items, because the frequency text depends on the last ratio read.
    GetHardwareMonitorValue(static_cast<UINT32>(MonitorItem::CoreRatio), &ratio);
    for (INT32 item = 0; item <= static_cast<INT32>(SystemInfoItem::LastFan); ++item) {
      SCOPED_TRACE(item);
      const std::u16string text = Text(static_cast<SystemInfoItem>(item));
      EXPECT_FALSE(text.empty());
      // The search covers the whole text, not just its start. Narrowing the characters serves only
      // the failure message.
      EXPECT_EQ(text.find(kHighlight), std::u16string::npos) << std::string(text.begin(), text.end());
    }
    // 34 to 38 times a clock within 0.05 MHz of 100 MHz.
    const std::u16string frequency = Text(SystemInfoItem::CpuFrequency);
    // The conversion stops at the space before the unit. The lowest product is 34 x 99.95 = 3398.3
    // and the highest 38 x 100.05 = 3801.9, which gives the two bounds.
    const int mhz = std::stoi(std::string(frequency.begin(), frequency.end()));
    EXPECT_GE(mhz, 3398);
    EXPECT_LE(mhz, 3802);
    EXPECT_EQ(frequency.substr(frequency.size() - 4), u" MHz");
  }
  EXPECT_EQ(Text(SystemInfoItem::MemorySummary), u"16384 MB (DDR4 1600MHz)");
  CHAR16 *line = nullptr;
  GetDimmInfoString(0, &line);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(std::u16string(line), kLabel + u"DIMM_A1: " + kValue + u"DDR4 UDIMM 8192MB 3200MHz");
  FreePool(line);
}

}  // namespace
