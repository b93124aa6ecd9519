/*
 * Runs the whole graphical setup on a simulated machine and checks scaling, drawing, the boot
 * menu, resets and what is left after a run. A test attaches a screen and pointer, registers a
 * CSetupContent and calls LaunchGraphicalSetup. The launch calls back into the content to build
 * views and enter the pages, where a posted TurnHook samples the screen and ends the event loop.
 * Views, tooltip and loop callbacks outlive a run, so several tests launch more than once.
 */
#include <functional>
#include <vector>

#include "engine/core/boot/handshake.h"
#include "engine/core/graphical_setup.h"
#include "engine/core/post_state.h"
#include "engine/core/reset_request.h"
#include "engine/forms/text_measure.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/redraw_manager.h"
#include "ui/runtime/setup_main/graphical_setup_main.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/setup_main/setup_content.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/timing/deferred_call.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT32 kAccent = 0xFF3DD6B5;
// The same colour without its alpha byte, as ScreenAt returns it.
constexpr UINT32 kAccentOnScreen = 0x003DD6B5;

// Runs a step at the end of each turn until it says stop, then ends the loop.
class TurnHook : public CDeferredCall {
 public:
  // Gets the turn number, starting at 1, and returns true to be called again on the next turn.
  // Left empty, the loop ends on the first turn.
  std::function<bool(int turn)> Step;
  void Run() override {
    if (Step && Step(++turn_)) {
      // A posted call runs once, so the hook has to post itself again to see another turn.
      Post();
      return;
    }
    GetEventLoop()->Quit = true;
  }

 private:
  int turn_ = 0;
};

// A page of one coloured card, built on the first run and reused after.
class CardContent : public CSetupContent {
 public:
  std::function<bool(int turn)> EachTurn;
  CView *Card = nullptr;
  int Builds = 0;

  void BuildStaticPages(CView *pageLayer) override {
    // The card outlives the run that made it, so later runs return here and Builds stays at 1.
    if (Card != nullptr) return;
    ++Builds;
    Card = new CView(pageLayer);
    // Covers x 100 to 400 and y 200 to 300, so the pixel at 250, 250 lies inside it at scale 1.
    Card->SetX(100);
    Card->SetY(200);
    Card->SetWidth(300);
    Card->SetHeight(100);
    Card->SetBackgroundColor(kAccent);
    Card->MarkDirty();
  }
  void EnterSetupPages() override {
    // A fresh hook for each run makes the turn count start at 1 again.
    hook_ = new TurnHook();
    hook_->Step = EachTurn;
    hook_->Post();
  }
  void OnSetupEnded() override {
    // Relies on EnterSetupPages having made the hook in the same run.
    hook_->Release();
    hook_ = nullptr;
  }

 private:
  TurnHook *hook_ = nullptr;
};

class SetupRun : public FirmwareTest {
 protected:
  void SetUp() override {
    Machine().AttachTextInput();
    RecordImageServices(nullptr, ST());
  }
  void Attach(UINT32 width, UINT32 height) {
    Machine().AttachGraphicsOutput(width, height);
    Machine().AttachCorePointer();
  }
  // Rows follow each other without padding, so a pixel lies at y * width + x. The mask drops the
  // top byte, which carries no colour.
  UINT32 ScreenAt(UINT32 x, UINT32 y) { return Machine().Screen()[y * Machine().ScreenWidth() + x] & 0xFFFFFF; }
};

// Without setup pages a run builds its screen and then reports that there
// was no setup to enter, so the handshake goes on as without graphics.
TEST_F(SetupRun, ScaleFollowsTheModeOfEachRun) {
  Attach(1920, 1080);
  EXPECT_EQ(LaunchGraphicalSetup(), EFI_NOT_FOUND);
  EXPECT_EQ(gScreenWidth, 1920u) << "no mode is the build's 1024 x 768: the current one stays";
  // The scale is the mode's size over 1024 x 768: 1920 / 1024 = 1.875 and 1080 / 768 = 1.40625,
  // each axis on its own.
  EXPECT_FLOAT_EQ(gScaleX, 1.875f);
  EXPECT_FLOAT_EQ(gScaleY, 1.40625f);
  CLabelBox *tooltip = GetRootController()->Tooltip;
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(GetRedrawManager()->TooltipView(), tooltip->GetView());
  EXPECT_EQ(tooltip->GetView()->GetParent(), GetSetupRootView());
  // The tooltip is built hidden, below the root view, and the redraw manager holds the same view.
  EXPECT_FALSE(tooltip->GetView()->IsVisible());
  EXPECT_EQ(tooltip->Label()->textSize, 16) << "12 pixels at 768 lines, truncated";
  gGraphicsOutput->SetMode(gGraphicsOutput, 1);  // 800 x 600
  EXPECT_EQ(LaunchGraphicalSetup(), EFI_NOT_FOUND);
  // 800 / 1024 and 600 / 768 are both 0.78125.
  EXPECT_FLOAT_EQ(gScaleX, 0.78125f);
  EXPECT_FLOAT_EQ(gScaleY, 0.78125f);
  EXPECT_EQ(GetRootController()->Tooltip, tooltip) << "made once, reused";
  // 12 * 0.78125 = 9.375, cut to 9. The label is reused, so its size has to be set anew in each
  // run.
  EXPECT_EQ(tooltip->Label()->textSize, 9);
  EXPECT_EQ(gInGraphicalSetup, 0);
}

// A mode of the setup resolution's width but another height is not the
// setup's mode: without the mode itself the display keeps the one it has.
TEST_F(SetupRun, AModeOfTheSetupWidthButAnotherHeightIsNotTaken) {
  Attach(1024, 600);
  EXPECT_EQ(LaunchGraphicalSetup(), EFI_NOT_FOUND);
  EXPECT_EQ(gScreenHeight, 600u);
  EXPECT_FLOAT_EQ(gScaleX, 1.0f);
  // The width matches and gives 1.0, while 600 / 768 gives 0.78125. Checking the width alone would
  // have passed this mode for the setup's own.
  EXPECT_FLOAT_EQ(gScaleY, 0.78125f);
  gGraphicsOutput->SetMode(gGraphicsOutput, 1);  // 800 x 600
  EXPECT_EQ(LaunchGraphicalSetup(), EFI_NOT_FOUND);
  EXPECT_EQ(gScreenWidth, 800u);
}

TEST_F(SetupRun, NothingIsBuiltWithoutAGraphicsOutputOrACorePointer) {
  EXPECT_EQ(LaunchGraphicalSetup(), EFI_NOT_FOUND);
  // A screen without a pointer is still not enough, and the root view must not be built halfway.
  Machine().AttachGraphicsOutput();
  EXPECT_EQ(LaunchGraphicalSetup(), EFI_NOT_FOUND);
  EXPECT_EQ(GetSetupRootView(), nullptr);
  EXPECT_EQ(gPointerProtocol, nullptr);
}

TEST_F(SetupRun, RequestedResetNeverReturns) {
  Attach(1024, 768);
  // Runs once without and once with the full-reset bit, 0x08, already set in the port.
  for (UINT8 control : {UINT8{0x00}, UINT8{0x08}}) {
    SCOPED_TRACE(static_cast<int>(control));
    Machine().Hardware().AddPortRegister(0xCF9, control);
    gResetRequested = 1;
    // The simulated reset throws, which is how control gets back to the test. Had the launch
    // returned normally, this check would fail.
    EXPECT_THROW(LaunchGraphicalSetup(), sim::ResetRequest);
    ASSERT_TRUE(Machine().LastReset().has_value());
    EXPECT_EQ(Machine().LastReset()->Type, EfiResetWarm);
    // With the full-reset bit the chipset's command was written first.
    EXPECT_EQ(Machine().Hardware().PortValue(0xCF9), control == 0 ? 0u : 0x0Eu);
  }
}

TEST_F(SetupRun, SixRunsInOnePowerOnAllDraw) {
  Attach(1024, 768);
  CardContent content;
  std::vector<UINT32> seen;
  // Ends the run on its first turn, so each run adds exactly one sample.
  content.EachTurn = [&](int turn) {
    seen.push_back(ScreenAt(250, 250));
    return false;
  };
  SetSetupContent(&content);
  for (int run = 0; run < 6; ++run) {
    EXPECT_EQ(LaunchGraphicalSetup(), EFI_SUCCESS);
    EXPECT_EQ(ScreenAt(250, 250), 0u) << "the screen is cleared when a run ends";
  }
  // The content is a local object, so the setup must let go of its address before the test
  // returns.
  SetSetupContent(nullptr);
  // Six equal samples show that the reused card was drawn again after each clearing of the screen.
  EXPECT_EQ(seen, std::vector<UINT32>(6, kAccentOnScreen));
  EXPECT_EQ(content.Builds, 1) << "later runs reuse the views";
  int registrations = 0;
  // Empty slots are skipped. Registering again in each run would give 12 instead of 2.
  for (const auto &entry : GetEventLoop()->EventCallbacks) registrations += entry.Callback != nullptr;
  EXPECT_EQ(registrations, 2) << "render and compose, registered once";
}

TEST_F(SetupRun, GlyphWidthsAreForgottenWheneverARunEndsAndMeasuredAgainAfter) {
  CardContent content;
  content.EachTurn = [](int) { return false; };
  SetSetupContent(&content);
  // No screen, then a run whose pages were never prepared: both end a setup.
  for (bool withScreen : {false, true}) {
    if (withScreen) Attach(1024, 768);
    // Measuring a text is what fills the table, so there is something to forget before each
    // launch.
    GetStringPixelWidth(u"Password");
    ASSERT_NE(gGlyphWidthTable, nullptr);
    LaunchGraphicalSetup();
    EXPECT_EQ(gGlyphWidthTable, nullptr) << (withScreen ? "after a run" : "without a screen");
  }
  SetSetupContent(nullptr);
  GetStringPixelWidth(u"Password");
  EXPECT_NE(gGlyphWidthTable, nullptr);
  // The table is global and was just filled again, so it is freed here for the tests that follow.
  FreeGlyphWidthTable();
}

TEST_F(SetupRun, IdleTurnsSendNoPixels) {
  Attach(1024, 768);
  CardContent content;
  size_t bltsAfterFirstFrame = 0;
  content.EachTurn = [&](int turn) {
    // The hook runs at the end of a turn, so the first frame's transfers are already in this
    // count.
    if (turn == 1) bltsAfterFirstFrame = Machine().Calls("Blt");
    if (turn < 10) return true;
    // Compared on turn 10, after nine turns in which nothing changed.
    EXPECT_EQ(Machine().Calls("Blt"), bltsAfterFirstFrame);
    return false;
  };
  SetSetupContent(&content);
  EXPECT_EQ(LaunchGraphicalSetup(), EFI_SUCCESS);
  SetSetupContent(nullptr);
  // Without this, a run that never drew anything would pass the comparison too.
  EXPECT_GT(bltsAfterFirstFrame, 0u);
}

// A boot menu that paints the screen while it shows, as the real one does.
class BootMenuContent : public CSetupContent {
 public:
  // One entry per menu shown, so it tells both how often the menu ran and what gEnterSetup was
  // then.
  std::vector<UINT8> EnterSetupDuringMenu;
  UINT32 ScreenWhenPagesOpen = 0;
  std::function<void(UINT32 colour)> Paint;
  std::function<UINT32()> Sample;

  // Setting the mode cleared the screen: this stands for what was on it.
  void BuildStaticPages(CView *) override { Paint(0x123456); }
  void RunBootMenu() override {
    EnterSetupDuringMenu.push_back(gEnterSetup);
    Paint(0xFF6B6B);
  }
  void EnterSetupPages() override {
    // Sampled before the loop starts, so it shows what the menu left behind and not a new frame.
    ScreenWhenPagesOpen = Sample();
    // The hook has no Step and so ends the loop on its first turn.
    leave_ = new TurnHook();
    leave_->Post();
  }
  void OnSetupEnded() override {
    leave_->Release();
    leave_ = nullptr;
  }

 private:
  TurnHook *leave_ = nullptr;
};

TEST_F(SetupRun, BootMenuAskedForAtPostRunsFirstAndGivesTheScreenBack) {
  Attach(1024, 768);
  auto *gop = static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL *>(
      Machine().Interface(Machine().HandlesWith(gEfiGraphicsOutputProtocolGuid)[0], gEfiGraphicsOutputProtocolGuid));
  BootMenuContent content;
  content.Paint = [&](UINT32 colour) {
    // The pixel's fields run blue, green, red: 0x123456 becomes 0x56, 0x34, 0x12.
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL pixel{static_cast<UINT8>(colour), static_cast<UINT8>(colour >> 8),
                                        static_cast<UINT8>(colour >> 16), 0};
    gop->Blt(gop, &pixel, EfiBltVideoFill, 0, 0, 0, 0, 1024, 768, 0);
  };
  content.Sample = [&] { return ScreenAt(500, 500); };
  SetSetupContent(&content);
  gPostState = PostState::BootMenuRequested;
  // Set beforehand to show that the menu sees 0 and that the request is put back to 1 afterwards.
  gEnterSetup = 1;
  EXPECT_EQ(LaunchGraphicalSetup(), EFI_SUCCESS);
  SetSetupContent(nullptr);
  EXPECT_EQ(content.EnterSetupDuringMenu, std::vector<UINT8>{0});
  EXPECT_EQ(gEnterSetup, 1);
  EXPECT_EQ(gPostState, PostState::GraphicalSetup);
  // The order is 0x123456 while building, 0xFF6B6B from the menu, then 0x123456 again when the
  // pages open.
  EXPECT_EQ(content.ScreenWhenPagesOpen, 0x123456u) << "the screen before the menu is back";
}

}  // namespace

// Pages whose formsets cannot be loaded: the run ends at once, without an
// event loop that nothing on the screen could end, and counts as no setup.
class FailingPages : public CSetupContent {
 public:
  int Entries = 0;
  int Ended = 0;
  // Calls the real page entry with no formsets loaded, so preparing the pages fails. No hook is
  // posted, and a loop started here would have nothing to end it.
  void EnterSetupPages() override {
    ++Entries;
    EnterGraphicalSetup();
  }
  void OnSetupEnded() override { ++Ended; }
};

TEST_F(SetupRun, PagesThatCannotLoadEndTheRunWithoutALoop) {
  Attach(1024, 768);
  FailingPages content;
  SetSetupContent(&content);
  EXPECT_EQ(LaunchGraphicalSetup(), EFI_NOT_FOUND);
  EXPECT_EQ(LaunchGraphicalSetup(), EFI_NOT_FOUND) << "and again on the next entry";
  SetSetupContent(nullptr);
  EXPECT_EQ(content.Entries, 2);
  // The end of a run is reported even when its pages failed, once for each entry.
  EXPECT_EQ(content.Ended, 2);
  EXPECT_EQ(gSetupPagesPrepared, 0);
}
