// The post manager's boxes pointed at the dialogs for a graphical run and
// put back afterwards, the entry boxes' range error box given for the run,
// and a post menu refused before anything shows when its arguments are
// missing or nothing is offered.
#include <gtest/gtest.h>

#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/dialogs/post_manager_dialogs.h"
#include "ui/runtime/dialogs/setup_run_dialogs.h"
#include "ui/widgets/edit_box.h"

namespace {

EFI_STATUS EFIAPI OwnMessageBox(CHAR16 *, CHAR16 *, UINT8, UINT8 *) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI OwnPostMenu(EFI_HANDLE, UINT16, UINT16, PostMenuItem *, UINT16, UINT16 *) { return EFI_UNSUPPORTED; }

class PostManagerDialogsTest : public FirmwareTest {
 protected:
  void SetUp() override { RecordImageServices(nullptr, ST()); }
};

TEST_F(PostManagerDialogsTest, MembersAreRedirectedForTheRunAndPutBack) {
  POST_MANAGER_PROTOCOL protocol{};
  protocol.DisplayMessageBox = &OwnMessageBox;
  protocol.DisplayPostMenu = &OwnPostMenu;
  RedirectPostManagerToDialogs(protocol);
  RedirectPostManagerToDialogs(protocol);  // a second run start keeps the first members
  EXPECT_EQ(protocol.DisplayMessageBox, &DialogDisplayMessageBox);
  EXPECT_EQ(protocol.DisplayPostMenu, &DialogDisplayPostMenu);
  RestorePostManagerMembers(protocol);
  EXPECT_EQ(protocol.DisplayMessageBox, &OwnMessageBox);
  EXPECT_EQ(protocol.DisplayPostMenu, &OwnPostMenu);
  RestorePostManagerMembers(protocol);
  EXPECT_EQ(protocol.DisplayMessageBox, &OwnMessageBox);
}

TEST_F(PostManagerDialogsTest, ARunConnectsTheInstalledPostManagerAndTheRangeErrorBox) {
  POST_MANAGER_PROTOCOL protocol{};
  protocol.DisplayMessageBox = &OwnMessageBox;
  protocol.DisplayPostMenu = &OwnPostMenu;
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gPostManagerProtocolGuid, EFI_NATIVE_INTERFACE, &protocol),
            EFI_SUCCESS);
  ConnectRunDialogs();
  EXPECT_EQ(protocol.DisplayMessageBox, &DialogDisplayMessageBox);
  EXPECT_EQ(protocol.DisplayPostMenu, &DialogDisplayPostMenu);
  EXPECT_EQ(protocol.DisplayPopup, &DialogDisplayPopup);
  EXPECT_EQ(gEntryRangeErrorHandler, &ShowEntryRangeError);
  DisconnectRunDialogs();
  EXPECT_EQ(protocol.DisplayMessageBox, &OwnMessageBox);
  EXPECT_EQ(protocol.DisplayPostMenu, &OwnPostMenu);
  EXPECT_EQ(protocol.DisplayPopup, nullptr);
  EXPECT_EQ(gEntryRangeErrorHandler, nullptr);
  BS()->UninstallProtocolInterface(handle, &gPostManagerProtocolGuid, &protocol);
}

TEST_F(PostManagerDialogsTest, APostMenuWithoutItemsOrAnswerIsRefusedAtOnce) {
  UINT16 selection = 5;
  PostMenuItem hidden{};
  hidden.Text = 40;
  hidden.Kind = static_cast<UINT8>(PostMenuItemKind::Hidden);
  EXPECT_EQ(DialogDisplayPostMenu(nullptr, 0, 0, nullptr, 1, &selection), EFI_INVALID_PARAMETER);
  EXPECT_EQ(DialogDisplayPostMenu(nullptr, 0, 0, &hidden, 1, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(DialogDisplayPostMenu(nullptr, 0, 0, &hidden, 1, &selection), EFI_UNSUPPORTED);
  EXPECT_EQ(selection, 5);
}

}  // namespace
