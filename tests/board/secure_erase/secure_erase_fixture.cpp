#include "tests/board/secure_erase/secure_erase_fixture.h"

#include <vector>

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/firmware/simulated_hardware.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/screen.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"

namespace {

constexpr EFI_GUID kDriverFile = {0x6E0B4F21, 0x3C5A, 0x4D7E, {0x9B, 0x12, 0x8A, 0x44, 0x5F, 0x60, 0x71, 0x2C}};
constexpr EFI_GUID kPlatformSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr UINT16 kResetControlPort = 0xCF9;
constexpr UINT32 kFullReset = 0x0E;

// A message box that runs its own loop is answered at its first poll.
EFI_STATUS EFIAPI AnswerBoxes(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *, EFI_KEY_DATA *) {
  if (gModalDialogActive && gLastShownPageNode == gMessagePopupNode && !GetEventLoop()->ModalQuit) {
    SecureEraseFixture::BoxesAnswered.push_back(MessagePopupShown());
    AnswerMessageBox(SecureEraseFixture::BoxAnswer);
  }
  return EFI_NOT_READY;
}
EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL gInput = {nullptr, AnswerBoxes, nullptr, nullptr, nullptr, nullptr};

}  // namespace

UINT8 SecureEraseFixture::BoxAnswer = kMessageBoxFirstButton;
std::vector<MessagePopupContent> SecureEraseFixture::BoxesAnswered;

void SecureEraseFixture::SetUp() {
  gImageHandle = nullptr;
  RecordImageServices(Machine().CreateImageHandle(nullptr, kDriverFile), ST());
  Machine().AttachTextInput();
  Machine().AttachGraphicsOutput(1024, 768);
  EFI_GRAPHICS_OUTPUT_PROTOCOL *gop = nullptr;
  ASSERT_EQ(BS()->LocateProtocol(&gEfiGraphicsOutputProtocolGuid, nullptr, reinterpret_cast<void **>(&gop)),
            EFI_SUCCESS);
  GetScreen()->Attach(gop, 1024, 768);
  ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
  gEngineHiiHandle = hii_packages::Register(BS(), hii_packages::ReadFile(FOYER_ENGINE_HPK));
  ASSERT_NE(gEngineHiiHandle, nullptr);
  GetEventLoop()->KeyCode = nullptr;
  GetEventLoop()->TextInputEx = &gInput;
  gCurrentFormPageNode = &before_;
  gLastShownPageNode = &before_;
  Machine().Hardware().AddPorts(kResetControlPort, 1,
                                {[](UINT64, UINT8) -> UINT32 { return 0; },
                                 [](UINT64, UINT8, UINT32 value) {
                                   if (value == kFullReset) throw sim::ResetRequest{};
                                 }});
  SetSataMode(0);
  RegisterSecureErase();
}

void SecureEraseFixture::TearDown() {
  ShowPageNode(&before_, nullptr);
  FreeMessagePopup();
  GetScreen()->Attach(nullptr, 0, 0);
  FirmwareTest::TearDown();
}

void SecureEraseFixture::SetSataMode(UINT8 mode) {
  std::vector<UINT8> setup(621, 0);
  setup[242] = mode;
  Machine().GetStore()->Set(u"Setup", kPlatformSetupGuid, 7, setup);
}

EngineString SecureEraseFixture::ShownText() { return static_cast<EngineString>(MessagePopupShown().Text); }
std::u16string SecureEraseFixture::ShownTitle() {
  PoolPtr<CHAR16> text(GetHiiStringCopy(gEngineHiiHandle, MessagePopupShown().Title, nullptr));
  return text ? std::u16string(text.get()) : u"<none>";
}

UINT32 SecureEraseFixture::ShownCode() { return MessagePopupShown().ActionCode; }

bool SecureEraseFixture::Resets(const std::function<void()> &step) {
  try {
    step();
  } catch (const sim::ResetRequest &) {
    return true;
  }
  return false;
}
