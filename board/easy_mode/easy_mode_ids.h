// The easy mode's rows (own ids, which children name as parents), their
// layout groups, and its pictures in the board's image package.
#pragma once

#include "platform/uefi/types.h"

namespace easy_row {
inline constexpr UINT32 kRoot = 45056;
inline constexpr UINT32 kTopBar = 45057;
inline constexpr UINT32 kCalendar = 45066;
inline constexpr UINT32 kLanguage = 45074;
inline constexpr UINT32 kWizard = 45077;
inline constexpr UINT32 kInformation = 45080;
inline constexpr UINT32 kTemperature = 45087;
inline constexpr UINT32 kDram = 45097;
inline constexpr UINT32 kSata = 45103;
inline constexpr UINT32 kFans = 45131;
inline constexpr UINT32 kFanList = 45134;
inline constexpr UINT32 kFanPage = 45142;
inline constexpr UINT32 kPerformance = 45146;
inline constexpr UINT32 kBoot = 45166;
inline constexpr UINT32 kBootList = 45170;
inline constexpr UINT32 kBottomBar = 45174;
}  // namespace easy_row

// Layout groups, also the keys that find a node.
enum class EasyNode : INT32 {
  Root = 47104,
  TopBar = 47105,
  TopDivider = 47106,
  Calendar = 47114,
  Language = 47122,
  Wizard = 47125,
  FanPage = 47186,
  Information = 47128,
  InformationTitle = 47130,
  Firmware = 47131,
  Processor = 47132,
  Speed = 47133,
  Memory = 47134,
  Temperature = 47135,
  TemperatureTitle = 47136,
  TemperatureGraph = 47137,
  TemperatureValue = 47138,
  VoltageLabel = 47140,
  VoltageValue = 47142,
  BoardTemperatureLabel = 47143,
  BoardTemperatureValue = 47144,
  Dram = 47145,
  DramTitle = 47146,
  DimmFirst = 47148,  // four lines
  Sata = 47160,
  SataTitle = 47161,
  PortFirst = 47165,  // nine lines
  Fans = 47175,
  FansTitle = 47176,
  FanList = 47178,
  FanRow = 47179,
  FanIcon = 47180,
  FanLabel = 47181,
  FanValue = 47182,
  CpuFanTitle = 47184,
  CpuFanChart = 47185,
  Performance = 47190,
  PerformanceTitle = 47191,
  PerformanceHelp = 47192,
  ModePicture = 47193,
  // The scale under the picture, from the thriftiest mode to the fastest.
  ScaleEnergySaving = 47194,
  ScaleQuiet = 47195,
  ScalePerformance = 47196,
  ModeBadge = 47197,
  ModeName = 47207,
  ModePrevious = 47208,
  ModeNext = 47209,
  Boot = 47210,
  BootTitle = 47211,
  BootHelp = 47212,
  SwitchAll = 47213,
  BootList = 47214,
  BootEntry = 47226,  // + the entry's kind
  BottomBar = 47236,
  BootMenu = 47217,
  Default = 47237,
  SaveExit = 47238,
  Advanced = 47239,
  Faq = 47240,
};

namespace easy_image {
inline constexpr UINT16 kFanTurning = 2631;
inline constexpr UINT16 kFanStopped = 1837;
inline constexpr UINT16 kPump = 2585;
inline constexpr UINT16 kModePictureFirst = 1800;
inline constexpr UINT16 kModeBadgeFirst = 1796;
inline constexpr UINT16 kPrevious = 2629;
inline constexpr UINT16 kNext = 2630;
// Boot entries by the kind ClassifyBootOption gives (1, 2, 3, 5).
inline constexpr UINT16 kFloppy = 2625;
inline constexpr UINT16 kDisk = 2626;
inline constexpr UINT16 kOptical = 2627;
inline constexpr UINT16 kUsb = 2628;
}  // namespace easy_image
