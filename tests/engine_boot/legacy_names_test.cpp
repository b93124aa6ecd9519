// Names of legacy boot devices: the port text of every messaging node kind
// (the last one on the path deciding), an ATAPI port named as a SATA port
// when the drive's identify data says it is one, the HDD information
// record a BBS index maps to, and the option ROM's own description first.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/boot/legacy_device_name.h"
#include "platform/uefi/protocols/board_policy.h"
#include "platform/uefi/protocols/storage.h"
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

// Where identify data lies; the records are packed, so their words are
// compared by address and never bound to a reference.
const void *Address(const UINT16 *words) { return words; }

TEST(LegacyNames, OddIndicesAreMastersAndEvenOnesSlavesOfChannelIndexMinusOneByTwo) {
  std::vector<HDD_INFO> hdd(2);
  std::memset(hdd.data(), 0, hdd.size() * sizeof(HDD_INFO));
  const std::span<const HDD_INFO> info(hdd);
  EXPECT_EQ(Address(LegacyDriveIdentify(info, 1).data()), Address(hdd[0].IdentifyDrive[0]));
  EXPECT_EQ(Address(LegacyDriveIdentify(info, 2).data()), Address(hdd[0].IdentifyDrive[1]));
  EXPECT_EQ(Address(LegacyDriveIdentify(info, 3).data()), Address(hdd[1].IdentifyDrive[0]));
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

// The board's processor kind, as its controller reports it.
UINT8 gProcessorKind = 0;
EFI_STATUS EFIAPI ReadBoardRegister(BOARD_REGISTER_PROTOCOL *, UINT16 reg, UINT8 *value) {
  if (reg != kBoardRegisterProcessorKind) return EFI_UNSUPPORTED;
  *value = gProcessorKind;
  return EFI_SUCCESS;
}

// A disk or partition with Block I/O on a handle of its own.
struct Disk {
  EFI_BLOCK_IO_MEDIA Media{};
  EFI_BLOCK_IO_PROTOCOL BlockIo{};
  Bytes DevicePath;
  EFI_HANDLE Handle = nullptr;
};

Bytes Pci(UINT8 device, UINT8 function) { return Node(0x01, 0x01, {function, device}); }
Bytes Sata(UINT16 port) { return Messaging(0x12, Fields(port, UINT16{0xFFFF}, UINT16{0})); }
Bytes LegacyDrive(UINT8 bus, UINT8 device, UINT8 function, UINT8 drive) {
  return Node(0x05, 0x09, {bus, device, function, drive});
}

TEST(LegacyNames, DrivesInM2SlotsAreMarkedSizesFollowAndAHandlelessDiskIsFoundByItsDriveNode) {
  EXPECT_EQ(
      InFreshProcess([] {
        Problems problems;
        BootBoard board;
        board.Start();
        sim::Machine &m = board.Machine();
        static BOARD_REGISTER_PROTOCOL registers{nullptr, ReadBoardRegister};
        EFI_HANDLE registerHandle = nullptr;
        m.BootServices()->InstallProtocolInterface(&registerHandle, &gBoardRegisterProtocolGuid, EFI_NATIVE_INTERFACE,
                                                   &registers);
        constexpr UINTN kRomArea = 0xC8000;
        m.Hardware().AddMmio(kRomArea, 0x200);

        static std::vector<Disk> disks;
        disks.reserve(8);
        const auto addDisk = [&m](Bytes path, UINT64 blocks, bool partition = false, bool present = true) {
          Disk &disk = disks.emplace_back();
          disk.Media.BlockSize = 512;
          disk.Media.LastBlock = blocks - 1;
          disk.Media.MediaPresent = present;
          disk.Media.LogicalPartition = partition;
          disk.BlockIo.Media = &disk.Media;
          disk.DevicePath = std::move(path);
          m.BootServices()->InstallMultipleProtocolInterfaces(&disk.Handle, &gEfiBlockIoProtocolGuid, &disk.BlockIo,
                                                              &gEfiDevicePathProtocolGuid, disk.DevicePath.data(),
                                                              nullptr);
          return disk.Handle;
        };
        constexpr UINT64 k1000MB = 1000 * 2048;
        // Kind 1's slot, kind 2's first and kind 3's second slot, a plain
        // port, a partition on a disk and a disk without media.
        const EFI_HANDLE slot11 = addDisk(Path({kPciRoot, Pci(0x11, 0), Sata(0)}), k1000MB);
        const EFI_HANDLE slot0101 = addDisk(Path({kPciRoot, Pci(0x01, 1), Sata(0)}), 2 * k1000MB);
        const EFI_HANDLE slot0802 = addDisk(Path({kPciRoot, Pci(0x08, 2), Sata(0)}), 3 * k1000MB);
        addDisk(Path({kPciRoot, Pci(0x1F, 2), Sata(1)}), 4 * k1000MB);
        const EFI_HANDLE partition =
            addDisk(Path({kPciRoot, Pci(0x1F, 2), Sata(1), Node(0x04, 0x01, Bytes(38, 1))}), 2048, true);
        const EFI_HANDLE empty = addDisk(Path({kPciRoot, Pci(0x1F, 2), Sata(2)}), k1000MB, false, false);
        // A disk that the compatibility module knows only by its drive number.
        addDisk(Path({kPciRoot, Pci(0x1F, 1), Messaging(0x01, {0, 1, 0, 0}), LegacyDrive(0, 0x1F, 1, 0x81)}),
                k1000MB / 2);

        constexpr UINT16 kHdd = 2, kCdRom = 3;
        struct Case {
          const char *Name;
          UINT8 Kind;
          EFI_HANDLE Device;
          const char *Description;  // of the option ROM, or NULL
          UINT16 Type;
          UINT8 DriveNumber;
          std::string Expected;
        };
        const Case cases[] = {
            {"kind 1 slot", 1, slot11, nullptr, kHdd, 0, "M.2: USB SATA Device 0 HDD (1000MB) "},
            {"kind 1 slot, the ROM's port text replaced", 1, slot11, "P2: NVMe Drive  ", kHdd, 0,
             "M.2: NVMe Drive (1000MB) "},
            {"kind 1 slot, another kind's port text kept", 1, slot11, "P1: NVMe Drive", kHdd, 0,
             "M.2: P1: NVMe Drive (1000MB) "},
            {"kind 2 slot", 2, slot0101, "P4: Drive", kHdd, 0, "M.2: Drive (2000MB) "},
            {"kind 2 slot on a kind 1 board", 1, slot0101, nullptr, kHdd, 0, "USB SATA Device 0 HDD (2000MB) "},
            {"kind 3 second slot", 3, slot0802, "P2: Drive", kHdd, 0, "M.2: Drive (3000MB) "},
            {"kind 3 slot, unknown kind", 0, slot0802, "P2: Drive", kHdd, 0, "P2: Drive (3000MB) "},
            {"a partition gives its disk's size", 1, partition, nullptr, kHdd, 0, "USB SATA Device 1 HDD (4000MB) "},
            {"no media, no size", 1, empty, nullptr, kHdd, 0, "USB SATA Device 2 HDD"},
            {"no handle: the disk with its drive node", 1, nullptr, nullptr, kHdd, 0x81, "Primary Slave HDD (500MB) "},
            {"no handle, another drive number", 1, nullptr, nullptr, kHdd, 0x80, "Unknown HDD"},
            {"no handle, a CD-ROM is not looked for", 1, nullptr, nullptr, kCdRom, 0x81, "Unknown CD/DVD ROM"},
            {"cut at 50 characters", 1, slot11, "P2: A drive whose name runs on and on and on", kHdd, 0,
             "M.2: A drive whose name runs on and on and on (100"},
        };
        for (const Case &c : cases) {
          gProcessorKind = c.Kind;
          BBS_TABLE entry{};
          entry.DeviceType = c.Type;
          entry.Bus = 0;
          entry.Device = 0x1F;
          entry.Function = 1;
          entry.AssignedDriveNumber = c.DriveNumber;
          const auto handle = reinterpret_cast<UINTN>(c.Device);
          entry.IBV1 = static_cast<UINT32>(handle);
          entry.IBV2 = static_cast<UINT32>(handle >> 32);
          if (c.Description != nullptr) {
            std::memcpy(m.Hardware().MmioBytes(kRomArea)->data(), c.Description, std::strlen(c.Description) + 1);
            entry.DescStringSegment = kRomArea >> 4;
          }
          CHAR16 name[51] = {};
          LegacyDeviceName(entry, 1, {}, name, 51);
          if (Narrow(name) != c.Expected) problems.push_back(std::string(c.Name) + ": " + Narrow(name));
        }
        for (const std::string &violation : m.Violations()) problems.push_back(violation);
        return problems;
      }),
      Problems{});
}

}  // namespace
