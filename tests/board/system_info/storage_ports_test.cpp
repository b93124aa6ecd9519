// The storage connector lines against a simulated board: the processor's
// signature, its own SATA controller and the chipset's behind their
// bridges in configuration space, the controllers' modes, and drives that
// Disk Info reports with the channel, device path and IDENTIFY data a
// storage driver would give.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/system_info/storage_ports.h"
#include "platform/services.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/board_info.h"
#include "platform/uefi/protocols/disk_info.h"
#include "platform/uefi/protocols/pci_root_bridge_io.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr UINT32 kRowA = 0x00660F00;  // own SATA at 0:11.0, chipset behind 0:2.4
constexpr UINT32 kRowB = 0x00800F00;  // own SATA behind 0:8.1, chipset behind 0:1.3
constexpr UINT8 kAhci = 6;
constexpr UINT8 kIde = 1;
constexpr UINT8 kRaid = 4;
constexpr UINT32 kAcceptedChipset = 0x43B01022;

const std::u16string kLabel = u"\x1b[;37;m";
const std::u16string kValue = u"\x1b[;45;m";

std::u16string Line(const std::u16string &label, const std::u16string &drive) {
  return kLabel + label + kValue + drive;
}
std::u16string Sata(int number, const std::u16string &drive = u"N/A") {
  return Line(u"SATA6G_" + std::u16string(1, static_cast<char16_t>(u'0' + number)) + u": ", drive);
}
std::u16string M2(const std::u16string &drive = u"N/A") { return Line(u"M.2: ", drive); }

struct Drive {
  UINT8 Device = 0;  // of the first PCI node of its path
  UINT8 Function = 0;
  UINT32 Channel = 0;
  UINT32 IdeDevice = 0;
  bool AnswersWhichIde = true;
  bool AnswersIdentify = true;
  std::string Model = "Drive";
  UINT64 Sectors = 0;
  bool Addressing48 = true;
  bool Packet = false;
  UINT32 WordsPerSector = 0;  // nonzero: a long logical sector
};

struct DiskInfo {
  EFI_DISK_INFO_PROTOCOL Protocol{};
  Drive Spec;
  std::vector<UINT8> Path;
};

EFI_STATUS EFIAPI WhichIde(EFI_DISK_INFO_PROTOCOL *This, UINT32 *channel, UINT32 *device) {
  const Drive &drive = reinterpret_cast<DiskInfo *>(This)->Spec;
  if (!drive.AnswersWhichIde) return EFI_UNSUPPORTED;
  *channel = drive.Channel;
  *device = drive.IdeDevice;
  return EFI_SUCCESS;
}

void PutWord(UINT8 *data, UINTN word, UINT16 value) {
  data[2 * word] = static_cast<UINT8>(value);
  data[2 * word + 1] = static_cast<UINT8>(value >> 8);
}

EFI_STATUS EFIAPI Identify(EFI_DISK_INFO_PROTOCOL *This, void *buffer, UINT32 *size) {
  const Drive &drive = reinterpret_cast<DiskInfo *>(This)->Spec;
  if (!drive.AnswersIdentify || *size < 512) return EFI_DEVICE_ERROR;
  UINT8 *data = static_cast<UINT8 *>(buffer);
  std::string model = drive.Model;
  model.resize(40, ' ');
  for (UINTN i = 0; i < 20; ++i) PutWord(data, 27 + i, static_cast<UINT16>(model[2 * i] << 8 | model[2 * i + 1]));
  PutWord(data, 0, drive.Packet ? 0x8580 : 0x0040);
  if (drive.Addressing48) {
    PutWord(data, 83, 1u << 10 | 1u << 14);
    for (UINTN i = 0; i < 4; ++i) PutWord(data, 100 + i, static_cast<UINT16>(drive.Sectors >> (16 * i)));
  } else {
    PutWord(data, 60, static_cast<UINT16>(drive.Sectors));
    PutWord(data, 61, static_cast<UINT16>(drive.Sectors >> 16));
  }
  if (drive.WordsPerSector != 0) {
    PutWord(data, 106, 1u << 14 | 1u << 12);
    PutWord(data, 117, static_cast<UINT16>(drive.WordsPerSector));
    PutWord(data, 118, static_cast<UINT16>(drive.WordsPerSector >> 16));
  }
  *size = 512;
  return EFI_SUCCESS;
}

// A path from the root bridge through the drive's first PCI node, a
// second PCI node below it and a SATA node that tells the drives apart.
std::vector<UINT8> PathOf(const Drive &drive, UINT8 serial) {
  std::vector<UINT8> path = {ACPI_DEVICE_PATH, 1, 12, 0, 0xD0, 0x41, 0x03, 0x0A, 0, 0, 0, 0};
  const UINT8 pci[] = {HARDWARE_DEVICE_PATH, HW_PCI_DP, 6, 0, drive.Function, drive.Device};
  path.insert(path.end(), pci, pci + 6);
  const UINT8 child[] = {HARDWARE_DEVICE_PATH, HW_PCI_DP, 6, 0, 7, 9};
  path.insert(path.end(), child, child + 6);
  const UINT8 sata[] = {MESSAGING_DEVICE_PATH, MSG_SATA_DP, 10, 0, serial, 0, 0xFF, 0xFF, 0, 0};
  path.insert(path.end(), sata, sata + 10);
  const UINT8 end[] = {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0};
  path.insert(path.end(), end, end + 4);
  return path;
}

std::map<UINT64, UINT8> gSubclasses;

EFI_STATUS EFIAPI PciRead(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL *, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width,
                          UINT64 address, UINTN count, void *buffer) {
  if (width != EfiPciWidthUint8 || count != 1) return EFI_INVALID_PARAMETER;
  const auto found = gSubclasses.find(address);
  *static_cast<UINT8 *>(buffer) = found != gSubclasses.end() ? found->second : 0xFF;
  return EFI_SUCCESS;
}

class StoragePorts : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    gSubclasses.clear();
    rootBridge_.Pci.Read = PciRead;
    Install(gEfiPciRootBridgeIoProtocolGuid, &rootBridge_);
    Machine().Hardware().AddMmio(0xF8000000, 0x100000);
  }

  void Install(const EFI_GUID &guid, void *interface) {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface), EFI_SUCCESS);
  }

  // Model, stepping and the reserved top bits are set to show they are
  // ignored.
  void Processor(UINT32 signature) {
    Machine().Hardware().SetCpuid(0x80000001, 0, {signature | 0xF000F0FF, 2u << 28, 0, 0});
  }

  void SecondaryBus(UINT8 device, UINT8 function, UINT8 bus) {
    (*Machine().Hardware().MmioBytes(0xF8000000))[UINTN{device} << 15 | UINTN{function} << 12 | 0x19] = bus;
  }

  // The chipset behind bridge index 3 (0:2.4) with its SATA controller
  // on bus 5, device 0, function 1.
  void Chipset(UINT32 sataId, UINT8 mode, UINT8 index = 3) {
    chipsetRecord_.BridgeIndex = index;
    chipsetRecord_.SataId = sataId;
    chipset_.Record = &chipsetRecord_;
    Install(gChipsetInfoProtocolGuid, &chipset_);
    SecondaryBus(2, 4, 5);
    gSubclasses[PciRootBridgeAddress(5, 0, 1, 0x0A)] = mode;
  }

  void Attach(const Drive &drive) {
    auto info = std::make_unique<DiskInfo>();
    info->Protocol.WhichIde = WhichIde;
    info->Protocol.Identify = Identify;
    info->Spec = drive;
    info->Path = PathOf(drive, static_cast<UINT8>(drives_.size()));
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallMultipleProtocolInterfaces(&handle, &gEfiDiskInfoProtocolGuid, &info->Protocol,
                                                      &gEfiDevicePathProtocolGuid, info->Path.data(), nullptr),
              EFI_SUCCESS);
    drives_.push_back(std::move(info));
  }

  std::vector<std::u16string> Lines() {
    EXPECT_EQ(CollectStorageDeviceInfo(), EFI_SUCCESS);
    std::vector<std::u16string> lines;
    for (UINT8 port = 0; port < kStoragePortCount; ++port) {
      CHAR16 *text = nullptr;
      EXPECT_EQ(GetStoragePortText(port, &text), EFI_SUCCESS);
      lines.push_back(text != nullptr ? text : u"");
    }
    return lines;
  }

  static std::vector<std::u16string> Empty() {
    return {Sata(1), Sata(2), Sata(3), Sata(4), Sata(5), Sata(6), Sata(7), Sata(8), M2()};
  }

  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL rootBridge_{};
  CHIPSET_INFO_RECORD chipsetRecord_{};
  CHIPSET_INFO_PROTOCOL chipset_{};
  std::vector<std::unique_ptr<DiskInfo>> drives_;
};

TEST_F(StoragePorts, EveryConnectorReadsNotAvailableWithoutDrives) {
  EXPECT_EQ(GetStoragePortText(0, nullptr), EFI_NOT_READY);
  Processor(kRowA);
  EXPECT_EQ(Lines(), Empty());
  CHAR16 *text = nullptr;
  EXPECT_EQ(GetStoragePortText(kStoragePortCount, &text), EFI_INVALID_PARAMETER);
  EXPECT_EQ(text, nullptr);
}

TEST_F(StoragePorts, AnUnknownProcessorShowsNoDrive) {
  Processor(0x00A20F00);
  gSubclasses[PciRootBridgeAddress(0, 0x11, 0, 0x0A)] = kAhci;
  Attach({.Device = 0x11, .Function = 0, .Channel = 0, .Sectors = 1000000});
  EXPECT_EQ(Lines(), Empty());
}

// Row A: the processor's own controller at 0:11.0 wires AHCI port 1 to the
// M.2 socket; the chipset's ports count from its channel 0.
TEST_F(StoragePorts, AhciDrivesLandOnTheirChannelAndTheProcessorsM2PortOnTheM2Line) {
  Processor(kRowA);
  gSubclasses[PciRootBridgeAddress(0, 0x11, 0, 0x0A)] = kAhci;
  Chipset(kAcceptedChipset, kAhci);
  Attach({.Device = 0x11, .Function = 0, .Channel = 0, .Model = "Own Zero", .Sectors = 3907029168});
  Attach({.Device = 0x11, .Function = 0, .Channel = 1, .Model = "Own One", .Sectors = 1953525168});
  Attach({.Device = 2, .Function = 4, .Channel = 1, .Model = "Chipset One", .Sectors = 976773168});
  Attach({.Device = 2,
          .Function = 4,
          .Channel = 7,
          .Model = "  Chipset  Seven  ",
          .Sectors = 0x10000000,
          .Addressing48 = false});
  Attach({.Device = 2, .Function = 4, .Channel = 9, .Model = "Beyond", .Sectors = 1});
  // A drive on some other controller has no connector here.
  Attach({.Device = 0x14, .Function = 0, .Channel = 2, .Model = "Elsewhere", .Sectors = 1});
  std::vector<std::u16string> expected = Empty();
  expected[0] = Sata(1, u"Own Zero (2000.3GB)");  // 2000398934016 bytes
  expected[8] = M2(u"Own One (1000.2GB)");
  expected[1] = Sata(2, u"Chipset One (500.1GB)");
  expected[7] = Sata(8, u"  Chipset  Seven (137.4GB)");
  EXPECT_EQ(Lines(), expected);
}

TEST_F(StoragePorts, IdeModeNumbersPortsByChannelAndDeviceWithTheBoardsSwaps) {
  Processor(kRowA);
  gSubclasses[PciRootBridgeAddress(0, 0x11, 0, 0x0A)] = kIde;
  struct Case {
    UINT32 Channel;
    UINT32 Device;
    int Line;
  };
  // channel 0 device 1 and channel 1 device 0 exchange places.
  const Case cases[] = {{0, 0, 0}, {0, 1, 2}, {1, 0, 1}, {1, 1, 3}};
  for (const Case &c : cases) {
    std::string model = "Ide" + std::to_string(c.Channel) + std::to_string(c.Device);
    Attach({.Device = 0x11,
            .Function = 0,
            .Channel = c.Channel,
            .IdeDevice = c.Device,
            .Model = model,
            .Sectors = 2000000000});
  }
  const std::vector<std::u16string> lines = Lines();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Line);
    std::u16string model = u"Ide";
    model += static_cast<char16_t>(u'0' + c.Channel);
    model += static_cast<char16_t>(u'0' + c.Device);
    EXPECT_EQ(lines[c.Line], Sata(c.Line + 1, model + u" (1024.0GB)"));
  }
  EXPECT_EQ(lines[4], Sata(5));
}

// Row B's own controller sits behind bridge 0:8.1, on function 2 of its
// secondary bus; its M.2 port is AHCI port 3.
TEST_F(StoragePorts, RaidModeSendsEveryDriveToTheM2LineWhereTheLastOneWins) {
  Processor(kRowB);
  SecondaryBus(8, 1, 3);
  gSubclasses[PciRootBridgeAddress(3, 0, 2, 0x0A)] = kRaid;
  Attach({.Device = 8, .Function = 1, .Channel = 0, .Model = "First", .Sectors = 1000000});
  Attach({.Device = 8, .Function = 1, .Channel = 2, .Model = "Second", .Sectors = 2000000});
  std::vector<std::u16string> expected = Empty();
  expected[8] = M2(u"Second (1.0GB)");
  EXPECT_EQ(Lines(), expected);
}

// A USB or NVMe disk behind the chipset's bridge answers no channel, and
// a drive that gives no IDENTIFY data has nothing to show: both are
// skipped instead of writing a nameless drive over a port's line.
TEST_F(StoragePorts, DrivesWithoutAChannelOrIdentifyDataAreSkipped) {
  Processor(kRowA);
  Chipset(kAcceptedChipset, kAhci);
  Attach({.Device = 2, .Function = 4, .Channel = 0, .Model = "Real", .Sectors = 1000000});
  Attach({.Device = 2, .Function = 4, .Channel = 0, .AnswersWhichIde = false});
  Attach({.Device = 2, .Function = 4, .Channel = 0, .AnswersIdentify = false});
  std::vector<std::u16string> expected = Empty();
  expected[0] = Sata(1, u"Real (0.5GB)");
  EXPECT_EQ(Lines(), expected);
}

TEST_F(StoragePorts, PacketDevicesAndLongSectorsAndFullModels) {
  Processor(kRowA);
  gSubclasses[PciRootBridgeAddress(0, 0x11, 0, 0x0A)] = kAhci;
  const std::string model40 = "ABCDEFGHIJ KLMNOPQRST UVWXYZ0123 456789AB";
  Attach({.Device = 0x11, .Function = 0, .Channel = 0, .Model = "Optical", .Packet = true});
  Attach({.Device = 0x11, .Function = 0, .Channel = 1, .Model = "Optical M2", .Packet = true});
  // 4096-byte logical sectors: 2048 words each.
  Attach({.Device = 0x11,
          .Function = 0,
          .Channel = 2,
          .Model = model40.substr(0, 40),
          .Sectors = 244190646,
          .WordsPerSector = 2048});
  std::vector<std::u16string> expected = Empty();
  expected[0] = Sata(1, u"Optical ATAPI");
  // A packet device keeps the SATA label even on the M.2 line.
  expected[8] = Sata(9, u"Optical M2 ATAPI");
  expected[2] = Sata(3, std::u16string(model40.begin(), model40.begin() + 40) + u" (1000.2GB)");
  EXPECT_EQ(Lines(), expected);
}

// A drive behind a chipset the chipset's protocol does not confirm ends
// the scan: the drives after it are not shown.
TEST_F(StoragePorts, AnUnconfirmedChipsetEndsTheScan) {
  Processor(kRowA);
  gSubclasses[PciRootBridgeAddress(0, 0x11, 0, 0x0A)] = kAhci;
  Chipset(0x43B41022, kAhci);
  Attach({.Device = 0x11, .Function = 0, .Channel = 0, .Model = "Before", .Sectors = 1000000});
  Attach({.Device = 2, .Function = 4, .Channel = 2, .Model = "Chipset", .Sectors = 1000000});
  Attach({.Device = 0x11, .Function = 0, .Channel = 3, .Model = "After", .Sectors = 1000000});
  std::vector<std::u16string> expected = Empty();
  expected[0] = Sata(1, u"Before (0.5GB)");
  EXPECT_EQ(Lines(), expected);
}

TEST_F(StoragePorts, AChipsetWithoutABridgeEndsTheScan) {
  Processor(kRowA);
  gSubclasses[PciRootBridgeAddress(0, 0x11, 0, 0x0A)] = kAhci;
  Chipset(kAcceptedChipset, kAhci, kNoChipsetBridge);
  Attach({.Device = 2, .Function = 4, .Channel = 2, .Model = "Chipset", .Sectors = 1000000});
  Attach({.Device = 0x11, .Function = 0, .Channel = 3, .Model = "After", .Sectors = 1000000});
  EXPECT_EQ(Lines(), Empty());
}

}  // namespace
