// Names of legacy boot devices: the port text of every messaging node kind
// (the last one on the path deciding), an ATAPI port named as a SATA port
// when the drive's identify data says it is one, the HDD information
// record a BBS index maps to, and the option ROM's own description first.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/boot/legacy_device_name.h"
#include "tests/engine_boot/boot_machine.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;
using Bytes = std::vector<UINT8>;

Bytes Node(UINT8 type, UINT8 subType, Bytes body) {
  Bytes node = {type, subType, static_cast<UINT8>(body.size() + 4), 0};
  node.insert(node.end(), body.begin(), body.end());
  return node;
}
Bytes Messaging(UINT8 subType, Bytes body) { return Node(0x03, subType, std::move(body)); }

template <typename T>
void Put(Bytes &out, T value) {
  const auto *bytes = reinterpret_cast<const UINT8 *>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}
template <typename... T>
Bytes Fields(T... values) {
  Bytes out;
  (Put(out, values), ...);
  return out;
}

Bytes Path(std::initializer_list<Bytes> nodes) {
  Bytes path;
  for (const Bytes &node : nodes) path.insert(path.end(), node.begin(), node.end());
  for (UINT8 b : {0x7F, 0xFF, 4, 0}) path.push_back(b);
  return path;
}

const Bytes kPciRoot = Node(0x02, 0x01, Fields(UINT32{0x0A0341D0}, UINT32{0}));
const Bytes kPci = Node(0x01, 0x01, {0, 0x1F});

std::string Narrow(const CHAR16 *text) {
  std::string out;
  for (; *text != 0; ++text) out += static_cast<char>(*text);
  return out;
}

std::string PortOf(const Bytes &path, std::span<const UINT16> identify = {}) {
  CHAR16 port[128] = {};
  LegacyPortText(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(path.data()), identify, port, 128);
  return Narrow(port);
}

TEST(LegacyNames, EachMessagingNodeKindGivesItsPortText) {
  EXPECT_EQ(
      InFreshProcess([] {
        Problems problems;
        BootBoard board;
        board.Start();
        std::vector<UINT16> sata(256, 0);
        sata[76] = 0x0006;  // Serial ATA, 1.5 and 3 Gb/s
        std::vector<UINT16> parallel(256, 0);
        parallel[76] = 0xFFFF;
        const std::string mac = "Mac: 525400123456" + std::string(52, '0');
        struct Case {
          const char *Name;
          Bytes Path;
          std::span<const UINT16> Identify;
          std::string Port;
        };
        const Case cases[] = {
            {"ATAPI", Path({kPciRoot, kPci, Messaging(0x01, {1, 1, 0, 0})}), {}, "Secondary Slave"},
            {"ATAPI of a SATA drive", Path({Messaging(0x01, {1, 0, 0, 0})}), sata, "SATA 2"},
            {"ATAPI, word 76 unused", Path({Messaging(0x01, {0, 0, 0, 0})}), parallel, "Primary Master"},
            {"SCSI", Path({Messaging(0x02, Fields(UINT16{3}, UINT16{1}))}), {}, "SCSI 3 LUN 1"},
            {"Fibre Channel",
             Path({Messaging(0x03, Fields(UINT32{0}, UINT64{4386}, UINT64{5}))}),
             {},
             "Fibre Channel 4386 LUN 5"},
            {"1394", Path({Messaging(0x04, Fields(UINT32{0}, UINT64{1}))}), {}, "1394 Device"},
            {"USB", Path({Messaging(0x05, {4, 0})}), {}, "USB 4"},
            {"I2O", Path({Messaging(0x06, Fields(UINT32{0x2A}))}), {}, "I20 (Tid: 2a)"},
            {"InfiniBand",
             Path({Messaging(0x09, Fields(UINT32{0}, UINT64{0}, UINT64{0}, UINT64{0}, UINT64{0}, UINT64{77}))}),
             {},
             "InfiniBand Device 77"},
            {"vendor", Path({Messaging(0x0A, Bytes(16, 0x11))}), {}, "Vendor Specific Device"},
            {"MAC",
             Path({Messaging(0x0B,
                             [] {
                               Bytes body = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
                               body.resize(33, 0);
                               return body;
                             }())}),
             {},
             mac},
            {"IPv4",
             Path({Messaging(0x0C, Fields(UINT32{0}, UINT32{0}, UINT16{68}, UINT16{67}, UINT16{17}, UINT8{0}))}),
             {},
             "Network IPv4 Device 68"},
            {"UART",
             Path({Messaging(0x0E, Fields(UINT32{0}, UINT64{115200}, UINT8{8}, UINT8{0}, UINT8{1}))}),
             {},
             "UART Device (Baud Rate: 115200)"},
            {"USB mass storage class",
             Path({Messaging(0x0F, Fields(UINT16{0x46D}, UINT16{1}, UINT8{8}, UINT8{6}, UINT8{0x50}))}),
             {},
             "USB 8h - Mass Storage Device"},
            {"USB physical class",
             Path({Messaging(0x0F, Fields(UINT16{0xFFFF}, UINT16{0xFFFF}, UINT8{5}, UINT8{0}, UINT8{0}))}),
             {},
             "USB 5h - Physical Device"},
            {"USB other class",
             Path({Messaging(0x0F, Fields(UINT16{1}, UINT16{2}, UINT8{0xE0}, UINT8{1}, UINT8{1}))}),
             {},
             "USB e0h - Class Device"},
            {"logical unit", Path({Messaging(0x05, {1, 0}), Messaging(0x11, {2})}), {}, "USB Logical Device 2"},
            {"SATA", Path({Messaging(0x12, Fields(UINT16{1}, UINT16{0xFFFF}, UINT16{0}))}), {}, "USB SATA Device 1"},
            {"iSCSI",
             Path({Messaging(0x13, Fields(UINT16{0}, UINT16{0}, UINT64{7}, UINT16{1}))}),
             {},
             "USB iSCSI Device 7"},
            {"the last port node decides",
             Path({kPci, Messaging(0x05, {2, 0}), Messaging(0x02, Fields(UINT16{0}, UINT16{0}))}),
             {},
             "SCSI 0 LUN 0"},
            {"a node too short keeps the one before",
             Path({Messaging(0x05, {6, 0}), Messaging(0x02, {1})}),
             {},
             "USB 6"},
            {"no messaging node", Path({kPciRoot, kPci}), {}, "Unknown"},
        };
        for (const Case &c : cases) {
          const std::string got = PortOf(c.Path, c.Identify);
          if (got != c.Port) problems.push_back(std::string(c.Name) + ": " + got);
        }
        return problems;
      }),
      Problems{});
}

TEST(LegacyNames, OddIndicesAreMastersAndEvenOnesSlavesOfChannelIndexMinusOneByTwo) {
  std::vector<HDD_INFO> hdd(2);
  std::memset(hdd.data(), 0, hdd.size() * sizeof(HDD_INFO));
  const std::span<const HDD_INFO> info(hdd);
  EXPECT_EQ(LegacyDriveIdentify(info, 1).data(), hdd[0].IdentifyDrive[0]);
  EXPECT_EQ(LegacyDriveIdentify(info, 2).data(), hdd[0].IdentifyDrive[1]);
  EXPECT_EQ(LegacyDriveIdentify(info, 3).data(), hdd[1].IdentifyDrive[0]);
  EXPECT_EQ(LegacyDriveIdentify(info, 4).size(), kAtaIdentifyWords);
  EXPECT_TRUE(LegacyDriveIdentify(info, 0).empty());
  EXPECT_TRUE(LegacyDriveIdentify(info, 5).empty());
}

TEST(LegacyNames, TheOptionRomsDescriptionComesBeforeThePortAndType) {
  EXPECT_EQ(InFreshProcess([] {
              Problems problems;
              BootBoard board;
              board.Start();
              sim::Machine &m = board.Machine();
              constexpr UINTN kRomArea = 0xC8000;
              m.Hardware().AddMmio(kRomArea, 0x100);
              const char description[] = "Network Boot Agent";
              std::memcpy(m.Hardware().MmioBytes(kRomArea)->data() + 0x20, description, sizeof description);
              BBS_TABLE entry{};
              entry.DeviceType = 0x80;
              entry.DescStringSegment = kRomArea >> 4;
              entry.DescStringOffset = 0x20;
              CHAR16 name[51] = {};
              LegacyDeviceName(entry, 1, {}, name, 51);
              if (Narrow(name) != description) problems.push_back("with a description: " + Narrow(name));
              entry.DescStringSegment = 0;
              entry.DescStringOffset = 0;
              LegacyDeviceName(entry, 1, {}, name, 51);
              if (Narrow(name) != "Unknown BEV") problems.push_back("without one: " + Narrow(name));
              for (const std::string &violation : m.Violations()) problems.push_back(violation);
              return problems;
            }),
            Problems{});
}

}  // namespace
