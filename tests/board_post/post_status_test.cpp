// The POST status protocol that the board publishes at driver entry, and
// the hook that decides whether POST asks for the boot password.
#include <optional>

#include "board/post_hooks/post_status.h"
#include "engine/core/board_hooks.h"
#include "engine/core/boot/handshake.h"
#include "engine/core/boot_password.h"
#include "engine/core/post_hot_keys.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr EFI_GUID kCheckUserPasswordGuid = {
    0xEF08280A, 0xBC68, 0x491B, {0xAB, 0x3B, 0x59, 0x25, 0x62, 0xDA, 0xE5, 0x83}};

UINT32 gBoardKeyBootFlow = 0;
// Stands in for the board's key check. Each poll overwrites gBootFlow with the scripted value, so
// setting that value to 0 also withdraws an earlier request.
EFI_STATUS EFIAPI BoardKeyCheck(UINTN) {
  gBootFlow = gBoardKeyBootFlow;
  return EFI_SUCCESS;
}
BOARD_KEY_PROTOCOL gBoardKeys = {BoardKeyCheck};

class PostStatus : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    gEnterSetup = 0;
    gBootFlow = 0;
    gPostTimerEvent = nullptr;
    gPlatformSecurityState = nullptr;
    gPasswordPromptSeen = 0;
    gAccessLevel = static_cast<UINT32>(AccessLevel::None);
  }
  // Installs the protocol and looks it up as another driver would. The check is an EXPECT because
  // ASSERT can't be used in a function that returns a value, so callers that use the pointer
  // assert it themselves.
  POST_STATUS_PROTOCOL *Installed() {
    InstallPostStatusProtocol();
    POST_STATUS_PROTOCOL *status = nullptr;
    EXPECT_EQ(BS()->LocateProtocol(&gPostStatusProtocolGuid, nullptr, reinterpret_cast<void **>(&status)), EFI_SUCCESS);
    return status;
  }
  // The null handle asks for a new one. The protocol database keeps the interface pointer, so the
  // object must outlive its use.
  void Install(const EFI_GUID &guid, void *interface) {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface), EFI_SUCCESS);
  }
};

TEST_F(PostStatus, KeyStatusPollsTheKeysAndReportsTheRequests) {
  Install(gBoardKeyProtocolGuid, &gBoardKeys);
  POST_STATUS_PROTOCOL *protocol = Installed();
  ASSERT_NE(protocol, nullptr);

  // Both outputs start with junk, so the zeros below prove that they are written even when the
  // answer is EFI_NOT_READY.
  UINT8 enterSetup = 0xEE;
  UINT32 bootFlow = 0xEEEE;
  gBoardKeyBootFlow = 0;
  EXPECT_EQ(protocol->GetPostKeyStatus(&enterSetup, &bootFlow), EFI_NOT_READY);
  EXPECT_EQ(enterSetup, 0);
  EXPECT_EQ(bootFlow, 0u);

  gBoardKeyBootFlow = 6;  // the board's key check asks for the boot menu
  EXPECT_EQ(protocol->GetPostKeyStatus(&enterSetup, &bootFlow), EFI_SUCCESS);
  EXPECT_EQ(enterSetup, 0);
  EXPECT_EQ(bootFlow, 6u);

  // The next poll puts the flow back to 0, so the setup request alone must turn the result into
  // EFI_SUCCESS.
  gBoardKeyBootFlow = 0;
  gEnterSetup = 1;
  EXPECT_EQ(protocol->GetPostKeyStatus(&enterSetup, &bootFlow), EFI_SUCCESS);
  EXPECT_EQ(enterSetup, 1);
  EXPECT_EQ(protocol->GetPostKeyStatus(nullptr, &bootFlow), EFI_INVALID_PARAMETER);
}

TEST_F(PostStatus, StoppingTheKeyTimerClosesItOnce) {
  POST_STATUS_PROTOCOL *protocol = Installed();
  ASSERT_NE(protocol, nullptr);
  // Counted before the timer is created, so an equal count afterwards means that the event was
  // closed and not merely cancelled.
  const size_t openBefore = Machine().OpenEvents();
  EFI_EVENT timer = nullptr;
  ASSERT_EQ(BS()->CreateEvent(EVT_TIMER, TPL_CALLBACK, nullptr, nullptr, &timer), EFI_SUCCESS);
  ASSERT_EQ(BS()->SetTimer(timer, TimerPeriodic, 5000000), EFI_SUCCESS);
  gPostTimerEvent = timer;

  EXPECT_EQ(protocol->StopPostKeyTimer(), EFI_SUCCESS);
  EXPECT_EQ(gPostTimerEvent, nullptr);
  EXPECT_EQ(Machine().OpenEvents(), openBefore);
  // With gPostTimerEvent already null there is nothing left to close, and the call still succeeds.
  EXPECT_EQ(protocol->StopPostKeyTimer(), EFI_SUCCESS);
}

TEST_F(PostStatus, PasswordIsAskedUnlessThePlatformWaivesItAndNothingInsists) {
  struct Case {
    std::optional<PLATFORM_SECURITY_STATE_PROTOCOL> Platform;
    std::optional<UINT8> CheckUserPassword;
    bool Asked;
  };
  PLATFORM_SECURITY_STATE_PROTOCOL asks{};
  PLATFORM_SECURITY_STATE_PROTOCOL waives{};
  // The low byte of 0x100 is zero, so reading the field as a single byte would miss the waiver and
  // ask.
  waives.BootPasswordWaived = 0x100;  // beyond the first byte
  PLATFORM_SECURITY_STATE_PROTOCOL insists = waives;
  insists.PasswordRequired = 1;
  // Just the value 1 insists; a 2 leaves the waiver in force.
  PLATFORM_SECURITY_STATE_PROTOCOL otherByte = waives;
  otherByte.PasswordRequired = 2;
  const Case cases[] = {
      {std::nullopt, std::nullopt, true},
      {asks, std::nullopt, true},
      {waives, std::nullopt, false},
      {waives, 0, false},
      {otherByte, 0, false},
      {insists, std::nullopt, true},
      {waives, 1, true},
      {std::nullopt, 0, true},
  };
  // The prompt is skipped when the platform waives it and neither PasswordRequired nor
  // CheckUserPSW is 1. Without the platform's protocol there is no waiver, so even a CheckUserPSW
  // of 0 leads to the prompt.
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Platform ? c.Platform->BootPasswordWaived : 0xDEAD) << " "
                                    << int(c.Platform ? c.Platform->PasswordRequired : 0xFF) << " "
                                    << int(c.CheckUserPassword.value_or(0xFF)));
    // The copy is declared outside the conditional so that the global pointer stays valid during
    // the hook. When the case has no platform, the copy is unused and the pointer is null.
    PLATFORM_SECURITY_STATE_PROTOCOL platform = c.Platform.value_or(asks);
    gPlatformSecurityState = c.Platform ? &platform : nullptr;
    if (c.CheckUserPassword)
      Machine().GetStore()->Set(u"CheckUserPSW", kCheckUserPasswordGuid, 7, {*c.CheckUserPassword});
    else
      Machine().GetStore()->Remove(u"CheckUserPSW", kCheckUserPasswordGuid);
    // This flag is the witness: it has to start at 0 in each round, or an earlier prompt would
    // count for a case that must not ask.
    gPasswordPromptSeen = 0;
    // No password is installed, so an asked prompt returns without drawing.
    EXPECT_EQ(CheckUserPasswordHook() & 0xFF, 0u);
    EXPECT_EQ(gPasswordPromptSeen, c.Asked ? 1 : 0);
  }
}

TEST_F(PostStatus, DriverEntryKeepsThePlatformSecurityState) {
  // The first installation finds no platform protocol and leaves the pointer null. The second,
  // made once the protocol exists, picks it up, so the lookup is repeated at each call.
  Installed();
  EXPECT_EQ(gPlatformSecurityState, nullptr);
  PLATFORM_SECURITY_STATE_PROTOCOL platform{};
  Install(gPlatformSecurityStateProtocolGuid, &platform);
  Installed();
  EXPECT_EQ(gPlatformSecurityState, &platform);
}

}  // namespace
