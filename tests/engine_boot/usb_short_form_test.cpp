// Booting a USB class or USB WWID short-form path: the present USB devices
// are matched by their descriptors (wildcards included, the class of the
// interface for devices that declare none), and the removable-media
// default is loaded from the first file system on a fitting device that
// has one: a partition opened as a child of the device's Disk I/O, or the
// device itself when it has no partition table. A device whose every
// default is refused shows the violation box once.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>

#include "engine/core/boot/boot_launch.h"
#include "engine/core/boot/usb_short_form_path.h"
#include "engine/core/post_manager_protocol.h"
#include "platform/uefi/protocols/misc.h"
#include "platform/uefi/protocols/storage.h"
#include "platform/uefi/protocols/usb_io.h"
#include "tests/engine_boot/boot_machine.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;
using Bytes = std::vector<UINT8>;

// The node that ends an entire device path: type 0x7F, subtype 0xFF, length 4.
const Bytes kEnd = {0x7F, 0xFF, 4, 0};

// Appends the value's bytes as they lie in memory, which on x86 is the little-endian order that
// device paths use: 0x0781 becomes 81 07. The argument's type sets the width, so callers pass a
// UINT16 or UINT32 and not a bare int.
template <typename T>
void Put(Bytes &out, T value) {
  const auto *bytes = reinterpret_cast<const UINT8 *>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

// The length counts the four header bytes, so the 7-byte body of a USB class node gives 11. The
// high length byte is fixed at 0, which limits a body to 251 bytes.
Bytes Node(UINT8 type, UINT8 subType, const Bytes &body) {
  Bytes node = {type, subType, static_cast<UINT8>(body.size() + 4), 0};
  node.insert(node.end(), body.begin(), body.end());
  return node;
}

// Lays the nodes end to end and closes them with the end node.
Bytes Path(std::initializer_list<Bytes> nodes) {
  Bytes path;
  for (const Bytes &node : nodes) path.insert(path.end(), node.begin(), node.end());
  path.insert(path.end(), kEnd.begin(), kEnd.end());
  return path;
}

// A messaging node for a USB class. 0xFFFF as vendor or product and 0xFF as class, subclass or
// protocol match anything. The path starts at this node with no controller or port before it,
// which makes it a short form.
Bytes UsbClass(UINT16 vendor, UINT16 product, UINT8 deviceClass, UINT8 subClass, UINT8 protocol) {
  Bytes body;
  Put(body, vendor);
  Put(body, product);
  body.insert(body.end(), {deviceClass, subClass, protocol});
  return Path({Node(0x03, 0x0F, body)});
}

// The serial number goes in without a terminator, so the node's length is what ends it: u"CC03"
// gives a body of 6 + 8 = 14 bytes and a length of 18. A test that wants a NUL inside the node
// puts it in the string.
Bytes UsbWwid(UINT16 interface, UINT16 vendor, UINT16 product, const std::u16string &serial) {
  Bytes body;
  Put(body, interface);
  Put(body, vendor);
  Put(body, product);
  for (char16_t c : serial) Put(body, static_cast<UINT16>(c));
  return Path({Node(0x03, 0x10, body)});
}

// Where a device sits: root bridge, the xHCI controller, a port.
std::vector<Bytes> PortPath(UINT8 port) {
  Bytes root;
  Put(root, UINT32{0x0A0341D0});
  Put(root, UINT32{0});
  // Returned as separate nodes without an end node, so that a partition can be appended before
  // Joined() closes the path. The PCI body is function then device, and the USB body is port then
  // interface.
  return {Node(0x02, 0x01, root), Node(0x01, 0x01, {0, 0x14}), Node(0x03, 0x05, {port, 0})};
}

Bytes Joined(const std::vector<Bytes> &nodes) {
  Bytes path;
  for (const Bytes &node : nodes) path.insert(path.end(), node.begin(), node.end());
  path.insert(path.end(), kEnd.begin(), kEnd.end());
  return path;
}

// A hard-drive node. Start, size and signature stay zero, so two partitions of one device differ
// only in their number, and the number must be unique per device for gVolumes to keep them apart.
Bytes Partition(UINT8 number) {
  Bytes body(38, 0);
  body[0] = number;
  body[36] = 2;  // GPT
  body[37] = 2;  // GUID signature
  return Node(0x04, 0x01, body);
}

// A USB device as its bus driver presents it.
struct FakeUsb {
  EFI_USB_IO_PROTOCOL Io{};  // first: This points here
  EFI_USB_DEVICE_DESCRIPTOR Device{};
  EFI_USB_INTERFACE_DESCRIPTOR Interface{};
  std::u16string Serial;

  // The engine hands back the protocol pointer it was given. The cast recovers the whole device
  // because Io sits at offset 0; a member placed before it would break all four callbacks.
  static FakeUsb &Of(EFI_USB_IO_PROTOCOL *io) { return *reinterpret_cast<FakeUsb *>(io); }
  static EFI_STATUS EFIAPI GetDevice(EFI_USB_IO_PROTOCOL *This, EFI_USB_DEVICE_DESCRIPTOR *out) {
    *out = Of(This).Device;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetInterface(EFI_USB_IO_PROTOCOL *This, EFI_USB_INTERFACE_DESCRIPTOR *out) {
    *out = Of(This).Interface;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetLanguages(EFI_USB_IO_PROTOCOL *, UINT16 **table, UINT16 *size) {
    // Static because the caller gets its address and reads it after the return. The size is in
    // bytes, so one language gives 2.
    static UINT16 english = 0x0409;
    *table = &english;
    *size = sizeof english;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetString(EFI_USB_IO_PROTOCOL *This, UINT16 language, UINT8 index, CHAR16 **out) {
    const FakeUsb &usb = Of(This);
    // Answers for one language and one string, the serial number; other requests fail as they
    // would on a device without that string.
    if (language != 0x0409 || index != usb.Device.StrSerialNumber) return EFI_NOT_FOUND;
    void *copy = nullptr;
    // The protocol leaves it to the caller to free the string, so it must come from pool memory.
    // The size includes the terminator: u"AA01" takes (4 + 1) * 2 = 10 bytes.
    sim::Machine::Current()->BootServices()->AllocatePool(EfiBootServicesData, (usb.Serial.size() + 1) * 2, &copy);
    std::memcpy(copy, usb.Serial.c_str(), (usb.Serial.size() + 1) * 2);
    *out = static_cast<CHAR16 *>(copy);
    return EFI_SUCCESS;
  }

  // A device class of 0 means that the class is declared by the interface, which is how the disks
  // other than d5 and the mouse are set up. The interface number stays 0 from the initializer,
  // which is why a WWID path for interface 1 finds nothing.
  FakeUsb(UINT16 vendor, UINT16 product, UINT8 deviceClass, std::array<UINT8, 3> interfaceClass, std::u16string serial)
      : Serial(std::move(serial)) {
    Device.Length = sizeof Device;
    Device.DescriptorType = 1;
    Device.IdVendor = vendor;
    Device.IdProduct = product;
    Device.DeviceClass = deviceClass;
    // The descriptor holds an index and not the text. GetString() answers for this index, and it
    // must not be 0, which in USB means that there is no such string.
    Device.StrSerialNumber = 3;
    Interface.Length = sizeof Interface;
    Interface.DescriptorType = 4;
    Interface.InterfaceClass = interfaceClass[0];
    Interface.InterfaceSubClass = interfaceClass[1];
    Interface.InterfaceProtocol = interfaceClass[2];
    Io.UsbGetDeviceDescriptor = GetDevice;
    Io.UsbGetInterfaceDescriptor = GetInterface;
    Io.UsbGetSupportedLanguages = GetLanguages;
    Io.UsbGetStringDescriptor = GetString;
  }
};

// Which volume carries a loadable default, and which volumes were tried.
std::map<Bytes, std::pair<std::string, UINT16>> gVolumes;  // device path -> name, image (0: none)
// Names of the volumes in the order their default file was asked for, whether or not it then
// loaded.
std::vector<std::string> gTried;
// Reads of block 0 through ReadBlock(), compared with the number of tried volumes at the end.
size_t gBlockReads = 0;
constexpr UINT16 kRefused = 0xFFFF;  // a volume whose default secure boot refuses
size_t gViolationBoxes = 0;

// Takes the place of the message box: it counts the violation boxes by their title and answers
// with the first choice at once, so that no key press is needed.
EFI_STATUS EFIAPI CountBox(CHAR16 *title, CHAR16 *, CHAR16 *, UINT32, UINT8, UINT16 *, UINT16, PostKeyRecord *, UINT16,
                           UINT8 *selection, PostKeyRecord *) {
  if (std::u16string(title) == u"Secure Boot Violation") ++gViolationBoxes;
  if (selection != nullptr) *selection = 0;
  return EFI_SUCCESS;
}
// The simulated firmware's own LoadImage. It must be saved before the table entry is replaced,
// since LoadFromVolumes() passes calls on to it.
decltype(EFI_BOOT_SERVICES::LoadImage) gFirmwareLoadImage = nullptr;

const std::u16string kDefaultFile = u"\\EFI\\BOOT\\BOOTX64.EFI";

// The host cannot read a file system's files as images: a load of the
// default file on a known volume loads that volume's test image instead.
EFI_STATUS EFIAPI LoadFromVolumes(BOOLEAN policy, EFI_HANDLE parent, EFI_DEVICE_PATH_PROTOCOL *path, void *source,
                                  UINTN size, EFI_HANDLE *image) {
  const auto *bytes = reinterpret_cast<const UINT8 *>(path);
  size_t offset = 0;
  size_t last = 0;
  // Walks the path by the node lengths until the end node, leaving last at the node just before
  // it. For a path of an end node alone, last stays 0, and the check below hands the call on.
  while (bytes[offset] != 0x7F) {
    last = offset;
    offset += bytes[offset + 2] | bytes[offset + 3] << 8;
  }
  // Type 4 with subtype 4 is a file path node. Paths that end in anything else are not file loads
  // from a volume and go to the firmware unchanged.
  if (bytes[last] != 0x04 || bytes[last + 1] != 0x04)
    return gFirmwareLoadImage(policy, parent, path, source, size, image);
  std::u16string name;
  // The file name starts after the 4-byte node header and runs to its 16-bit NUL.
  for (size_t at = last + 4; bytes[at] != 0 || bytes[at + 1] != 0; at += 2)
    name += static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
  // Cutting the file node off and adding an end node gives the volume's own path, in the very form
  // that AddPartition() and MakeSuperfloppy() use as the key.
  Bytes device(bytes, bytes + last);
  device.insert(device.end(), kEnd.begin(), kEnd.end());
  const auto found = gVolumes.find(device);
  if (name != kDefaultFile || found == gVolumes.end()) return EFI_NOT_FOUND;
  // Recorded before the outcome is known, so a volume with no default or a refused one still
  // counts as tried.
  gTried.push_back(found->second.first);
  if (found->second.second == 0) return EFI_NOT_FOUND;
  if (found->second.second == kRefused) return EFI_SECURITY_VIOLATION;
  // The test image is loaded in place of the file. The vector is a local that lives until the
  // firmware call returns.
  Bytes file = FilePath(found->second.second);
  return gFirmwareLoadImage(policy, parent, reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(file.data()), source, size,
                            image);
}

// Shared by all devices and partitions, so it counts reads without telling whose they are. The
// buffer is left as it was, because the tests need the read to happen and not its data.
EFI_STATUS EFIAPI ReadBlock(EFI_BLOCK_IO_PROTOCOL *, UINT32, EFI_LBA lba, UINTN, void *) {
  if (lba == 0) ++gBlockReads;
  return EFI_SUCCESS;
}

// The devices of the test's USB bus and the volumes on them.
class UsbBus {
 public:
  explicit UsbBus(sim::Machine &m) : m_(m) {
    static UINT8 driverInterface = 0;
    constexpr EFI_GUID kDriverBinding = {0x18A031AB, 0xB443, 0x4D1A, {0xA5, 0xC0, 0x0C, 0x09, 0x26, 0x1E, 0x9F, 0x71}};
    // Gives the bus a handle of its own. OpenProtocol() needs a valid agent handle to record who
    // opened a device's Disk I/O.
    m.BootServices()->InstallProtocolInterface(&driver_, &kDriverBinding, EFI_NATIVE_INTERFACE, &driverInterface);
    media_.BlockSize = 512;
    media_.MediaPresent = TRUE;
    // The one Block I/O points into this object, and the installed protocols point to it, so the
    // bus has to stay where it is and outlive the launch.
    blockIo_.Media = &media_;
    blockIo_.ReadBlocks = ReadBlock;
  }

  // A device on a port; its handle gets Disk I/O when it is a disk.
  EFI_HANDLE Add(FakeUsb &usb, UINT8 port, bool disk) {
    // The firmware keeps the address of the path's bytes. Growing paths_ moves the inner vectors
    // but not their heap buffers, so addresses installed earlier stay good.
    Bytes &path = paths_.emplace_back(Joined(PortPath(port)));
    // A null handle makes the install create a new one; the disk protocols are then added to that
    // same handle.
    EFI_HANDLE handle = nullptr;
    m_.BootServices()->InstallMultipleProtocolInterfaces(&handle, &gEfiUsbIoProtocolGuid, &usb.Io,
                                                         &gEfiDevicePathProtocolGuid, path.data(), nullptr);
    if (disk)
      m_.BootServices()->InstallMultipleProtocolInterfaces(&handle, &gEfiDiskIoProtocolGuid, &diskIo_,
                                                           &gEfiBlockIoProtocolGuid, &blockIo_, nullptr);
    return handle;
  }

  // A partition of the device; image 0 means no loadable default on it,
  // no file system when formatted is false.
  void AddPartition(EFI_HANDLE device, UINT8 port, UINT8 number, const std::string &name, UINT16 image,
                    bool formatted = true) {
    std::vector<Bytes> nodes = PortPath(port);
    nodes.push_back(Partition(number));
    Bytes &path = paths_.emplace_back(Joined(nodes));
    EFI_HANDLE child = nullptr;
    m_.BootServices()->InstallMultipleProtocolInterfaces(&child, &gEfiDevicePathProtocolGuid, path.data(),
                                                         &gEfiBlockIoProtocolGuid, &blockIo_, nullptr);
    // Without the file system protocol the partition is still a child of the device, but there is
    // nothing on it to load a default from.
    if (formatted)
      m_.BootServices()->InstallProtocolInterface(&child, &gEfiSimpleFileSystemProtocolGuid, EFI_NATIVE_INTERFACE,
                                                  &fileSystem_);
    void *opened = nullptr;
    // This open record is what ties the partition to its device: the child is named as the
    // controller that uses the device's Disk I/O. Device and partition are otherwise separate
    // handles.
    m_.BootServices()->OpenProtocol(device, &gEfiDiskIoProtocolGuid, &opened, driver_, child,
                                    EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
    gVolumes[path] = {name, image};
  }

  // The device's whole disk is the file system.
  void MakeSuperfloppy(EFI_HANDLE device, UINT8 port, const std::string &name, UINT16 image) {
    m_.BootServices()->InstallProtocolInterface(&device, &gEfiSimpleFileSystemProtocolGuid, EFI_NATIVE_INTERFACE,
                                                &fileSystem_);
    void *opened = nullptr;
    // Here the file system sits on the device's own handle, so the record names the device itself
    // as the controller, opened by a driver and not for a child.
    m_.BootServices()->OpenProtocol(device, &gEfiDiskIoProtocolGuid, &opened, driver_, device,
                                    EFI_OPEN_PROTOCOL_BY_DRIVER);
    // The port must be the one given to Add(), or the key would differ from the path installed on
    // the handle and the load would not find the volume.
    gVolumes[Joined(PortPath(port))] = {name, image};
  }

 private:
  sim::Machine &m_;
  EFI_HANDLE driver_ = nullptr;
  std::vector<Bytes> paths_ = std::vector<Bytes>();
  // This byte and the next only lend their addresses as interfaces. They hold no functions, so the
  // tested path may look the protocols up but not call through them.
  UINT8 diskIo_ = 0;
  UINT8 fileSystem_ = 0;
  EFI_BLOCK_IO_MEDIA media_{};
  EFI_BLOCK_IO_PROTOCOL blockIo_{};
};

// For names and not nodes: separates them with spaces, giving "D4p1 D4p2", and gives an empty
// string for none, as the cases that try nothing expect.
std::string Joined(const std::vector<std::string> &names) {
  std::string text;
  for (const std::string &name : names) text += (text.empty() ? "" : " ") + name;
  return text;
}

TEST(UsbShortForm, TheFirstVolumeOfAFittingDeviceWithADefaultFileBoots) {
  constexpr UINT8 kMassStorage = 0x08, kScsi = 0x06, kBulkOnly = 0x50;
  struct Case {
    const char *Name;
    Bytes Option;
    std::string Tried;  // volumes whose default was loaded, in order
    UINT16 Started;     // 0: nothing boots
    size_t Boxes = 0;   // violation boxes shown
  };
  // D2 and D4 share vendor and product, so a WWID tells them apart by serial number, while a class
  // path takes D2, which was added first. D1p1 has no file system and so does not appear among the
  // tried. D5 declares its class itself with subclass and protocol 0, and the path asks for those
  // zeros although its interface says 0x06 and 0x50.
  const Case cases[] = {
      {"class of the interface, every id given", UsbClass(0x0781, 0x5581, kMassStorage, kScsi, kBulkOnly), "D1p2", 3},
      {"any vendor, any subclass and protocol", UsbClass(0xFFFF, 0x1666, kMassStorage, 0xFF, 0xFF), "D2", 4},
      {"any device of a class", UsbClass(0xFFFF, 0xFFFF, kMassStorage, 0xFF, 0xFF), "D1p2", 3},
      {"protocol differs", UsbClass(0x0781, 0x5581, kMassStorage, kScsi, 0x62), "", 0},
      {"class fits a device without a disk", UsbClass(0xFFFF, 0xFFFF, 0x03, 0x01, 0x02), "", 0},
      {"class of the device descriptor", UsbClass(0x1B1C, 0x1A0E, kMassStorage, 0, 0), "D5", 6},
      {"WWID, the first partition has no default", UsbWwid(0, 0x0951, 0x1666, u"CC03"), "D4p1 D4p2", 5},
      {"WWID with a terminated serial number", UsbWwid(0, 0x0951, 0x1666, std::u16string(u"CC03") + u'\0'), "D4p1 D4p2",
       5},
      {"WWID of a superfloppy", UsbWwid(0, 0x0951, 0x1666, u"BB02"), "D2", 4},
      {"WWID, serial number a prefix", UsbWwid(0, 0x0951, 0x1666, u"BB0"), "", 0},
      {"WWID, serial number longer past a NUL", UsbWwid(0, 0x0951, 0x1666, std::u16string(u"BB02") + u'\0' + u"X"), "",
       0},
      {"WWID, another interface", UsbWwid(1, 0x0951, 0x1666, u"BB02"), "", 0},
      {"WWID, another product", UsbWwid(0, 0x0951, 0x1667, u"BB02"), "", 0},
      {"every default refused: one box for the device", UsbWwid(0, 0x0930, 0x6545, u"FF06"), "D6p1 D6p2", 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InFreshProcess([&c] {
                Problems problems;
                BootBoard board;
                sim::Machine &m = board.Machine();
                board.Start();
                // The order matters: with the replacement installed first, the saved pointer would
                // be LoadFromVolumes itself and its fallback would call itself without end.
                gFirmwareLoadImage = m.BootServices()->LoadImage;
                m.BootServices()->LoadImage = LoadFromVolumes;
                UsbBus bus(m);
                // The installed protocols point into these objects, so they must live until the
                // launch is over. The order of the Add() calls below matters too, as several
                // options fit more than one device.
                FakeUsb d1(0x0781, 0x5581, 0, {kMassStorage, kScsi, kBulkOnly}, u"AA01");
                FakeUsb d2(0x0951, 0x1666, 0, {kMassStorage, kScsi, kBulkOnly}, u"BB02");
                FakeUsb mouse(0x046D, 0xC077, 0, {0x03, 0x01, 0x02}, u"");
                FakeUsb d4(0x0951, 0x1666, 0, {kMassStorage, kScsi, kBulkOnly}, u"CC03");
                FakeUsb d5(0x1B1C, 0x1A0E, kMassStorage, {kMassStorage, kScsi, kBulkOnly}, u"EE05");
                FakeUsb d6(0x0930, 0x6545, 0, {kMassStorage, kScsi, kBulkOnly}, u"FF06");
                const EFI_HANDLE h1 = bus.Add(d1, 1, true);
                bus.AddPartition(h1, 1, 1, "D1p1", 0, false);
                bus.AddPartition(h1, 1, 2, "D1p2", 3);
                bus.MakeSuperfloppy(bus.Add(d2, 2, true), 2, "D2", 4);
                bus.Add(mouse, 3, false);
                const EFI_HANDLE h4 = bus.Add(d4, 4, true);
                bus.AddPartition(h4, 4, 1, "D4p1", 0);
                bus.AddPartition(h4, 4, 2, "D4p2", 5);
                bus.MakeSuperfloppy(bus.Add(d5, 5, true), 5, "D5", 6);
                const EFI_HANDLE h6 = bus.Add(d6, 6, true);
                // Both partitions are refused, yet the case expects a single box, so the box
                // belongs to the device and not to each volume.
                bus.AddPartition(h6, 6, 1, "D6p1", kRefused);
                bus.AddPartition(h6, 6, 2, "D6p2", kRefused);
                gPostManagerProtocol.DisplayMessageBoxEx = CountBox;

                const EFI_STATUS status = LaunchBootOption(
                    reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(c.Option.data()), nullptr, 0, FALSE);
                if (Joined(gTried) != c.Tried) problems.push_back("tried " + Joined(gTried));
                // Image numbers are strung together without a separator, so a second image started
                // after number 3 would read "34" and fail against "3".
                std::string started;
                for (const StartedImage &image : gStarted) started += std::to_string(image.Number);
                if (started != (c.Started == 0 ? "" : std::to_string(c.Started)))
                  problems.push_back("started " + started);
                // Reports a mismatch in both directions: an error although an image should have
                // started, or success although nothing should.
                if ((c.Started != 0) == EFI_ERROR(status)) problems.push_back("status");
                // Each tried volume had its block 0 read first.
                if (gViolationBoxes != c.Boxes) problems.push_back("boxes " + std::to_string(gViolationBoxes));
                // D4 is tried on two partitions and so needs two reads. The totals must be equal,
                // so a read of a volume that is then not tried fails as well.
                if (gBlockReads != gTried.size()) problems.push_back("block reads " + std::to_string(gBlockReads));
                // Rule breaches noted by the simulated machine count as failures even when the
                // right image started.
                for (const std::string &violation : m.Violations()) problems.push_back(violation);
                return problems;
              }),
              Problems{});
  }
}

}  // namespace
