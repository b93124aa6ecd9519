// The progress window as another driver drives it: it needs a text
// console, an update needs the caller's handle, every update shows its
// percentage under one engine string, and closing leaves nothing behind.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "resources/engine_strings.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/dialogs/progress_window.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT8 kOpen = 1;
constexpr UINT8 kUpdate = 2;
constexpr UINT8 kClose = 3;

// A pointer that records the calls of its two mode members.
struct ModeRecorder {
  enum class Member { Mode, InputMode };
  static inline std::vector<std::pair<Member, UINT32>> Calls;
  static EFI_STATUS EFIAPI SetMode(CORE_POINTER_PROTOCOL *, UINT32 mode) {
    Calls.emplace_back(Member::Mode, mode);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetInputMode(CORE_POINTER_PROTOCOL *, UINT32 mode) {
    Calls.emplace_back(Member::InputMode, mode);
    return EFI_SUCCESS;
  }
};

class ProgressWindowTest : public FirmwareTest {
 protected:
  void SetUp() override {
    Machine().AttachTextOutput();
    RecordImageServices(nullptr, ST());
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    gEngineHiiHandle = hii_packages::Register(
        BS(), hii_packages::SmallList({{"en-US",
                                        {{static_cast<EFI_STRING_ID>(EngineString::ProgressLabel), u"Progress:"},
                                         {static_cast<EFI_STRING_ID>(EngineString::ProgressBoxTitle), u"-"},
                                         {static_cast<EFI_STRING_ID>(EngineString::ProgressBoxText), u"-"}}}}));
    ASSERT_NE(gEngineHiiHandle, nullptr);
    CRootController *controller = GetRootController();
    controller->AddRef();
    pageLayer_->SetController(controller);
    controller->RootView = nullptr;
  }
  void TearDown() override {
    ResetShownPages();
    GetRootController()->SetView(nullptr);
    FirmwareTest::TearDown();
  }
  std::u16string Engine(EFI_STRING_ID id) {
    PoolPtr<CHAR16> text(GetHiiStringCopy(gEngineHiiHandle, id, u"en-US"));
    return text ? std::u16string(reinterpret_cast<const char16_t *>(text.get())) : u"<none>";
  }

  CView root_{nullptr};
  CView *pageLayer_ = new CView(&root_);
};

TEST_F(ProgressWindowTest, UpdatesReuseOneStringAndCloseLeavesNothing) {
  void *handle = nullptr;
  ASSERT_EQ(ShowProgressPopup(kOpen, u"Flash", u"Writing the image", 0, &handle), EFI_SUCCESS);
  ASSERT_NE(ProgressWindowNode(), nullptr);
  EXPECT_EQ(Engine(static_cast<EFI_STRING_ID>(EngineString::ProgressBoxTitle)), u"Flash");
  EXPECT_EQ(Engine(static_cast<EFI_STRING_ID>(EngineString::ProgressBoxText)), u"Writing the image");
  EXPECT_EQ(pageLayer_->GetFirstChild(), NodeView(*ProgressWindowNode()));

  EFI_STRING_ID first = 0;
  for (UINT64 percent = 1; percent <= 50; ++percent) {
    ASSERT_EQ(ShowProgressPopup(kUpdate, nullptr, nullptr, percent, &handle), EFI_SUCCESS);
    if (first == 0) first = ProgressPercentStringId();
    EXPECT_EQ(ProgressPercentStringId(), first) << percent;
  }
  EXPECT_NE(first, 0);
  EXPECT_EQ(Engine(first), u"Progress: 50%");
  // Only the low byte of a percentage counts.
  ShowProgressPopup(kUpdate, nullptr, nullptr, 0x163, &handle);
  EXPECT_EQ(Engine(first), u"Progress: 99%");
  EXPECT_FALSE(gModalDialogActive) << "one turn per call, never left running";

  EXPECT_EQ(ShowProgressPopup(kUpdate, u"Flash", u"Verifying", 60, nullptr), EFI_UNSUPPORTED);
  EXPECT_EQ(Engine(static_cast<EFI_STRING_ID>(EngineString::ProgressBoxText)), u"Verifying") << "texts first";
  EXPECT_EQ(Engine(first), u"Progress: 99%");

  EXPECT_EQ(ShowProgressPopup(kClose, nullptr, nullptr, 0, &handle), EFI_SUCCESS);
  EXPECT_EQ(ProgressWindowNode(), nullptr);
  EXPECT_EQ(pageLayer_->GetFirstChild(), nullptr);
  EXPECT_EQ(ShowProgressPopup(7, nullptr, nullptr, 0, &handle), EFI_SUCCESS);
  EXPECT_EQ(pageLayer_->GetFirstChild(), nullptr) << "other actions show nothing";
}

TEST_F(ProgressWindowTest, PointerModeIsOffWhileTheWindowIsUp) {
  CORE_POINTER_PROTOCOL pointer{};
  pointer.SetMode = ModeRecorder::SetMode;
  pointer.SetInputMode = ModeRecorder::SetInputMode;
  gPointerProtocol = &pointer;
  ModeRecorder::Calls.clear();
  void *handle = nullptr;
  ASSERT_EQ(ShowProgressPopup(kOpen, u"Flash", u"Writing", 0, &handle), EFI_SUCCESS);
  ASSERT_EQ(ShowProgressPopup(kUpdate, nullptr, nullptr, 40, &handle), EFI_SUCCESS);
  ASSERT_EQ(ShowProgressPopup(kClose, nullptr, nullptr, 0, &handle), EFI_SUCCESS);
  gPointerProtocol = nullptr;
  using Member = ModeRecorder::Member;
  EXPECT_EQ(ModeRecorder::Calls, (std::vector<std::pair<Member, UINT32>>{{Member::Mode, 0}, {Member::Mode, 2}}));
}

TEST_F(ProgressWindowTest, WithoutATextConsoleNothingShows) {
  ST()->ConOut = nullptr;
  void *handle = nullptr;
  EXPECT_EQ(ShowProgressPopup(kOpen, u"Flash", u"Writing", 0, &handle), EFI_NOT_READY);
  EXPECT_EQ(ProgressWindowNode(), nullptr);
  EXPECT_EQ(pageLayer_->GetFirstChild(), nullptr);
}

}  // namespace
