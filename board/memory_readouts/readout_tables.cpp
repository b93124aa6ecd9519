#include "board/memory_readouts/readout_tables.h"

#include <array>

#include "platform/uefi/protocols/voltage_readouts.h"

namespace memory_readouts {
namespace {

constexpr BitField Bits(UINT8 high, UINT8 low) { return {low, high}; }

constexpr Kind1TimingRow Timing(UINT16 prompt, UINT16 reg, BitField field) { return {prompt, reg, field}; }

constexpr std::array kKind1Timings = {
    Timing(1046, 0x200, Bits(4, 0)),
    Timing(1048, 0x200, Bits(12, 8)),
    Timing(1050, 0x200, Bits(20, 16)),
    Timing(1052, 0x200, Bits(29, 24)),
    Kind1TimingRow{1092, 0x094, Bits(20, 20), {}, false, 1},
    Timing(1054, 0x204, Bits(6, 0)),
    Timing(1131, 0x204, Bits(27, 24)),
    Timing(1133, 0x204, Bits(11, 8)),
    Timing(1139, 0x204, Bits(15, 12)),
    Timing(1056, 0x20C, Bits(11, 8)),
    Timing(1141, 0x20C, Bits(15, 12)),
    Timing(1129, 0x20C, Bits(4, 0)),
    Timing(1135, 0x22C, Bits(4, 0)),
    Timing(1137, 0x204, Bits(21, 16)),
    Kind1TimingRow{1058, 0x2A0, Bits(10, 0), Bits(26, 16), true, 0},
    Timing(1181, 0x218, Bits(31, 30)),
    Timing(1183, 0x218, Bits(27, 24)),
    Timing(1185, 0x218, Bits(19, 16)),
    Timing(1187, 0x218, Bits(11, 8)),
    Timing(1189, 0x218, Bits(3, 0)),
    Timing(1191, 0x21C, Bits(31, 28)),
    Timing(1193, 0x21C, Bits(27, 24)),
    Timing(1195, 0x21C, Bits(20, 16)),
    Timing(1197, 0x21C, Bits(12, 8)),
};

constexpr std::array kKind1Terminations = {
    TerminationRow{1094, 0x3041, Bits(5, 0), TerminationScale::Data},
    TerminationRow{1095, 0x209041, Bits(5, 0), TerminationScale::Data},
    TerminationRow{1096, 0x4041, Bits(5, 0), TerminationScale::Data},
    TerminationRow{1097, 0x102041, Bits(5, 0), TerminationScale::Data},
    TerminationRow{1098, 0x10041, Bits(6, 0), TerminationScale::Address},
    TerminationRow{1099, 0x18041, Bits(6, 0), TerminationScale::Address},
    TerminationRow{1100, 0x1B04D, Bits(3, 0), TerminationScale::Address},
};

constexpr std::array kSmnTimings = {
    SmnTimingRow{1046, 0x204, Bits(5, 0)},   SmnTimingRow{1050, 0x208, Bits(21, 16)},
    SmnTimingRow{1052, 0x204, Bits(14, 8)},  SmnTimingRow{1230, 0x204, Bits(21, 16)},
    SmnTimingRow{1232, 0x204, Bits(29, 24)}, SmnTimingRow{1139, 0x20C, Bits(12, 8)},
    SmnTimingRow{1133, 0x20C, Bits(4, 0)},   SmnTimingRow{1236, 0x208, Bits(7, 0)},
    SmnTimingRow{1238, 0x20C, Bits(4, 0)},   SmnTimingRow{1240, 0x20C, Bits(12, 8)},
    SmnTimingRow{1242, 0x210, Bits(6, 0)},   SmnTimingRow{1244, 0x214, Bits(12, 8)},
    SmnTimingRow{1246, 0x214, Bits(22, 16)}, SmnTimingRow{1248, 0x218, Bits(6, 0)},
    SmnTimingRow{1250, 0x21C, Bits(31, 20)}, SmnTimingRow{1252, 0x220, Bits(27, 24)},
    SmnTimingRow{1254, 0x224, Bits(27, 24)}, SmnTimingRow{1256, 0x260, Bits(10, 0)},
    SmnTimingRow{1258, 0x260, Bits(21, 11)}, SmnTimingRow{1260, 0x260, Bits(31, 22)},
    SmnTimingRow{1262, 0x214, Bits(5, 0)},   SmnTimingRow{1264, 0x20C, Bits(28, 24)},
    SmnTimingRow{1266, 0x228, Bits(12, 8)},  SmnTimingRow{1268, 0x228, Bits(3, 0)},
    SmnTimingRow{1270, 0x224, Bits(19, 16)}, SmnTimingRow{1272, 0x224, Bits(11, 8)},
    SmnTimingRow{1274, 0x224, Bits(3, 0)},   SmnTimingRow{1276, 0x220, Bits(19, 16)},
    SmnTimingRow{1278, 0x220, Bits(11, 8)},  SmnTimingRow{1280, 0x220, Bits(3, 0)},
    SmnTimingRow{1282, 0x254, Bits(28, 24)},
};

constexpr std::array kVoltages = {
    VoltageRow{860, &gCoreVoltageReadoutProtocolGuid},
    VoltageRow{872, &gSocVoltageReadoutProtocolGuid},
    VoltageRow{1010, &gMemoryVoltageReadoutProtocolGuid},
    VoltageRow{880, &gChipsetVoltageReadoutProtocolGuid},
    VoltageRow{904, &gMemoryTerminationVoltageReadoutProtocolGuid},
    VoltageRow{910, &gStandbyVoltageReadoutProtocolGuid},
};

struct Ohms {
  UINT8 Field = 0;
  const CHAR16 *Text = nullptr;
};

constexpr std::array kDataOhms = {
    Ohms{0, u"    0"},  Ohms{1, u"  120"},  Ohms{3, u"   60"},  Ohms{7, u"   40"},
    Ohms{15, u"   30"}, Ohms{31, u"   24"}, Ohms{63, u"   20"},
};

constexpr std::array kAddressOhms = {
    Ohms{0, u"    0"},   Ohms{1, u"  480"},   Ohms{4, u"  240"},   Ohms{5, u"  160"},   Ohms{12, u"  120"},
    Ohms{13, u"   96"},  Ohms{15, u"   80"},  Ohms{21, u"   68"},  Ohms{48, u"   60"},  Ohms{49, u" 53.3"},
    Ohms{52, u"   48"},  Ohms{53, u" 43.6"},  Ohms{112, u"   40"}, Ohms{113, u" 36.9"}, Ohms{116, u" 34.3"},
    Ohms{117, u"   32"}, Ohms{124, u"   30"}, Ohms{125, u" 28.2"}, Ohms{127, u" 26.7"},
};

constexpr const CHAR16 *kUnknownOhms = u"    0";

}  // namespace

std::span<const Kind1TimingRow> Kind1Timings() { return kKind1Timings; }
std::span<const TerminationRow> Kind1Terminations() { return kKind1Terminations; }
std::span<const SmnTimingRow> SmnTimings() { return kSmnTimings; }
std::span<const VoltageRow> VoltageReadouts() { return kVoltages; }

const CHAR16 *TerminationText(TerminationScale scale, UINT32 value) {
  const std::span<const Ohms> map =
      scale == TerminationScale::Data ? std::span<const Ohms>(kDataOhms) : std::span<const Ohms>(kAddressOhms);
  for (const Ohms &row : map)
    if (row.Field == value) return row.Text;
  return kUnknownOhms;
}

}  // namespace memory_readouts
