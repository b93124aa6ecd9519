// Launching a boot target: a short-form hard-drive path expanded on the
// partition that carries it, the secure-boot violation box after a refused
// image, and the shell-start notifications that live only while an image
// runs.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_launch.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/short_form_path.h"
#include "engine/core/engine_setup_variable.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/post_screen.h"
#include "engine/core/post_state.h"
#include "platform/device_path.h"
#include "platform/uefi/protocols/graphics.h"
#include "platform/uefi/protocols/misc.h"
#include "platform/uefi/protocols/storage.h"
#include "tests/engine_boot/boot_machine.h"
#include "tests/firmware/file_volume.h"

using namespace boot_test;

namespace {

using Problems = std::vector<std::string>;
using Bytes = std::vector<UINT8>;

// Numbers are decimal with a blank after each, so image 2 followed by the resetting image 0x0F
// reads "2 15 ". Nothing started gives an empty string.
std::string Order() {
  std::string text;
  for (const StartedImage &image : gStarted) text += std::to_string(image.Number) + " ";
  return text;
}

void Append(Bytes &out, const Bytes &more) { out.insert(out.end(), more.begin(), more.end()); }

const Bytes kEnd = {0x7F, 0xFF, 4, 0};
const Bytes kSata = {0x02, 0x01, 12, 0, 0xD0, 0x41, 0x03, 0x0A, 0, 0, 0, 0,  // ACPI PNP0A03
                     0x01, 0x01, 6,  0, 2,    0x1F,                          // PCI 1F.2
                     0x03, 0x12, 10, 0, 0,    0,    0xFF, 0xFF, 0, 0};       // SATA port 0
const Bytes kUsb = {0x02, 0x01, 12, 0, 0xD0, 0x41, 0x03, 0x0A, 0, 0, 0, 0,   // ACPI PNP0A03
                    0x01, 0x01, 6,  0, 0,    0x14,                           // PCI 14.0
                    0x03, 0x05, 6,  0, 3,    0};                             // USB port 3

// These two values serve as partition format and as signature type, since both fields use 1 for
// MBR and 2 for GPT or GUID.
constexpr UINT8 kMbr = 1;
constexpr UINT8 kGpt = 2;

// A hard-drive media node: number, start, size, 16 signature bytes, the
// partition format and the signature type.
Bytes HardDrive(UINT32 number, UINT64 start, UINT8 signatureSeed, UINT8 signatureType, UINT16 length = 42) {
  Bytes node(length, 0);
  node[0] = 0x04;
  node[1] = 0x01;
  node[2] = static_cast<UINT8>(length);
  node[3] = static_cast<UINT8>(length >> 8);
  // A shorter node gets its header and zeros only. The writes below reach byte 41 and would run
  // past the end of its buffer.
  if (length < 42) return node;
  std::memcpy(&node[4], &number, 4);
  std::memcpy(&node[8], &start, 8);
  const UINT64 size = 0x100000;
  std::memcpy(&node[16], &size, 8);
  // Sixteen consecutive values from the seed on, so 0xA0 gives A0 to AF. Nodes with the same seed
  // differ by number, start or type alone.
  for (int i = 0; i < 16; ++i) node[24 + i] = static_cast<UINT8>(signatureSeed + i);
  node[40] = signatureType;  // partition format follows the type's kind
  node[41] = signatureType;
  return node;
}

// Joins the nodes and adds the end node, so the parts passed in must not carry one of their own.
Bytes Path(std::initializer_list<Bytes> nodes) {
  Bytes path;
  for (const Bytes &node : nodes) Append(path, node);
  Append(path, kEnd);
  return path;
}

// The image file node of test image n, without the end node.
Bytes FileNode(UINT16 n) {
  // FilePath gives a complete path; its last four bytes, the end node, are cut off so that the
  // node can stand inside a longer path.
  Bytes path = FilePath(n);
  path.resize(path.size() - kEnd.size());
  return path;
}

// A partition (or a whole disk) with Block I/O and a device path.
struct BlockDevice {
  // BlockIo points to Media in the same object, and the board holds pointers to BlockIo and
  // DevicePath, so an installed device must not be moved.
  EFI_BLOCK_IO_MEDIA Media{};
  EFI_BLOCK_IO_PROTOCOL BlockIo{};
  Bytes DevicePath;
};

// The option, then the image that resets the machine when it is started.
void BootThenReset(BootBoard &board, UINT16 option) {
  // The caller provides the option itself. The resetting image comes second in the order, so the
  // handshake ends there whether the first option started or not.
  board.AddBootOption(kResettingImage);
  board.SetVariable(u"BootOrder", gEfiGlobalVariableGuid, U16s({option, kResettingImage}));
}

void AddBlockDevice(sim::Machine &m, std::vector<BlockDevice> &devices, Bytes path, bool logical) {
  // The reference and the installed pointers go into the vector's elements. The caller has to
  // reserve enough room first, because a reallocation would leave them dangling.
  BlockDevice &device = devices.emplace_back();
  device.Media.LogicalPartition = logical;
  device.Media.MediaPresent = TRUE;
  device.Media.BlockSize = 512;
  device.BlockIo.Media = &device.Media;
  device.DevicePath = std::move(path);
  EFI_HANDLE handle = nullptr;
  m.BootServices()->InstallMultipleProtocolInterfaces(&handle, &gEfiBlockIoProtocolGuid, &device.BlockIo,
                                                      &gEfiDevicePathProtocolGuid, device.DevicePath.data(), nullptr);
}

TEST(ShortFormPath, ExpandsOnThePartitionWithTheSameNumberSignatureAndSignatureType) {
  EXPECT_EQ(
      InFreshProcess([] {
        Problems problems;
        BootBoard board;
        board.Start();
        sim::Machine &m = board.Machine();
        std::vector<BlockDevice> devices;
        // Six devices are added below, so the vector never grows past this and their addresses
        // stay valid.
        devices.reserve(8);
        // A partition whose path has a node of length 2 comes first.
        Bytes broken = kSata;
        // Byte 2 is the low length byte of the first node. A length of 2 is less than the
        // four-byte header, and the search must get past this device to reach the good ones behind
        // it.
        broken[2] = 2;
        AddBlockDevice(m, devices, broken, true);
        // A device on another controller carries a matching node but is
        // no partition.
        AddBlockDevice(m, devices, Path({kUsb, HardDrive(1, 0x800, 0xA0, kGpt)}), false);
        // Same number, start and signature bytes as the GPT partition added next; only the format
        // and type bytes tell the two apart.
        AddBlockDevice(m, devices, Path({kSata, HardDrive(1, 0x800, 0xA0, kMbr)}), true);
        AddBlockDevice(m, devices, Path({kSata, HardDrive(1, 0x800, 0xA0, kGpt)}), true);
        // It shares its signature with partition 1, so a search that compares signatures alone
        // would take the wrong partition.
        AddBlockDevice(m, devices, Path({kSata, HardDrive(2, 0x9000, 0xA0, kGpt)}), true);
        AddBlockDevice(m, devices, Path({kUsb, HardDrive(1, 0x40, 0xB0, kGpt)}), true);

        struct Case {
          const char *Name;
          Bytes Option;
          Bytes Expanded;  // empty: the path stays as it is
        };
        // The expected paths put the nodes of the matching partition's controller in front and
        // keep what follows the hard-drive node, such as the file. Partition 2 has no file node
        // and expands just the same. The short node is 30 bytes long and lacks its signature
        // fields. A path that starts at the controller is no short form and gives no result.
        const Case cases[] = {
            {"GPT partition 1", Path({HardDrive(1, 0x800, 0xA0, kGpt), FileNode(1)}),
             Path({kSata, HardDrive(1, 0x800, 0xA0, kGpt), FileNode(1)})},
            {"MBR signature of the same bytes", Path({HardDrive(1, 0x800, 0xA0, kMbr), FileNode(1)}),
             Path({kSata, HardDrive(1, 0x800, 0xA0, kMbr), FileNode(1)})},
            {"partition 2", Path({HardDrive(2, 0x9000, 0xA0, kGpt)}), Path({kSata, HardDrive(2, 0x9000, 0xA0, kGpt)})},
            {"other disk", Path({HardDrive(1, 0x40, 0xB0, kGpt), FileNode(2)}),
             Path({kUsb, HardDrive(1, 0x40, 0xB0, kGpt), FileNode(2)})},
            {"no such partition number", Path({HardDrive(3, 0x800, 0xA0, kGpt), FileNode(1)}), {}},
            {"no such signature", Path({HardDrive(1, 0x800, 0xC0, kGpt), FileNode(1)}), {}},
            {"short node", Path({HardDrive(1, 0, 0, 0, 30), FileNode(1)}), {}},
            {"full path already", Path({kSata, HardDrive(1, 0x800, 0xA0, kGpt), FileNode(1)}), {}},
        };
        for (const Case &c : cases) {
          // The expanded path is a new pool allocation that PoolPtr frees; null means that there
          // is nothing to expand.
          PoolPtr<EFI_DEVICE_PATH_PROTOCOL> expanded =
              ExpandShortFormHardDrivePath(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(c.Option.data()));
          Bytes got;
          if (expanded) {
            const auto *bytes = reinterpret_cast<const UINT8 *>(expanded.get());
            // The size has to include the end node, because the expected bytes contain it.
            got.assign(bytes, bytes + GetDevicePathSize(expanded.get()));
          }
          if (got != c.Expanded) problems.push_back(std::string(c.Name) + ": wrong expansion ");
        }
        // Catches calls the simulated firmware objects to, even when the expansions came out
        // right.
        if (!m.Violations().empty()) problems.push_back(m.Violations().front());
        return problems;
      }),
      Problems{});
}

// An option whose partition is not there boots its path unchanged.
TEST(ShortFormPath, AnOptionWithoutItsPartitionStillBootsItsPathAsItIs) {
  EXPECT_EQ(InFreshProcess([] {
              BootBoard board;
              // No device on this board carries partition 4, so the expansion finds nothing. The
              // file node still names image 2, which must start before the resetting image.
              board.SetVariable(u"Boot0002", gEfiGlobalVariableGuid,
                                LoadOption(1, u"Short form", Path({HardDrive(4, 0x800, 0xA0, kGpt), FileNode(2)})));
              BootThenReset(board, 2);
              board.Start();
              board.Handshake();
              return Order() == "2 15 " ? Problems{} : Problems{"started " + Order()};
            }),
            Problems{});
}

// The box as the post manager is asked for it.
struct ShownBox {
  std::u16string Title;
  std::u16string Message;
  UINT32 Style = 0;
  UINT8 Type = 0;
  std::vector<UINT16> Options;
  // Starts with a value other than the one CheckBoxes expects, so a state that was not recorded
  // shows up.
  PostState State = PostState::DriverEntry;
};
std::vector<ShownBox> gBoxes;
// Runs at the end of RecordBox, when the new box is already in the list, so a test can act on the
// number of boxes so far.
std::function<void()> gAfterBox;

EFI_STATUS EFIAPI RecordBox(CHAR16 *title, CHAR16 *message, CHAR16 *, UINT32 style, UINT8 type, UINT16 *options,
                            UINT16 optionCount, PostKeyRecord *, UINT16, UINT8 *selection, PostKeyRecord *) {
  ShownBox box;
  // Title, message and options are copied, as the caller's pointers need not outlive the call.
  box.Title = title;
  box.Message = message;
  box.Style = style;
  box.Type = type;
  box.Options.assign(options, options + optionCount);
  // The state is taken while the box is up; by the time the test looks, the boot has moved on.
  box.State = gPostState;
  gBoxes.push_back(box);
  // Answers at once with the first option, since no key will be pressed.
  if (selection != nullptr) *selection = 0;
  if (gAfterBox) gAfterBox();
  return EFI_SUCCESS;
}

void StartRecordingBoxes(BootBoard &board) {
  board.Start();
  // The replacement follows the driver start, so that nothing done there can put another function
  // back.
  gPostManagerProtocol.DisplayMessageBoxEx = RecordBox;
}

// The violation boxes shown, and the boot gone on to the resetting image.
Problems CheckBoxes(size_t expected) {
  Problems problems;
  // Only the resetting image may have started: a refused option must leave no trace in the list,
  // and the boot must still have gone on.
  if (Order() != "15 ") problems.push_back("started " + Order());
  if (gBoxes.size() != expected) problems.push_back("boxes " + std::to_string(gBoxes.size()));
  for (const ShownBox &box : gBoxes) {
    if (box.Title != u"Secure Boot Violation") problems.push_back("title");
    // rfind with position 0 tests the beginning of the message; the text after this sentence is
    // left open.
    if (box.Message.rfind(u"The system found unauthorized changes on the firmware,operating system or UEFI  drivers.",
                          0) != 0)
      problems.push_back("message");
    if (box.Style != 5 || box.Type != 4) problems.push_back("kind");
    // The box must offer exactly one option.
    if (box.Options != std::vector<UINT16>{56}) problems.push_back("options");
    if (box.State != PostState::GraphicalSetup) problems.push_back("state during the box");
  }
  return problems;
}

TEST(ViolationBox, ARefusedImageShowsTheBoxOnceAndTheNextOptionBoots) {
  struct Case {
    const char *Name;
    EFI_STATUS Refusal;
    size_t Boxes;
  };
  // Two refusals by LoadImage count as a violation. A device error must skip to the next option
  // without a box.
  const Case cases[] = {
      {"security violation", EFI_SECURITY_VIOLATION, 1},
      {"access denied", EFI_ACCESS_DENIED, 1},
      {"other load failure", EFI_DEVICE_ERROR, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InFreshProcess([&c] {
                BootBoard board;
                board.AddBootOption(1);
                BootThenReset(board, 1);
                StartRecordingBoxes(board);
                // The fault is set after the driver start and hits the first load, which is option
                // 1. The resetting image is loaded after it without a fault.
                board.Machine().Inject({"LoadImage", 1, c.Refusal});
                board.Handshake();
                return CheckBoxes(c.Boxes);
              }),
              Problems{});
  }
}

// A refused image on a file system is followed by the removable-media
// default on the same volume, which gets its own box when refused too.
TEST(ViolationBox, TheRemovableMediaDefaultOnTheSameVolumeIsTriedAndRefusedAgain) {
  EXPECT_EQ(InFreshProcess([] {
              BootBoard board;
              sim::Machine &m = board.Machine();
              sim::FileVolume volume(m, sim::SataVolumePath());
              board.SetVariable(u"Boot0001", gEfiGlobalVariableGuid, LoadOption(1, u"Volume", sim::SataVolumePath()));
              BootThenReset(board, 1);
              StartRecordingBoxes(board);
              // With a count of 0 the refusal goes on until ClearFaults, so the option and its
              // default are both refused.
              m.Inject({"LoadImage", 0, EFI_SECURITY_VIOLATION});
              // Loads during the driver start must not enter the count checked below.
              m.ResetCalls();
              gAfterBox = [&m] {
                // After the second box the fault is lifted. Otherwise the resetting image would be
                // refused as well and the handshake would not end as planned.
                if (gBoxes.size() == 2) m.ClearFaults();
              };
              board.Handshake();
              Problems problems = CheckBoxes(2);
              // The option, its default, then the next option.
              if (m.Calls("LoadImage") != 3) problems.push_back("loads " + std::to_string(m.Calls("LoadImage")));
              return problems;
            }),
            Problems{});
}

EFI_STATUS gLegacyAnswer = EFI_SUCCESS;
EFI_STATUS EFIAPI RefusingLegacyBoot(EFI_LEGACY_BIOS_PROTOCOL *, EFI_DEVICE_PATH_PROTOCOL *, UINT32, void *) {
  // An empty entry is enough, since the test looks at the number of calls and not at the paths.
  gLegacy->Boots.emplace_back();
  return gLegacyAnswer;
}

TEST(ViolationBox, ALegacyBootRefusedForSecurityShowsTheBoxAndTheNextOptionBoots) {
  struct Case {
    const char *Name;
    EFI_STATUS Answer;
    size_t Boxes;
  };
  // Access denied shows the box when it comes from LoadImage, but not when it comes from a legacy
  // boot.
  const Case cases[] = {
      {"security violation", EFI_SECURITY_VIOLATION, 1},
      {"access denied is no violation here", EFI_ACCESS_DENIED, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InFreshProcess([&c] {
                BootBoard board;
                constexpr UINT16 kHdd = 2;
                board.InstallLegacyBios({kHdd});
                // InstallLegacyBios sets up gLegacy, so its LegacyBoot can be replaced only after
                // that call.
                gLegacy->Protocol.LegacyBoot = RefusingLegacyBoot;
                gLegacyAnswer = c.Answer;
                board.SetVariable(u"Boot0004", gEfiGlobalVariableGuid, LoadOption(1, u"Hard disk", LegacyPath(kHdd)));
                // One group in the legacy order: type 2 in four bytes, length 4, then BBS index 0.
                // The length counts its own two bytes and the one entry.
                std::vector<UINT8> group = {kHdd, 0, 0, 0};
                Append(group, U16s({4, 0}));
                board.SetVariable(u"LegacyDevOrder", gLegacyDevOrderGuid, group);
                BootThenReset(board, 4);
                StartRecordingBoxes(board);
                board.Handshake();
                Problems problems = CheckBoxes(c.Boxes);
                // The target must have been tried, and tried once: a refused legacy boot is not
                // repeated.
                if (gLegacy->Boots.size() != 1)
                  problems.push_back("legacy boots " + std::to_string(gLegacy->Boots.size()));
                return problems;
              }),
              Problems{});
  }
}

constexpr EFI_GUID kShellProtocol = {0x6302D008, 0x7F9B, 0x4F30, {0x87, 0xAC, 0x60, 0xC9, 0xFE, 0xF5, 0xDA, 0x4E}};
constexpr EFI_GUID kShellInterfaceProtocol = {
    0x47C7B223, 0xC42A, 0x11D2, {0x8E, 0x57, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};
constexpr UINT16 kShellImage = 0x21;

// What the image saw while it ran.
struct ShellSeen {
  size_t NotificationsAtStart = 0;
  size_t NotificationsAfterInstall = 0;
  size_t ClearsBeforeInstall = 0;
  sim::TextOutputState Console;
};
ShellSeen gShellSeen;
// The protocol the image installs; null makes it behave like an image that is no shell.
const EFI_GUID *gShellInstalls = nullptr;
EFI_STATUS gShellExit = EFI_SUCCESS;
UINT32 gShellInterface = 0;

EFI_STATUS EFIAPI ShellImage(EFI_HANDLE, EFI_SYSTEM_TABLE *systemTable) {
  sim::Machine &m = *sim::Machine::Current();
  // Both values are taken before the installation, as the baseline for what it sets off.
  gShellSeen.NotificationsAtStart = m.ProtocolNotifications();
  gShellSeen.ClearsBeforeInstall = m.TextOutput().Clears;
  if (gShellInstalls != nullptr) {
    EFI_HANDLE handle = nullptr;
    // The handle starts null, so the protocol lands on a new one. Its notification has to run
    // inside this call, because the lines below already look at its effects.
    systemTable->BootServices->InstallProtocolInterface(&handle, gShellInstalls, EFI_NATIVE_INTERFACE,
                                                        &gShellInterface);
  }
  gShellSeen.NotificationsAfterInstall = m.ProtocolNotifications();
  // A copy of the console state at this moment; what happens after the image returns doesn't
  // change it.
  gShellSeen.Console = m.TextOutput();
  return gShellExit;
}

// An image starts in the mode the POST logo was drawn in, whatever mode the
// screen was put in since; after a text POST the mode is left as it is. The
// display reports an empty EDID, so the quiet-boot mode choice before the
// image changes nothing of its own.
TEST(PostScreenMode, AnImageStartsInTheModeOfTheLogo) {
  struct Case {
    const char *Name;
    UINT8 QuietBoot;
    UINT32 Width;
    UINT32 Height;
  };
  // The screen is put at 800x600 before the launch in both cases. With the logo the launch must
  // bring back 1024x768; after a text POST it must leave 800x600.
  const Case cases[] = {
      {"logo at 1024x768", 1, 1024, 768},
      {"text POST", 0, 800, 600},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InFreshProcess([&c] {
                BootBoard board;
                // The variable is all zeros but for the quiet-boot byte, and it is set before the
                // driver starts.
                Bytes engine(kEngineSetupVariableSize, 0);
                engine[kQuietBootOffset] = c.QuietBoot;
                board.SetVariable(kEngineSetupVariableName, kEngineSetupVariableGuid, engine);
                board.Start();
                Problems problems;
                sim::Machine &m = board.Machine();
                EFI_HANDLE display = m.HandlesWith(gEfiGraphicsOutputProtocolGuid).at(0);
                // Static, because the display handle keeps the pointer after this block ends.
                static EFI_EDID_ACTIVE_PROTOCOL emptyEdid{};
                m.BootServices()->InstallProtocolInterface(&display, &gEfiEdidActiveProtocolGuid, EFI_NATIVE_INTERFACE,
                                                           &emptyEdid);
                // Draws the POST screen, whose mode the launch has to return to. The switch to
                // 800x600 must come later, or there would be nothing to restore.
                ShowSignOnMessage();
                if (m.ScreenWidth() != 1024) problems.push_back("the POST screen is not at 1024x768");
                // The setup or a boot menu left the screen in another mode.
                auto *gop =
                    static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL *>(m.Interface(display, gEfiGraphicsOutputProtocolGuid));
                UINT32 mode800 = 0;
                for (UINT32 mode = 0; mode < gop->Mode->MaxMode; ++mode) {
                  UINTN size = 0;
                  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION *info = nullptr;
                  if (gop->QueryMode(gop, mode, &size, &info) != EFI_SUCCESS) continue;
                  if (info->HorizontalResolution == 800) mode800 = mode;
                  // QueryMode allocates the mode information, and the caller has to free it.
                  m.BootServices()->FreePool(info);
                }
                if (gop->SetMode(gop, mode800) != EFI_SUCCESS) problems.push_back("no 800x600 mode");
                const Bytes path = FilePath(2);
                // Launches the path directly, with no boot option and no load options, so
                // "BootOrder" has no part in this test.
                LaunchBootOption(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(path.data()), nullptr, 0, FALSE);
                // The checks below read the first entry, so another number of started images ends
                // the test here.
                if (gStarted.size() != 1) return Problems{"started " + Order()};
                if (gStarted[0].ScreenWidth != c.Width || gStarted[0].ScreenHeight != c.Height)
                  problems.push_back("started at " + std::to_string(gStarted[0].ScreenWidth) + "x" +
                                     std::to_string(gStarted[0].ScreenHeight));
                return problems;
              }),
              Problems{});
  }
}

TEST(ShellStart, TheNotificationsLiveOnlyWhileTheImageRunsAndAShellGetsATextConsole) {
  struct Case {
    const char *Name;
    const EFI_GUID *Installs;
    EFI_STATUS Exit;
  };
  // The exit codes differ on purpose: success, a load error and an abort must all come back from
  // the launch unchanged, and the cleanup must not depend on them.
  const Case cases[] = {
      {"image returns", nullptr, EFI_SUCCESS},
      {"image fails", nullptr, EFI_LOAD_ERROR},
      {"shell", &kShellProtocol, EFI_SUCCESS},
      {"older shell interface", &kShellInterfaceProtocol, EFI_ABORTED},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InFreshProcess([&c] {
                Problems problems;
                BootBoard board;
                sim::Machine &m = board.Machine();
                // The entry is tied to the image's file GUID, so launching the matching FilePath
                // below runs ShellImage.
                m.RegisterImageEntry(ImageFile(kShellImage), ShellImage);
                board.Start();
                gShellInstalls = c.Installs;
                gShellExit = c.Exit;
                // Taken after the driver start, so that the notifications and events the driver
                // keeps for itself are part of the baseline.
                const size_t notifications = m.ProtocolNotifications();
                const size_t events = m.OpenEvents();
                const Bytes path = FilePath(kShellImage);
                const EFI_STATUS status = LaunchBootOption(
                    reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(path.data()), nullptr, 0, FALSE);
                if (status != c.Exit) problems.push_back("status");
                // The launch adds two notifications, and they must be registered before the image
                // gets control.
                if (gShellSeen.NotificationsAtStart != notifications + 2) problems.push_back("not armed");
                if (c.Installs != nullptr) {
                  // Once a shell has shown itself, both notifications must be gone while the image
                  // is still running, and not just after it returns.
                  if (gShellSeen.NotificationsAfterInstall != notifications) problems.push_back("left after the shell");
                  // Compared with the count before the installation, the screen must have been
                  // cleared again, and the cursor must be on.
                  if (gShellSeen.Console.Clears == gShellSeen.ClearsBeforeInstall || !gShellSeen.Console.CursorVisible)
                    problems.push_back("console for the shell");
                }
                // Holds for the images that install nothing too: there the launch itself has to
                // remove the notifications and close their events, or each launch would leave some
                // behind.
                if (m.ProtocolNotifications() != notifications) problems.push_back("notifications left");
                if (m.OpenEvents() != events) problems.push_back("events left");
                for (const std::string &violation : m.Violations()) problems.push_back(violation);
                return problems;
              }),
              Problems{});
  }
}

}  // namespace

namespace {

// A Driver Health driver that manages one device and answers for it.
struct HealthDriver {
  EFI_DRIVER_HEALTH_PROTOCOL Protocol{};
  EFI_DRIVER_HEALTH_STATUS State = EfiDriverHealthStatusHealthy;
  EFI_STATUS RepairAnswer = EFI_SUCCESS;
  size_t Repairs = 0;
};
// One instance per child process, set up by the test body and read by the two callbacks.
HealthDriver gHealth;

EFI_STATUS EFIAPI HealthOf(EFI_DRIVER_HEALTH_PROTOCOL *, EFI_HANDLE, EFI_HANDLE, EFI_DRIVER_HEALTH_STATUS *status,
                           EFI_DRIVER_HEALTH_HII_MESSAGE **, EFI_HII_HANDLE *) {
  *status = gHealth.State;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RepairDevice(EFI_DRIVER_HEALTH_PROTOCOL *, EFI_HANDLE, EFI_HANDLE, EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
  ++gHealth.Repairs;
  // Only a successful repair makes the device healthy. After a failed one the state stays as it
  // was, so a second health query still reports the need.
  if (!EFI_ERROR(gHealth.RepairAnswer)) gHealth.State = EfiDriverHealthStatusHealthy;
  return gHealth.RepairAnswer;
}

// A protocol of the test's own, there so that the driver has something on the controller to open.
constexpr EFI_GUID kControllerProtocol = {0x2A4C7F10, 0x6E21, 0x4B5D, {0x8C, 0x19, 0x3F, 0x02, 0x7A, 0x55, 0xE1, 0x90}};

TEST(DeviceRepairOnBoot, ARefusedImageIsLoadedAgainOnlyAfterItsDeviceWasRepaired) {
  struct Case {
    const char *Name;
    EFI_DRIVER_HEALTH_STATUS Before;
    EFI_STATUS RepairAnswer;
    const char *Started;
    size_t Repairs;
  };
  // The first load fails in every case. Only "repaired" loads image 1 again and starts it, giving
  // "1 15 ". A failed repair is counted but brings no second load, and the healthy and failed
  // states bring no repair at all.
  const Case cases[] = {
      {"healthy all along", EfiDriverHealthStatusHealthy, EFI_SUCCESS, "15 ", 0},
      {"repaired", EfiDriverHealthStatusRepairRequired, EFI_SUCCESS, "1 15 ", 1},
      {"repair fails", EfiDriverHealthStatusRepairRequired, EFI_DEVICE_ERROR, "15 ", 1},
      {"failed, no repair offered", EfiDriverHealthStatusFailed, EFI_SUCCESS, "15 ", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(InFreshProcess([&c] {
                Problems problems;
                BootBoard board;
                sim::Machine &m = board.Machine();
                // The option's image lies behind a controller the driver manages.
                const Bytes vendor = {0x01, 0x04, 20,   0,    0x31, 0x7D, 0x0E, 0x52, 0x9A, 0x44,
                                      0x4F, 0x1B, 0x80, 0x6C, 0x21, 0x0D, 0x3E, 0x77, 0x19, 0xA4};
                // Static, since the controller's handle keeps a pointer to these bytes.
                static Bytes controllerPath;
                controllerPath = Path({vendor});
                // The option's path begins with the controller's whole path, which is what leads
                // from the image to the controller.
                board.SetVariable(u"Boot0001", gEfiGlobalVariableGuid,
                                  LoadOption(1, u"Behind a controller", Path({vendor, FileNode(1)})));
                BootThenReset(board, 1);
                board.Start();
                // The callbacks and the state are in place before the protocol is installed, so a
                // query right after the installation gets a proper answer.
                gHealth.Protocol.GetHealthStatus = HealthOf;
                gHealth.Protocol.Repair = RepairDevice;
                gHealth.State = c.Before;
                gHealth.RepairAnswer = c.RepairAnswer;
                EFI_HANDLE driver = nullptr;
                EFI_HANDLE controller = nullptr;
                static UINT8 controllerInterface = 0;
                m.BootServices()->InstallProtocolInterface(&driver, &gEfiDriverHealthProtocolGuid, EFI_NATIVE_INTERFACE,
                                                           &gHealth.Protocol);
                m.BootServices()->InstallMultipleProtocolInterfaces(&controller, &gEfiDevicePathProtocolGuid,
                                                                    controllerPath.data(), &kControllerProtocol,
                                                                    &controllerInterface, nullptr);
                void *opened = nullptr;
                // Opening by driver records in the handle database that this driver manages the
                // controller. The health protocol sits on the driver's handle, so this record is
                // the link between the two.
                m.BootServices()->OpenProtocol(controller, &kControllerProtocol, &opened, driver, controller,
                                               EFI_OPEN_PROTOCOL_BY_DRIVER);
                // The first load fails as on a device that needs its repair.
                m.Inject({"LoadImage", 1, EFI_DEVICE_ERROR});
                board.Handshake();
                if (Order() != c.Started) problems.push_back("started " + Order());
                // Counts attempts, so a failed repair must show up as one and must not be tried
                // again.
                if (gHealth.Repairs != c.Repairs) problems.push_back("repairs " + std::to_string(gHealth.Repairs));
                return problems;
              }),
              Problems{});
  }
}

}  // namespace
