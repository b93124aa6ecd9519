#include <random>
#include <vector>

#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/console_watch.h"
#include "ui/runtime/redraw/redraw_manager.h"
#include "ui/runtime/redraw/screen.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr INT32 kWidth = 1024;
constexpr INT32 kHeight = 768;

class Redraw : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(nullptr, ST());
    Machine().AttachGraphicsOutput(kWidth, kHeight);
    void *gop = nullptr;
    ASSERT_EQ(BS()->LocateProtocol(&gEfiGraphicsOutputProtocolGuid, nullptr, &gop), EFI_SUCCESS);
    GetScreen()->Attach(static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL *>(gop), kWidth, kHeight);
    root_ = new CView(nullptr);
    root_->SetWidth(kWidth);
    root_->SetHeight(kHeight);
    root_->SetBackgroundColor(0xFF0F1318);
    redraw_ = GetRedrawManager();
    redraw_->Attach(root_);
    Turn();
  }
  void TearDown() override {
    root_->Release();
    FirmwareTest::TearDown();
  }
  // The redraw part of a turn of the event loop.
  void Turn() {
    CEventLoop *loop = GetEventLoop();
    if (loop->RenderRequest) {
      loop->RenderRequest = false;
      loop->FireEvent(LoopEvent::Render);
    }
    if (loop->ComposeRequest) {
      loop->ComposeRequest = false;
      loop->FireEvent(LoopEvent::Compose);
    }
  }
  CView *Card(INT32 x, INT32 y, INT32 width, INT32 height, UINT32 colour) {
    CView *view = new CView(root_);
    view->SetX(x);
    view->SetY(y);
    view->SetWidth(width);
    view->SetHeight(height);
    view->SetBackgroundColor(colour);
    view->MarkDirty();
    return view;
  }
  // Pixels that differ between the screen and the whole tree composed anew.
  size_t DifferencesFromAFullRepaint() {
    CSurface full(kWidth, kHeight);
    ViewRect everything{0, 0, kWidth, kHeight};
    root_->Compose(full.Canvas(), 1, &everything, everything, 0, 0);
    const std::span<const UINT32> screen = Machine().Screen();
    size_t differences = 0;
    for (size_t i = 0; i < screen.size(); ++i) differences += (screen[i] & 0xFFFFFF) != (full.Pixels()[i] & 0xFFFFFF);
    return differences;
  }

  CView *root_ = nullptr;
  CRedrawManager *redraw_ = nullptr;
};

TEST_F(Redraw, ScreenAreaOfAView) {
  struct Case {
    const char *Name;
    INT32 Rotation;
    INT32 Glow;
    ViewRect Expected;
  };
  const Case cases[] = {
      {"plain", 0, 0, {100, 100, 200, 200}},
      {"glowing", 0, 4, {96, 96, 204, 204}},
      // Corners 70.7 px from the centre at 150, 150: 79.3 to 220.7, truncated and widened.
      {"turned 45 degrees", 45, 0, {78, 78, 221, 221}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    CView *view = Card(100, 100, 100, 100, 0xFF3DD6B5);
    view->SetPivotX(50);
    view->SetPivotY(50);
    Turn();
    view->SetGlow(c.Glow != 0);
    view->SetGlowSize(c.Glow);
    view->SetRotation(c.Rotation);
    Turn();
    redraw_->InvalidateView(view);
    ASSERT_EQ(redraw_->DirtyList().Count(), 1);
    const ViewRect &r = redraw_->DirtyList()[0];
    EXPECT_EQ(r.Left, c.Expected.Left);
    EXPECT_EQ(r.Top, c.Expected.Top);
    EXPECT_EQ(r.Right, c.Expected.Right);
    EXPECT_EQ(r.Bottom, c.Expected.Bottom);
    root_->RemoveChild(view);
    Turn();
  }
}

TEST_F(Redraw, OneComposeATurnCopiesOnlyTheChangedArea) {
  CView *card = Card(100, 100, 50, 50, 0xFF3DD6B5);
  CView *other = Card(400, 100, 50, 50, 0xFFFFB84D);
  Turn();
  EXPECT_FALSE(GetEventLoop()->RenderRequest);
  EXPECT_FALSE(GetEventLoop()->ComposeRequest);
  EXPECT_EQ(DifferencesFromAFullRepaint(), 0u);

  const UINT64 idle = GetScreen()->PixelsSent();
  Turn();
  EXPECT_EQ(GetScreen()->PixelsSent(), idle) << "an idle turn sends nothing";

  card->SetX(110);  // the old and new places overlap: one rectangle
  card->SetX(120);
  Turn();
  EXPECT_EQ(GetScreen()->PixelsSent() - idle, 70u * 50);

  const UINT64 moved = GetScreen()->PixelsSent();
  card->SetAlpha(128);
  other->SetAlpha(128);  // apart: two rectangles, one compose
  Turn();
  EXPECT_EQ(GetScreen()->PixelsSent() - moved, 2u * 50 * 50);
  EXPECT_EQ(DifferencesFromAFullRepaint(), 0u);
}

// After any sequence of moves, fades, overlaps and removals the screen
// equals the tree composed anew.
TEST_F(Redraw, DirtyRectanglesMatchAFullRepaint) {
  std::mt19937 random(7);
  auto pick = [&](INT32 low, INT32 high) { return std::uniform_int_distribution<INT32>(low, high)(random); };
  const UINT32 colours[] = {0xFF3DD6B5, 0xFFFFB84D, 0xFFFF6B6B, 0x8028333F, 0xFFF2F5F8};
  std::vector<CView *> views;
  for (int step = 0; step < 80; ++step) {
    SCOPED_TRACE(step);
    const INT32 action = views.empty() ? 0 : pick(0, 6);
    CView *view = views.empty() ? nullptr : views[pick(0, static_cast<INT32>(views.size()) - 1)];
    switch (action) {
      case 0:
        views.push_back(Card(pick(-50, 1000), pick(-50, 740), pick(10, 300), pick(10, 200), colours[pick(0, 4)]));
        break;
      case 1:
        view->SetX(pick(-50, 1000));
        view->SetY(pick(-50, 740));
        break;
      case 2:
        view->SetAlpha(static_cast<UINT8>(pick(0, 255)));
        break;
      case 3:
        view->BringToFront();
        break;
      case 4:
        view->SetWidth(pick(10, 300));
        break;
      case 5:
        view->SetRotation(pick(0, 3) * 30);
        break;
      case 6:
        std::erase(views, view);
        root_->RemoveChild(view);
        break;
    }
    if (pick(0, 2) != 0) {
      Turn();
      ASSERT_EQ(DifferencesFromAFullRepaint(), 0u);
    }
  }
}

}  // namespace

namespace {

// Another driver's question pop-up, as the firmware's text console would
// draw it over the setup: its cells on the screen, its text through ConOut.
void TextPopUp(sim::Machine &machine, const char16_t *question) {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL cells{0xAA, 0x00, 0x00, 0};
  void *gop = nullptr;
  ASSERT_EQ(gBS->LocateProtocol(&gEfiGraphicsOutputProtocolGuid, nullptr, &gop), EFI_SUCCESS);
  auto *output = static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL *>(gop);
  ASSERT_EQ(output->Blt(output, &cells, EfiBltVideoFill, 0, 0, 200, 300, 400, 120, 0), EFI_SUCCESS);
  EXPECT_EQ(gST->ConOut->OutputString(gST->ConOut, reinterpret_cast<const CHAR16 *>(question)), EFI_SUCCESS);
  EXPECT_NE(machine.ConsoleText().find(question), std::u16string::npos) << "the console got the text";
}

// While the watch stands in for the console, the compose after a pop-up
// puts the whole setup back; the watch leaves the console as it found it.
TEST_F(Redraw, TheComposeAfterADriversTextPopUpPutsTheWholeScreenBack) {
  Machine().AttachTextOutput();
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *console = gST->ConOut;
  Card(100, 100, 300, 200, 0xFF3DD6B5);
  Turn();
  ASSERT_EQ(DifferencesFromAFullRepaint(), 0u);

  StartConsoleWatch();
  StartConsoleWatch();  // once is enough
  ASSERT_NE(gST->ConOut, console);
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *watch = gST->ConOut;
  TextPopUp(Machine(), u"Keep the fruit?");
  Turn();
  EXPECT_EQ(DifferencesFromAFullRepaint(), 0u) << "the pop-up's cells stayed";

  StopConsoleWatch();
  EXPECT_EQ(gST->ConOut, console);
  const UINT32 stored = gST->Hdr.CRC32;
  gST->Hdr.CRC32 = 0;
  UINT32 crc = 0;
  ASSERT_EQ(gBS->CalculateCrc32(gST, gST->Hdr.HeaderSize, &crc), EFI_SUCCESS);
  gST->Hdr.CRC32 = stored;
  EXPECT_EQ(stored, crc) << "the system table's checksum";

  // Unwatched, the setup cannot know: the cells stay.
  TextPopUp(Machine(), u"And now?");
  Turn();
  EXPECT_GT(DifferencesFromAFullRepaint(), 0u);

  // A driver that kept the watch from the run still reaches the console.
  EXPECT_EQ(watch->OutputString(watch, reinterpret_cast<const CHAR16 *>(u"Late line")), EFI_SUCCESS);
  EXPECT_NE(Machine().ConsoleText().find(u"Late line"), std::u16string::npos);
}

}  // namespace
