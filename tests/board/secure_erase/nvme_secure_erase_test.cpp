// The secure erase of NVMe drives through a recording NVM Express Pass
// Thru on a controller that carries the board's NVMe controller protocol:
// what the page lists, the Format NVM commands of each kind of erase, and
// the answers to a drive that cannot be erased, a failed format and a
// board without AHCI.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/actions/confirm_actions.h"
#include "board/actions/confirmations.h"
#include "board/actions/hot_keys.h"
#include "engine/forms/action_tables.h"
#include "platform/uefi/protocols/pci_io.h"
#include "tests/board/secure_erase/secure_erase_fixture.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/setup/node_pages.h"

namespace {

using Bytes = std::vector<UINT8>;

struct Sent {
  UINT32 Opcode = 0;
  UINT32 Nsid = 0;
  UINT32 Cdw10 = 0;
  UINT64 Timeout = 0;
  bool operator==(const Sent &) const = default;
};

struct ControllerShape {
  std::string Model = "FOYER NVMe";
  UINT16 AdminCommands = 0x0002;  // Format NVM
  UINT8 FormatAttributes = 0;
  std::vector<UINT32> Namespaces = {1};
  UINT16 Vendor = 0x1B36;
  UINT16 Device = 0x0010;
  UINT16 SubsystemVendor = 0x1AF4;
  UINT16 Subsystem = 0x1100;
  UINT64 Blocks = 976773168;
  UINT8 BlockShift = 9;
  bool WithPciIo = true;
};

// One controller: pass thru, PCI I/O, device path and the board's marker.
class FakeNvmeController {
 public:
  FakeNvmeController(EFI_BOOT_SERVICES *bs, const ControllerShape &shape) : shape_(shape) {
    passThru_.Mode = &mode_;
    passThru_.PassThru = &PassThru;
    passThru_.GetNextNamespace = &GetNextNamespace;
    pci_.Pci.Read = &PciRead;
    marker_.PassThru = &passThru_;
    Of()[&passThru_] = this;
    Of()[reinterpret_cast<EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *>(&pci_)] = this;
    bs->InstallProtocolInterface(&handle_, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE, path_);
    bs->InstallProtocolInterface(&handle_, &gEfiNvmExpressPassThruProtocolGuid, EFI_NATIVE_INTERFACE, &passThru_);
    bs->InstallProtocolInterface(&handle_, &gBoardNvmeControllerProtocolGuid, EFI_NATIVE_INTERFACE, &marker_);
    if (shape.WithPciIo) bs->InstallProtocolInterface(&handle_, &gEfiPciIoProtocolGuid, EFI_NATIVE_INTERFACE, &pci_);
  }

  std::vector<Sent> Commands;
  // The opcode whose next command fails, and how.
  UINT32 FailingOpcode = 0;
  EFI_STATUS Failure = EFI_SUCCESS;
  EFI_STATUS NamespaceWalkEnd = EFI_NOT_FOUND;

 private:
  static std::map<const void *, FakeNvmeController *> &Of() {
    static std::map<const void *, FakeNvmeController *> controllers;
    return controllers;
  }

  static EFI_STATUS EFIAPI PassThru(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *This, UINT32 nsid,
                                    EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET *packet, EFI_EVENT) {
    FakeNvmeController &self = *Of().at(This);
    const EFI_NVM_EXPRESS_COMMAND &command = *packet->NvmeCmd;
    EXPECT_EQ(packet->QueueType, static_cast<UINT8>(NvmeQueue::Admin));
    EXPECT_EQ(command.Nsid, nsid);
    EXPECT_NE(command.Flags & nvme_command_flag::kCdw10Valid, 0);
    self.Commands.push_back({command.Cdw0 & 0xFF, command.Nsid, command.Cdw10, packet->CommandTimeout});
    if ((command.Cdw0 & 0xFF) == self.FailingOpcode) return self.Failure;
    if ((command.Cdw0 & 0xFF) != 0x06) return EFI_SUCCESS;
    if (packet->TransferLength != 4096 || packet->TransferBuffer == nullptr) return EFI_INVALID_PARAMETER;
    const Bytes data = command.Cdw10 == 1 ? self.ControllerData() : self.NamespaceData();
    std::copy(data.begin(), data.end(), static_cast<UINT8 *>(packet->TransferBuffer));
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI GetNextNamespace(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *This, UINT32 *nsid) {
    FakeNvmeController &self = *Of().at(This);
    const std::vector<UINT32> &list = self.shape_.Namespaces;
    if (*nsid == 0xFFFFFFFF) {
      if (list.empty()) return self.NamespaceWalkEnd;
      *nsid = list.front();
      return EFI_SUCCESS;
    }
    for (size_t i = 0; i + 1 < list.size(); ++i) {
      if (list[i] != *nsid) continue;
      *nsid = list[i + 1];
      return EFI_SUCCESS;
    }
    return self.NamespaceWalkEnd;
  }

  static EFI_STATUS EFIAPI PciRead(EFI_PCI_IO_PROTOCOL *This, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width,
                                   UINT32 offset, UINTN count, void *buffer) {
    FakeNvmeController &self = *Of().at(This);
    const UINT16 space[] = {self.shape_.Vendor, self.shape_.Device, self.shape_.SubsystemVendor, self.shape_.Subsystem};
    if (width != EfiPciWidthUint16 || count != 2) return EFI_UNSUPPORTED;
    const size_t first = offset == 0 ? 0 : offset == 0x2C ? 2 : 4;
    if (first == 4) return EFI_UNSUPPORTED;
    std::copy(space + first, space + first + 2, static_cast<UINT16 *>(buffer));
    return EFI_SUCCESS;
  }

  Bytes ControllerData() const {
    Bytes data(4096, 0);
    std::copy(shape_.Model.begin(), shape_.Model.end(), data.begin() + 24);
    data[256] = static_cast<UINT8>(shape_.AdminCommands);
    data[524] = shape_.FormatAttributes;
    return data;
  }
  Bytes NamespaceData() const {
    Bytes data(4096, 0);
    for (size_t i = 0; i < 8; ++i) data[8 + i] = static_cast<UINT8>(shape_.Blocks >> (8 * i));
    data[128 + 2] = shape_.BlockShift;
    return data;
  }

  ControllerShape shape_;
  EFI_HANDLE handle_ = nullptr;
  EFI_NVM_EXPRESS_PASS_THRU_MODE mode_{};
  EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL passThru_{};
  EFI_PCI_IO_PROTOCOL pci_{};
  BoardNvmeControllerProtocol marker_{};
  UINT8 path_[10] = {0x01, 0x01, 6, 0, 0x00, 0x03, 0x7F, 0xFF, 4, 0};
};

constexpr UINT32 kIdentify = 0x06;
constexpr UINT32 kFormat = 0x80;
constexpr UINT64 kFormatTimeout = 3600000000;
constexpr UINT32 kUserDataErase = 1u << 9;
constexpr UINT32 kCryptoErase = 2u << 9;

class NvmeSecureErase : public SecureEraseFixture {
 protected:
  static UINT32 Code(BoardAction action) { return ActionCode(action); }
  static std::vector<Sent> Formats(const FakeNvmeController &controller) {
    std::vector<Sent> formats;
    for (const Sent &sent : controller.Commands)
      if (sent.Opcode == kFormat) formats.push_back(sent);
    return formats;
  }
  static void EraseRow(UINTN index) {
    SecureEraseRowClicked(index);
    ASSERT_EQ(ShownText(), EngineString::SecureEraseContinue);
    ConfirmationOk(Code(BoardAction::SecureEraseConfirm));
    ASSERT_EQ(ShownText(), EngineString::SecureEraseLastWarning);
    ConfirmationOk(Code(BoardAction::SecureEraseRun));
  }
};

TEST_F(NvmeSecureErase, ListsEachNamespaceWithTheCapacityOfItsBlockSize) {
  FakeNvmeController first(BS(), {.Model = "First NVMe", .Namespaces = {1, 2}});
  // An inactive namespace identifies as zeros; the walk goes on past it.
  FakeNvmeController inactive(BS(), {.Model = "Inactive NVMe", .Blocks = 0});
  FakeNvmeController second(BS(), {.Model = "4K NVMe", .Blocks = 122096646, .BlockShift = 12});
  FakeNvmeController old(BS(), {.Model = "Old NVMe", .AdminCommands = 0});
  FakeNvmeController bare(BS(), {.Model = "Bare NVMe", .WithPciIo = false});
  BuildSecureErasePage();
  ASSERT_NE(gSecureErasePageNode, nullptr);
  ASSERT_EQ(gSecureEraseDrives.Count(), 5u);
  const struct {
    const char16_t *Name;
    UINT32 Namespace;
    const char16_t *Status;
  } expected[] = {
      {u"First NVMe", 1, u"Ready"},       {u"First NVMe", 2, u"Ready"},        {u"4K NVMe", 1, u"Ready"},
      {u"Old NVMe", 1, u"Not Supported"}, {u"Bare NVMe", 1, u"Not Supported"},
  };
  for (UINTN i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const ErasableDrive &drive = *gSecureEraseDrives.At(i);
    EXPECT_TRUE(drive.IsNvme);
    EXPECT_EQ(std::u16string(drive.Port), u"M2");
    EXPECT_EQ(std::u16string(drive.Name).substr(0, std::u16string(expected[i].Name).size()), expected[i].Name);
    EXPECT_EQ(drive.NamespaceId, expected[i].Namespace);
    EXPECT_EQ(std::u16string(DriveStatusText(drive.Status)), expected[i].Status);
    EXPECT_EQ(std::u16string(drive.Capacity), u"500.1GB");
  }
  // Identify controller (CNS 1), then namespace (CNS 0), of the namespace.
  const std::vector<Sent> identify = {
      {kIdentify, 1, 1, 5000000}, {kIdentify, 1, 0, 5000000}, {kIdentify, 2, 1, 5000000}, {kIdentify, 2, 0, 5000000}};
  EXPECT_EQ(first.Commands, identify);
}

TEST_F(NvmeSecureErase, AnUnexpectedPassThruErrorEndsTheListWithWhatWasFound) {
  FakeNvmeController first(BS(), {.Model = "First NVMe", .Namespaces = {1}});
  first.NamespaceWalkEnd = EFI_DEVICE_ERROR;
  FakeNvmeController second(BS(), {.Model = "Second NVMe"});
  BuildSecureErasePage();
  EXPECT_EQ(gSecureEraseDrives.Count(), 1u);
  EXPECT_TRUE(second.Commands.empty());
}

TEST_F(NvmeSecureErase, FormatNvmOfEachKindOfErase) {
  struct Case {
    const char *Label;
    ControllerShape Shape;
    std::vector<Sent> Formats;
  } cases[] = {
      {"user data", {.FormatAttributes = 0}, {{kFormat, 1, kUserDataErase, kFormatTimeout}}},
      {"cryptographic",
       {.FormatAttributes = 0x04},
       {{kFormat, 1, kUserDataErase, kFormatTimeout}, {kFormat, 1, kCryptoErase, kFormatTimeout}}},
      {"controller that mishandles a cryptographic erase",
       {.FormatAttributes = 0x04, .Vendor = 0x8086, .Device = 0x2522, .SubsystemVendor = 0x8086, .Subsystem = 0x3806},
       {{kFormat, 1, kUserDataErase, kFormatTimeout}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Label);
    FakeNvmeController controller(BS(), c.Shape);
    BuildSecureErasePage();
    ASSERT_EQ(gSecureEraseDrives.Count(), 1u);
    EraseRow(0);
    EXPECT_EQ(gEraseResult, EraseResult::Done);
    EXPECT_EQ(ShownText(), EngineString::SecureEraseDone);
    EXPECT_EQ(ShownCode(), Code(BoardAction::SecureEraseDone));
    EXPECT_EQ(Formats(controller), c.Formats);
    for (EFI_HANDLE handle : Machine().HandlesWith(gBoardNvmeControllerProtocolGuid))
      BS()->UninstallProtocolInterface(handle, &gBoardNvmeControllerProtocolGuid,
                                       Machine().Interface(handle, gBoardNvmeControllerProtocolGuid));
  }
}

TEST_F(NvmeSecureErase, AFailedFormatAndAnUnsupportedDriveSayNotSupportedAndLeaveTheRowsAlive) {
  FakeNvmeController old(BS(), {.Model = "Old NVMe", .AdminCommands = 0});
  FakeNvmeController failing(BS(), {.Model = "Failing NVMe", .FormatAttributes = 0x04});
  failing.FailingOpcode = kFormat;
  failing.Failure = EFI_DEVICE_ERROR;
  BuildSecureErasePage();
  ASSERT_EQ(gSecureEraseDrives.Count(), 2u);

  SecureEraseRowClicked(0);
  EXPECT_EQ(gEraseResult, EraseResult::NotErased);
  EXPECT_EQ(ShownText(), EngineString::SecureEraseUnsupported);
  EXPECT_EQ(ShownCode(), Code(BoardAction::SecureEraseAgain));
  EXPECT_TRUE(Formats(old).empty());

  // The earlier result does not silence the next row.
  EraseRow(1);
  EXPECT_EQ(gEraseResult, EraseResult::NotErased);
  EXPECT_EQ(ShownText(), EngineString::SecureEraseUnsupported);
  // The first format failed: no second one is sent.
  EXPECT_EQ(Formats(failing).size(), 1u);
  ConfirmationOk(Code(BoardAction::SecureEraseAgain));
  EXPECT_EQ(gLastShownPageNode, gSecureErasePageNode);
}

TEST_F(NvmeSecureErase, WithoutAhciThereIsNoPageAndTheMenuActionSaysHowToSetIt) {
  FakeNvmeController controller(BS(), {});
  for (UINT8 mode : {UINT8{1}, UINT8{0}}) {
    SCOPED_TRACE(static_cast<int>(mode));
    SetSataMode(1);
    BuildSecureErasePage();
    EXPECT_EQ(gSecureErasePageNode, nullptr);
    EXPECT_TRUE(controller.Commands.empty());
    // AHCI saved later in this run: still no page to show.
    SetSataMode(mode);
    ASSERT_TRUE(RunMenuAction(static_cast<UINT8>(MenuAction::BoardSetupRead)));
    EXPECT_EQ(ShownText(), EngineString::SecureEraseAhci);
    EXPECT_EQ(ShownTitle(), u"");
    EXPECT_EQ(ShownCode(), ActionCode(BoardAction::Information));
  }
  Machine().GetStore()->Remove(u"Setup",
                               {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}});
  BuildSecureErasePage();
  EXPECT_EQ(gSecureErasePageNode, nullptr);

  SetSataMode(0);
  BuildSecureErasePage();
  ASSERT_NE(gSecureErasePageNode, nullptr);
  RunMenuAction(static_cast<UINT8>(MenuAction::BoardSetupRead));
  EXPECT_EQ(gLastShownPageNode, gSecureErasePageNode);
}

TEST_F(NvmeSecureErase, EscAnswersCancelOnItsPopupsAndAsksBeforeLeavingThePage) {
  FakeNvmeController controller(BS(), {});
  BuildSecureErasePage();
  OpenSecureErasePage(nullptr);
  ASSERT_EQ(gLastShownPageNode, gSecureErasePageNode);
  for (BoardAction step : {BoardAction::SecureEraseConfirm, BoardAction::SecureEraseRun}) {
    SecureEraseRowClicked(0);
    if (step == BoardAction::SecureEraseRun) ConfirmationOk(Code(BoardAction::SecureEraseConfirm));
    ASSERT_EQ(ShownCode(), Code(step));
    EscapeHotKey(nullptr, nullptr, nullptr);
    EXPECT_EQ(gLastShownPageNode, gSecureErasePageNode);
  }
  EXPECT_TRUE(Formats(controller).empty());

  // No stays on the page, Yes goes back to the form page.
  BoxAnswer = kMessageBoxOtherAnswer;
  EscapeHotKey(nullptr, nullptr, nullptr);
  ASSERT_EQ(BoxesAnswered.size(), 1u);
  EXPECT_EQ(static_cast<EngineString>(BoxesAnswered[0].Text), EngineString::SecureEraseLeave);
  EXPECT_EQ(gLastShownPageNode, gSecureErasePageNode);
  BoxAnswer = kMessageBoxFirstButton;
  EscapeHotKey(nullptr, nullptr, nullptr);
  EXPECT_EQ(BoxesAnswered.size(), 2u);
  EXPECT_EQ(gLastShownPageNode, &before_);
}

}  // namespace
