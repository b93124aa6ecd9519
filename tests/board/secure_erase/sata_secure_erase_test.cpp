// The secure erase of SATA drives on the simulated controller: which
// drives the page lists and how, the road of a frozen drive through the
// restart, the ATA commands of an erase in their order, and that a
// failure at any step leaves no password on the drive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/actions/confirm_actions.h"
#include "board/actions/confirmations.h"
#include "engine/core/board_requests.h"
#include "engine/core/boot/handshake.h"
#include "resources/build_settings.h"
#include "tests/board/secure_erase/secure_erase_fixture.h"
#include "tests/board/secure_erase/simulated_sata.h"

namespace {

using Commands = std::vector<UINT8>;
using namespace sim::ata;

constexpr EFI_GUID kSecureEraseGuid = {0x97FF3BFE, 0x6AB4, 0x47A6, {0xB6, 0x64, 0xE1, 0x59, 0x6C, 0x18, 0x1E, 0x78}};

// The commands of a whole erase of a drive without a password, after the
// identify that listed it.
const Commands kFullErase = {kIdentify, kSetPassword, kIdentify, kErasePrepare, kEraseUnit, kIdentify};

class SataSecureErase : public SecureEraseFixture {
 protected:
  static UINT32 Code(BoardAction action) { return ActionCode(action); }

  // Through the warnings to the erase of the drive of row index.
  static void EraseRow(UINTN index) {
    SecureEraseRowClicked(index);
    ASSERT_EQ(ShownCode(), Code(BoardAction::SecureEraseConfirm));
    ConfirmationOk(Code(BoardAction::SecureEraseConfirm));
    ASSERT_EQ(ShownText(), EngineString::SecureEraseLastWarning);
    ASSERT_EQ(ShownCode(), Code(BoardAction::SecureEraseRun));
    ConfirmationOk(Code(BoardAction::SecureEraseRun));
  }
};

TEST_F(SataSecureErase, ListsSolidStateDrivesWithPortStatusAndCapacity) {
  sim::SimulatedSataDrive disk({.Model = "Spinning Disk", .Rotating = true, .Port = 0});
  sim::SimulatedSataDrive ready({.Model = "Fast SSD", .Port = 1});
  sim::SimulatedSataDrive frozen({.Model = "Frozen SSD", .FrozenAtPowerOn = true, .Port = 2});
  sim::SimulatedSataDrive old({.Model = "Old SSD", .SecuritySupported = false, .Port = 3, .Sectors = 500118192});
  // A drive on the M.2 socket's SATA function (device 0x11, function 0).
  sim::SimulatedSataDrive socket(
      {.Model = "Socket SSD", .Port = 4, .DevicePath = {0x01, 0x01, 6, 0, 0x00, 0x11, 0x7F, 0xFF, 4, 0}});
  sim::SimulatedSataController controller(Machine(), {&disk, &ready, &frozen, &old, &socket});

  BuildSecureErasePage();
  ASSERT_NE(gSecureErasePageNode, nullptr);
  ASSERT_EQ(gSecureEraseDrives.Count(), 4u);
  const struct {
    const char16_t *Port;
    const char16_t *Name;
    const char16_t *Status;
    const char16_t *Capacity;
  } expected[] = {
      {u"P2", u"Fast SSD", u"Ready", u"500.1GB"},
      {u"P3", u"Frozen SSD", u"Frozen", u"500.1GB"},
      {u"P4", u"Old SSD", u"Not Supported", u"256.0GB"},
      {u"M.2", u"Socket SSD", u"Ready", u"500.1GB"},
  };
  for (UINTN i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const ErasableDrive &drive = *gSecureEraseDrives.At(i);
    EXPECT_EQ(std::u16string(drive.Port), expected[i].Port);
    EXPECT_EQ(std::u16string(drive.Name).substr(0, std::u16string(expected[i].Name).size()), expected[i].Name);
    EXPECT_EQ(std::u16string(drive.Name).size(), 40u);
    EXPECT_EQ(std::u16string(DriveStatusText(drive.Status)), expected[i].Status);
    EXPECT_EQ(std::u16string(drive.Capacity), expected[i].Capacity);
  }
  // Listing a drive sends it nothing but IDENTIFY.
  EXPECT_EQ(ready.Commands(), Commands{kIdentify});
}

TEST_F(SataSecureErase, AFrozenDriveAsksForARestartThatReopensThePageAndThenErases) {
  sim::SimulatedSataDrive drive({.Model = "Frozen SSD", .FrozenAtPowerOn = true});
  sim::SimulatedSataController controller(Machine(), {&drive});
  BuildSecureErasePage();
  ASSERT_EQ(gSecureEraseDrives.Count(), 1u);

  SecureEraseRowClicked(0);
  EXPECT_EQ(ShownText(), EngineString::SecureEraseWarning);
  // The warnings name the drive they are about.
  EXPECT_EQ(ShownTitle(), u"P1  Frozen SSD");
  ASSERT_EQ(ShownCode(), Code(BoardAction::SecureEraseNext));
  ConfirmationOk(Code(BoardAction::SecureEraseNext));
  EXPECT_EQ(gEraseResult, EraseResult::Frozen);
  EXPECT_EQ(ShownText(), EngineString::SecureEraseFrozen);
  ASSERT_EQ(ShownCode(), Code(BoardAction::SecureEraseAtRestart));
  // Nothing was sent to the frozen drive but the identify of its listing.
  EXPECT_EQ(drive.Commands(), Commands{kIdentify});

  EXPECT_TRUE(Resets([] { ConfirmationOk(ActionCode(BoardAction::SecureEraseAtRestart)); }));
  const sim::StoredVariable *request = Machine().GetStore()->Find(u"SecureErase", kSecureEraseGuid);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->Data, std::vector<UINT8>{1});
  EXPECT_EQ(request->Attributes, 7u);

  // The next start: the request enters setup, whose start opens the page
  // (tests/ui/setup), and the drive comes up unfrozen.
  drive.PowerCycle(false);
  drive.ClearCommands();
  gEnterSetup = 0;
  ReadSecureEraseVariable();
  EXPECT_EQ(gEnterSetup, 1);
  BuildSecureErasePage();
  ASSERT_EQ(gSecureEraseDrives.Count(), 1u);
  EXPECT_EQ(gSecureEraseDrives.At(0)->Status, DriveStatus::Ready);

  EraseRow(0);
  EXPECT_EQ(gEraseResult, EraseResult::Done);
  EXPECT_EQ(ShownText(), EngineString::SecureEraseDone);
  EXPECT_EQ(ShownCode(), Code(BoardAction::SecureEraseDone));
  Commands sent = {kIdentify};
  sent.insert(sent.end(), kFullErase.begin(), kFullErase.end());
  EXPECT_EQ(drive.Commands(), sent);
  EXPECT_TRUE(drive.Erased());
  EXPECT_FALSE(drive.PasswordEnabled());
  // The password went out in bytes 2-8 of the block: the build setting.
  std::vector<UINT8> password(32, 0);
  std::copy(std::begin(build_settings::kSecureErasePassword), std::end(build_settings::kSecureErasePassword) - 1,
            password.begin());
  EXPECT_EQ(drive.PasswordsSet(), std::vector<std::vector<UINT8>>{password});
  // Its restart cannot be declined.
  EXPECT_TRUE(Resets([] { ConfirmationCancel(ActionCode(BoardAction::SecureEraseDone)); }));
}

TEST_F(SataSecureErase, AFailureAtAnyStepLeavesNoPasswordOnTheDrive) {
  struct Case {
    const char *Label;
    UINT8 Command;
    int Sending;  // counted from the first command of the erase
    EFI_STATUS Status;
    bool Ignore;
    EraseResult Result;
    EngineString Text;
    Commands Sent;
  } cases[] = {
      {"first identify",
       kIdentify,
       1,
       EFI_DEVICE_ERROR,
       false,
       EraseResult::IdentifyFailed,
       EngineString::SecureEraseLocked,
       {kIdentify}},
      {"set password",
       kSetPassword,
       1,
       EFI_DEVICE_ERROR,
       false,
       EraseResult::PasswordNotSet,
       EngineString::SecureEraseLocked,
       {kIdentify, kSetPassword}},
      {"password that did not take",
       kSetPassword,
       0,
       EFI_SUCCESS,
       true,
       EraseResult::PasswordNotSet,
       EngineString::SecureEraseLocked,
       {kIdentify, kSetPassword, kIdentify, kDisablePassword}},
      {"identify after the password",
       kIdentify,
       2,
       EFI_TIMEOUT,
       false,
       EraseResult::IdentifyFailed,
       EngineString::SecureEraseLocked,
       {kIdentify, kSetPassword, kIdentify, kDisablePassword}},
      {"erase prepare",
       kErasePrepare,
       1,
       EFI_DEVICE_ERROR,
       false,
       EraseResult::ErasePrepareFailed,
       EngineString::SecureEraseLocked,
       {kIdentify, kSetPassword, kIdentify, kErasePrepare, kDisablePassword}},
      {"erase unit aborted",
       kEraseUnit,
       1,
       EFI_DEVICE_ERROR,
       false,
       EraseResult::NotErased,
       EngineString::SecureEraseUnsupported,
       {kIdentify, kSetPassword, kIdentify, kErasePrepare, kEraseUnit, kDisablePassword}},
      {"erase unit timed out",
       kEraseUnit,
       1,
       EFI_TIMEOUT,
       false,
       EraseResult::EraseUnitFailed,
       EngineString::SecureEraseLocked,
       {kIdentify, kSetPassword, kIdentify, kErasePrepare, kEraseUnit, kDisablePassword}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Label);
    sim::SimulatedSataDrive drive({});
    sim::SimulatedSataController controller(Machine(), {&drive});
    BuildSecureErasePage();
    ASSERT_EQ(gSecureEraseDrives.Count(), 1u);
    drive.ClearCommands();
    // The listing's identify was the first sending of IDENTIFY.
    if (c.Ignore) {
      drive.IgnoreCommand(c.Command);
    } else {
      drive.FailCommand(c.Command, c.Command == kIdentify ? c.Sending + 1 : c.Sending, c.Status);
    }
    EraseRow(0);
    EXPECT_EQ(gEraseResult, c.Result);
    EXPECT_EQ(ShownText(), c.Text);
    EXPECT_EQ(ShownCode(), Code(BoardAction::SecureEraseAgain));
    EXPECT_EQ(drive.Commands(), c.Sent);
    EXPECT_FALSE(drive.Erased());
    EXPECT_FALSE(drive.PasswordEnabled());
    drive.PowerCycle(false);
    EXPECT_FALSE(drive.Locked());
    // Ok goes back to the page, and the row answers a click again.
    ConfirmationOk(Code(BoardAction::SecureEraseAgain));
    EXPECT_EQ(gLastShownPageNode, gSecureErasePageNode);
    SecureEraseRowClicked(0);
    EXPECT_EQ(ShownText(), EngineString::SecureEraseContinue);
    ConfirmationCancel(Code(BoardAction::SecureEraseConfirm));
    EXPECT_EQ(gLastShownPageNode, gSecureErasePageNode);
  }
}

TEST_F(SataSecureErase, ALockedDriveIsWarnedAboutAndErasedWithThePasswordItHolds) {
  sim::SimulatedSataDrive drive({});
  sim::SimulatedSataController controller(Machine(), {&drive});
  // An erase stopped at erase prepare whose password disable was lost: the
  // password stays, and the drive locks at the next power-on.
  drive.IgnoreCommand(kDisablePassword);
  BuildSecureErasePage();
  drive.FailCommand(kErasePrepare, 1, EFI_DEVICE_ERROR);
  EraseRow(0);
  ASSERT_TRUE(drive.PasswordEnabled());
  drive.PowerCycle(false);
  ASSERT_TRUE(drive.Locked());

  BuildSecureErasePage();
  ASSERT_EQ(gSecureEraseDrives.Count(), 1u);
  EXPECT_EQ(gSecureEraseDrives.At(0)->Status, DriveStatus::Locked);
  SecureEraseRowClicked(0);
  EXPECT_EQ(ShownText(), EngineString::SecureEraseWarning);
  ConfirmationOk(Code(BoardAction::SecureEraseNext));
  EXPECT_EQ(ShownText(), EngineString::SecureEraseLastWarning);
  ConfirmationOk(Code(BoardAction::SecureEraseRun));
  // ERASE UNIT with the password it holds works on a locked drive.
  EXPECT_EQ(gEraseResult, EraseResult::Done);
  EXPECT_TRUE(drive.Erased());
  EXPECT_FALSE(drive.Locked());
}

}  // namespace
