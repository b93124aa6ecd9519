// Drive names: the model a drive reports in its identify data, and the
// drive text that boot options on short-form hard-drive paths get when
// setup is entered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/drive_identify.h"
#include "engine/core/hook_table.h"
#include "platform/services.h"
#include "platform/uefi/protocols/disk_info.h"
#include "platform/uefi/protocols/storage.h"
#include "tests/engine_boot/boot_machine.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;
using Bytes = std::vector<UINT8>;

// ATA IDENTIFY DEVICE: 256 words; the model number is words 27-46, two
// characters a word with the first in the high byte.
Bytes AtaIdentify(const std::string &model, UINT16 word76 = 0xFFFF) {
  // Word n lies at byte 2n, so the model starts at byte 54 and word 76 at byte 152.
  Bytes data(512, 0);
  std::string padded = model;
  padded.resize(40, ' ');
  for (size_t i = 0; i < 40; i += 2) {
    // The two characters of a word change places: "QEMU" is stored as the bytes E, Q, U, M. The
    // resize above makes the text exactly 40 characters, so i + 1 stays in range.
    data[54 + i] = static_cast<UINT8>(padded[i + 1]);
    data[54 + i + 1] = static_cast<UINT8>(padded[i]);
  }
  data[152] = static_cast<UINT8>(word76);
  data[153] = static_cast<UINT8>(word76 >> 8);
  return data;
}

// NVMe Identify Controller: serial number at byte 4, model at 24, both
// ASCII padded with blanks.
Bytes NvmeIdentify(const std::string &model) {
  Bytes data(4096, 0);
  std::string serial = "S4EWNX0R123456";
  serial.resize(20, ' ');
  std::string padded = model;
  padded.resize(40, ' ');
  // The serial number fills bytes 4 to 23 and the model follows at once, so a reader that starts
  // too early would pick up blanks or serial characters.
  std::copy(serial.begin(), serial.end(), data.begin() + 4);
  std::copy(padded.begin(), padded.end(), data.begin() + 24);
  return data;
}

// Keeps the low byte of each character, which is enough for the ASCII names used here. A null
// pointer gives an empty string.
std::string Narrow(const CHAR16 *text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out += static_cast<char>(*text);
  return out;
}

// Keeps "no model" apart from an empty text, so a test that expects nothing does not pass on an
// empty name.
std::optional<std::string> Model(const std::optional<DriveModel> &model) {
  if (!model) return std::nullopt;
  return Narrow(model->Text);
}

TEST(DriveIdentify, AtaModelIsSwappedAndTrimmedAndBadDataGivesNone) {
  EXPECT_EQ(Model(AtaModelName(AtaIdentify("WDC WD10EZEX-08WN4A0"))), "WDC WD10EZEX-08WN4A0");
  EXPECT_EQ(Model(AtaModelName(AtaIdentify("  QEMU HARDDISK"))), "QEMU HARDDISK");
  // This name has exactly 40 characters: the field has no padding and no terminator, and the
  // reader must stop by its length.
  EXPECT_EQ(Model(AtaModelName(AtaIdentify("Samsung SSD 870 EVO 1TB 0123456789ABCDEF"))),
            "Samsung SSD 870 EVO 1TB 0123456789ABCDEF");

  Bytes shortData = AtaIdentify("QEMU HARDDISK");
  // The model field ends at byte 94; 93 bytes cut off its last character's partner, and the whole
  // name is refused instead of being shortened.
  shortData.resize(54 + 39);
  Bytes control = AtaIdentify("QEMU HARDDISK");
  // Byte 57 is the high byte of word 28 and so the third character, the M of "QEMU". One control
  // character there discards the name.
  control[57] = 0x07;
  const Bytes blank = AtaIdentify("");
  const Bytes ones(512, 0xFF);
  const Bytes zeros(512, 0);
  // Blank data trims to nothing and must count as no model, just like data of all ones or all
  // zeros.
  for (const Bytes *bad : std::initializer_list<const Bytes *>{&shortData, &control, &blank, &ones, &zeros})
    EXPECT_EQ(Model(AtaModelName(*bad)), std::nullopt);
  EXPECT_EQ(Model(AtaModelName({})), std::nullopt);
}

TEST(DriveIdentify, Word76NamesSerialAtaWhenImplementedWithASpeed) {
  const struct {
    UINT16 Word;
    // Bits 1 to 3 of word 76 name the supported speeds. 0x0001 has none of them set, 0x0002 and
    // 0x0004 have one each, 0x070E has all three. All ones has them too, but stands for a word
    // that is not implemented.
    bool Serial;
  } cases[] = {{0xFFFF, false}, {0x0000, false}, {0x0001, false}, {0x0002, true}, {0x0004, true}, {0x070E, true}};
  for (const auto &c : cases) EXPECT_EQ(IsSerialAtaDrive(AtaIdentify("X", c.Word)), c.Serial) << c.Word;
  // With 153 bytes only the low half of word 76 is there. Its value 0x04 would name a speed, so
  // the answer must come from the length check.
  EXPECT_FALSE(IsSerialAtaDrive(Bytes(153, 0x04)));
}

TEST(DriveIdentify, NvmeModelIsReadInPlace) {
  EXPECT_EQ(Model(NvmeModelName(NvmeIdentify("Samsung SSD 980 PRO 1TB"))), "Samsung SSD 980 PRO 1TB");
  Bytes shortData = NvmeIdentify("Samsung SSD 980 PRO 1TB");
  // The model ends at byte 64, so 63 bytes are one too few.
  shortData.resize(63);
  EXPECT_EQ(Model(NvmeModelName(shortData)), std::nullopt);
  Bytes garbage = NvmeIdentify("Samsung");
  // Byte 26 is the third character of the model; 0xC3 is outside ASCII, which discards the name.
  garbage[26] = 0xC3;
  EXPECT_EQ(Model(NvmeModelName(garbage)), std::nullopt);
}

// --- The setup-entry renaming on a simulated board ----------------------

Bytes Node(UINT8 type, UINT8 subType, const Bytes &body) {
  // The length counts the four header bytes and is written to one byte, so a body may have up to
  // 251 bytes.
  Bytes node = {type, subType, static_cast<UINT8>(4 + body.size()), 0};
  node.insert(node.end(), body.begin(), body.end());
  return node;
}
const Bytes kEnd = {0x7F, 0xFF, 4, 0};
Bytes PciRoot() { return Node(0x02, 0x01, {0xD0, 0x41, 0x03, 0x0A, 0, 0, 0, 0}); }
// The node stores the function before the device, the reverse of the parameters: Pci(0x1F, 2) has
// the body 02 1F.
Bytes Pci(UINT8 device, UINT8 function) { return Node(0x01, 0x01, {function, device}); }
// Port, port multiplier and logical unit, two bytes each; 0xFFFF means that the drive is attached
// without a multiplier.
Bytes Sata(UINT8 port) { return Node(0x03, 0x12, {port, 0, 0xFF, 0xFF, 0, 0}); }
Bytes Atapi(UINT8 secondary, UINT8 slave) { return Node(0x03, 0x01, {secondary, slave, 0, 0}); }
Bytes NvmeNamespace() { return Node(0x03, 0x17, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }
Bytes HardDrive(UINT8 partition) {
  Bytes body = {partition, 0, 0, 0};
  body.resize(4 + 16, 0);
  body[4] = 0x00;
  body[5] = 0x08;  // starts at LBA 2048
  // The signature depends on the partition number: partition 1 starts with 0xA1 and partition 4
  // with 0xA4. An option for partition 4 therefore matches partition 1 in neither respect.
  for (UINT8 i = 0; i < 16; ++i) body.push_back(static_cast<UINT8>(0xA0 + i + partition));
  body.push_back(2);  // GPT
  body.push_back(2);  // GUID signature
  return Node(0x04, 0x01, body);
}
Bytes FileNode() {
  Bytes body;
  for (char16_t c : std::u16string(u"\\EFI\\BOOT\\BOOTX64.EFI")) {
    body.push_back(static_cast<UINT8>(c));
    body.push_back(0);
  }
  body.insert(body.end(), {0, 0});
  return Node(0x04, 0x04, body);
}
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes &part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A drive the test installs: the disk with Block I/O and Disk Info, and
// its first partition with a file system.
struct Drive {
  Bytes ControllerPath;  // up to and including the bus node
  EFI_GUID Interface{};
  Bytes Identify;
  // When false, WhichIde answers that it is unsupported, and Channel and Device are not used.
  bool HasIde = false;
  UINT32 Channel = 0;
  UINT32 Device = 0;
  bool WithFileSystem = true;

  // The interfaces and paths below are installed by address, so the drive must stay in place once
  // Install has run.
  EFI_DISK_INFO_PROTOCOL DiskInfo{};
  EFI_BLOCK_IO_MEDIA DiskMedia{};
  EFI_BLOCK_IO_PROTOCOL DiskBlockIo{};
  EFI_BLOCK_IO_MEDIA PartitionMedia{};
  EFI_BLOCK_IO_PROTOCOL PartitionBlockIo{};
  Bytes DiskPath;
  Bytes PartitionPath;
  // Only its address serves, as the file-system interface; nothing may call through it.
  UINT8 FileSystem = 0;
};
// The drive the two callbacks answer for. Install sets it, so one drive at a time can be
// simulated.
Drive *gDrive = nullptr;

EFI_STATUS EFIAPI Identify(EFI_DISK_INFO_PROTOCOL *, void *data, UINT32 *size) {
  // A buffer that is too small gets the needed size back and no data, so the caller can allocate
  // and ask again. On success the size becomes the number of bytes copied.
  if (*size < gDrive->Identify.size()) {
    *size = static_cast<UINT32>(gDrive->Identify.size());
    return EFI_BUFFER_TOO_SMALL;
  }
  std::copy(gDrive->Identify.begin(), gDrive->Identify.end(), static_cast<UINT8 *>(data));
  *size = static_cast<UINT32>(gDrive->Identify.size());
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WhichIde(EFI_DISK_INFO_PROTOCOL *, UINT32 *channel, UINT32 *device) {
  if (!gDrive->HasIde) return EFI_UNSUPPORTED;
  *channel = gDrive->Channel;
  *device = gDrive->Device;
  return EFI_SUCCESS;
}

void Install(Drive &drive) {
  gDrive = &drive;
  drive.DiskPath = Join({drive.ControllerPath, kEnd});
  // The partition's path is the disk's path with a hard-drive node before the end, so the disk can
  // be found from its partition by dropping that node.
  drive.PartitionPath = Join({drive.ControllerPath, HardDrive(1), kEnd});
  drive.DiskInfo.Interface = drive.Interface;
  drive.DiskInfo.Identify = Identify;
  drive.DiskInfo.WhichIde = WhichIde;
  // The whole disk and its partition differ in the LogicalPartition flag. The disk has 2097152
  // blocks of 512 bytes, 1 GiB, and the partition half of that.
  drive.DiskMedia = {1, FALSE, TRUE, FALSE, FALSE, FALSE, 512, 0, 2097151};
  drive.DiskBlockIo.Media = &drive.DiskMedia;
  drive.PartitionMedia = {1, FALSE, TRUE, TRUE, FALSE, FALSE, 512, 0, 1048575};
  drive.PartitionBlockIo.Media = &drive.PartitionMedia;
  // A null handle makes the first installation create a new one; the next calls add their
  // interfaces to it.
  EFI_HANDLE disk = nullptr;
  gBS->InstallProtocolInterface(&disk, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE, drive.DiskPath.data());
  gBS->InstallProtocolInterface(&disk, &gEfiBlockIoProtocolGuid, EFI_NATIVE_INTERFACE, &drive.DiskBlockIo);
  gBS->InstallProtocolInterface(&disk, &gEfiDiskInfoProtocolGuid, EFI_NATIVE_INTERFACE, &drive.DiskInfo);
  EFI_HANDLE partition = nullptr;
  gBS->InstallProtocolInterface(&partition, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE,
                                drive.PartitionPath.data());
  gBS->InstallProtocolInterface(&partition, &gEfiBlockIoProtocolGuid, EFI_NATIVE_INTERFACE, &drive.PartitionBlockIo);
  if (drive.WithFileSystem)
    gBS->InstallProtocolInterface(&partition, &gEfiSimpleFileSystemProtocolGuid, EFI_NATIVE_INTERFACE,
                                  &drive.FileSystem);
}

std::string NameAfterSetupEntry(Drive drive, UINT8 optionPartition = 1) {
  std::string name;
  // The child hands its result back through the problem list: with nothing wrong, the option's
  // name is the single entry. A renamed second option is put in front of it and raises the count
  // to two.
  const Problems problems = InFreshProcess([&] {
    BootBoard board;
    board.SetVariable(u"Boot0001", gEfiGlobalVariableGuid,
                      LoadOption(1, u"debian ", Join({HardDrive(optionPartition), FileNode(), kEnd})));
    board.SetVariable(u"Boot0002", gEfiGlobalVariableGuid, LoadOption(1, u"Test image", FilePath(2)));
    board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({1, 2}));
    board.Start();
    // The drive needs gBS, so it follows the driver start, and it must be present before setup
    // entry looks for the option's partition.
    Install(drive);
    BuildBootOptionList();
    HookEnterSetup();
    HookEnterSetup();  // a second entry keeps the name it gave
    Problems result;
    const BootOption *other = FindBootOption(2);
    if (other == nullptr || Narrow(other->Name) != "Test image") result.push_back("other option renamed");
    const BootOption *option = FindBootOption(1);
    result.push_back(option != nullptr ? Narrow(option->Name) : "no option");
    return result;
  });
  return problems.size() == 1 ? problems[0] : "problems: " + std::to_string(problems.size()) + " " + problems[0];
}

TEST(DriveNames, SetupEntryAddsThePortOrSlotAndTheDriveModel) {
  Drive sata;
  sata.ControllerPath = Join({PciRoot(), Pci(0x1F, 2), Sata(2)});
  sata.Interface = gEfiDiskInfoAhciInterfaceGuid;
  sata.Identify = AtaIdentify("QEMU HARDDISK", 0x0006);
  sata.HasIde = true;
  sata.Channel = 2;
  // The node counts ports from zero and the text from one, so port 2 becomes P3. The option's own
  // name ends in a blank, yet one blank stands before the parenthesis.
  EXPECT_EQ(NameAfterSetupEntry(sata), "debian (P3: QEMU HARDDISK)");

  // On the second IDE-style function the devices come after the first
  // controller's: secondary channel, master there is port 5.
  Drive ide = sata;
  ide.ControllerPath = Join({PciRoot(), Pci(0x1F, 5), Atapi(1, 0)});
  ide.Interface = gEfiDiskInfoIdeInterfaceGuid;
  ide.Channel = 1;
  ide.Device = 0;
  EXPECT_EQ(NameAfterSetupEntry(ide), "debian (P6: QEMU HARDDISK)");

  Drive nvme;
  nvme.ControllerPath = Join({PciRoot(), Pci(1, 1), Pci(0, 0), NvmeNamespace()});
  nvme.Interface = gEfiDiskInfoNvmeInterfaceGuid;
  nvme.Identify = NvmeIdentify("Samsung SSD 980 PRO 1TB");
  EXPECT_EQ(NameAfterSetupEntry(nvme), "debian (M.2: Samsung SSD 980 PRO 1TB)");

  Drive nvmeOffSlot = nvme;
  // The same drive behind bridge 3.0 in place of 1.1: the slot label is dropped and the model
  // stays.
  nvmeOffSlot.ControllerPath = Join({PciRoot(), Pci(3, 0), Pci(0, 0), NvmeNamespace()});
  EXPECT_EQ(NameAfterSetupEntry(nvmeOffSlot), "debian (Samsung SSD 980 PRO 1TB)");
}

TEST(DriveNames, MissingOrUnreadableDrivesGiveNoDriveText) {
  Drive garbage;
  garbage.ControllerPath = Join({PciRoot(), Pci(1, 1), Pci(0, 0), NvmeNamespace()});
  garbage.Interface = gEfiDiskInfoNvmeInterfaceGuid;
  garbage.Identify = Bytes(40, 0xFF);
  // Forty bytes end before the model field does, so no model is found. The slot is still known
  // from the path, and its label then goes in front of the name.
  EXPECT_EQ(NameAfterSetupEntry(garbage), "M.2: debian");

  Drive unknownBus = garbage;
  unknownBus.ControllerPath = Join({PciRoot(), Pci(0x1F, 2), Sata(0)});
  // The identify data holds a good ATA model, but the interface GUID is neither AHCI, IDE nor
  // NVMe, so it is not used and the name loses just its trailing blank.
  unknownBus.Interface = gEfiDiskInfoUsbInterfaceGuid;
  unknownBus.Identify = AtaIdentify("QEMU HARDDISK");
  EXPECT_EQ(NameAfterSetupEntry(unknownBus), "debian");

  Drive noFileSystem = unknownBus;
  noFileSystem.WithFileSystem = false;
  // The partition still has Block I/O and its path; without a file system it counts as absent.
  EXPECT_EQ(NameAfterSetupEntry(noFileSystem), "debian (Drive not present)");
  // Here the file system is there, but the option names partition 4 and the board has partition 1.
  EXPECT_EQ(NameAfterSetupEntry(unknownBus, 4), "debian (Drive not present)");
}

}  // namespace
