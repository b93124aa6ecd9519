// The input panel hosted in its window, against a simulated panel that
// draws through the interface it is handed and reads the pointer it is
// handed, as a platform's panel does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/console_notify.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/input_panel.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/pointer/input_panel_bridge.h"
#include "ui/runtime/pointer/input_panel_window.h"
#include "ui/runtime/pointer/input_panel_wrappers.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/setup/value_format.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/edit_box.h"
#include "ui/widgets/text_area.h"

namespace {

// The picture covers x 400 to 599 and y 500 to 599 of the 1024 x 768 screen, which leaves room for
// the frame on every side.
constexpr UINT32 kPanelWidth = 200;
constexpr UINT32 kPanelHeight = 100;
constexpr INT32 kPanelLeft = 400;
constexpr INT32 kPanelTop = 500;
// The title strip's height follows the panel's: 100 / 5 = 20 rows. It is signed because it enters
// coordinate sums.
constexpr INT32 kTitle = kPanelHeight / 5;
constexpr UINT32 kOpaque = 0xFF000000;

class InputPanelTest : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(nullptr, ST());
    Machine().AttachGraphicsOutput(1024, 768);
    Machine().AttachCorePointer();
    BS()->LocateProtocol(&gEfiGraphicsOutputProtocolGuid, nullptr, reinterpret_cast<void **>(&gGop));
    BS()->LocateProtocol(&gCorePointerProtocolGuid, nullptr, reinterpret_cast<void **>(&gCorePointer));
    root.SetWidth(1024);
    root.SetHeight(768);
    CRootController *controller = GetRootController();
    controller->AddRef();  // the page layer's reference
    pageLayer->SetController(controller);
    pageLayer->SetWidth(1024);
    pageLayer->SetHeight(768);
    controller->RootView = nullptr;  // the test owns the root
    controller->ScreenWidth = 1024;
    controller->ScreenHeight = 768;
  }
  void InstallPanel() { ASSERT_NE(panel.Install(Machine()), nullptr); }

  // Takes coordinates relative to the picture, not the screen, and needs the window to exist.
  UINT32 WindowPixel(UINT32 x, UINT32 y) const { return gInputPanelWindow->Picture()[y * kPanelWidth + x]; }
  // Pass the size of panel.Calls noted before an action to get just the calls which that action
  // caused.
  std::vector<std::string> CallsSince(size_t from) const {
    return {panel.Calls.begin() + static_cast<std::ptrdiff_t>(from), panel.Calls.end()};
  }

  // root has to stay declared before pageLayer, whose initializer hands root's address to the new
  // view.
  CView root{nullptr};
  CView *pageLayer = new CView(&root);
  sim::SimulatedInputPanel panel{kPanelWidth, kPanelHeight, kPanelLeft, kPanelTop};
};

TEST_F(InputPanelTest, WithoutAPanelEveryCallerGetsTheLocateFailure) {
  // Without a panel each entry point must fail or do nothing, and none may leave a window, a child
  // of the page layer or a filled-in output interface behind.
  EXPECT_EQ(SetPointerMode(PointerModeKind::Text), EFI_NOT_FOUND);
  EXPECT_EQ(ToggleInputPanel(), EFI_NOT_FOUND);
  EXPECT_FALSE(RouteInputPanelPointer(450, 550));
  RestorePointerMode();
  EXPECT_EQ(gInputPanelWindow, nullptr);
  EXPECT_EQ(pageLayer->GetFirstChild(), nullptr);
  EXPECT_EQ(gInputPanelGop.Blt, nullptr);
}

TEST_F(InputPanelTest, ToggleShowsThePanelInAWindowAroundItsPictureAndHidesItAgain) {
  InstallPanel();
  ASSERT_EQ(ToggleInputPanel(), EFI_SUCCESS);
  // The order matters: the panel holds its pointer and its output before it is started, and its
  // picture is read only once it is shown.
  EXPECT_EQ(panel.Calls, (std::vector<std::string>{"SetPointer", "SetGraphicsOutput", "Start", "Show", "ReadPicture"}));
  EXPECT_EQ(panel.Output, &gInputPanelGop);
  EXPECT_TRUE(panel.OutputEnabled);
  EXPECT_TRUE(panel.Active());
  EXPECT_TRUE(gInputPanelShown);

  CView *window = gInputPanelView;
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->GetParent(), pageLayer);
  EXPECT_EQ(pageLayer->GetLastChild(), window);
  // A frame of 2 on the left, right and bottom and the title strip on top;
  // the picture's view lies exactly where the panel draws.
  EXPECT_EQ(window->GetAbsoluteX(), kPanelLeft - 2);
  // With the numbers above the window starts at (398, 480) and measures 204 x 122: 2 + 200 + 2
  // across and 20 + 100 + 2 down.
  EXPECT_EQ(window->GetAbsoluteY(), kPanelTop - kTitle);
  EXPECT_EQ(window->GetWidth(), static_cast<INT32>(kPanelWidth) + 4);
  EXPECT_EQ(window->GetHeight(), kTitle + static_cast<INT32>(kPanelHeight) + 2);
  CView *inner = gInputPanelWindow->InnerView();
  EXPECT_EQ(inner->GetAbsoluteX(), kPanelLeft);
  EXPECT_EQ(inner->GetAbsoluteY(), kPanelTop);
  EXPECT_EQ(inner->GetWidth(), static_cast<INT32>(kPanelWidth));
  EXPECT_EQ(inner->GetHeight(), static_cast<INT32>(kPanelHeight));
  EXPECT_TRUE(inner->GetShowImage());
  // The panel's pixels carry no alpha, so the window's copy has the top byte set. Pixel (7, 3) is
  // element 607 of both buffers.
  EXPECT_EQ(WindowPixel(7, 3), panel.Picture[3 * kPanelWidth + 7] | kOpaque);

  const size_t before = panel.Calls.size();
  ASSERT_EQ(ToggleInputPanel(), EFI_SUCCESS);
  EXPECT_EQ(CallsSince(before), (std::vector<std::string>{"Hide"}));  // opened once, started once
  EXPECT_FALSE(gInputPanelShown);
  // Hiding leaves the window in the page layer, ready for the next toggle.
  EXPECT_EQ(pageLayer->GetFirstChild(), window);
}

TEST_F(InputPanelTest, TheEndOfARunHandsThePanelBackAndTheNextRunReusesTheWindow) {
  InstallPanel();
  ASSERT_EQ(ToggleInputPanel(), EFI_SUCCESS);
  CView *window = gInputPanelView;
  // Closing goes further than hiding: the panel loses its pointer and output and gInputPanel is
  // cleared, while the window stays allocated, only invisible.
  CloseInputPanel();
  EXPECT_EQ(gInputPanel, nullptr);
  EXPECT_FALSE(panel.Active());
  EXPECT_EQ(panel.PointerGiven, nullptr);
  EXPECT_EQ(panel.Output, nullptr);
  EXPECT_FALSE(window->IsVisible());
  EXPECT_FALSE(RouteInputPanelPointer(kPanelLeft + 10, kPanelTop + 10));

  ASSERT_EQ(ToggleInputPanel(), EFI_SUCCESS);
  EXPECT_EQ(gInputPanelView, window);
  EXPECT_EQ(pageLayer->GetFirstChild(), pageLayer->GetLastChild());  // one window
  // The closed panel was forgotten, so the second run starts it afresh; the count of 2 holds
  // although the window is the old one.
  EXPECT_EQ(panel.CallCount("Start"), 2u);
  EXPECT_TRUE(panel.Active());
  EXPECT_TRUE(window->IsVisible());
}

TEST_F(InputPanelTest, AnEntryBoxShowsThePanelForAsLongAsItHasTheFocus) {
  InstallPanel();
  struct Case {
    PointerModeKind Kind;
    InputPanelMode Mode;
  };
  // Hexadecimal entry needs the letters A to F, so it asks for the text layout and not for the
  // decimal one.
  const Case cases[] = {
      {PointerModeKind::Decimal, InputPanelMode::Decimal},
      {PointerModeKind::Hexadecimal, InputPanelMode::Text},
      {PointerModeKind::Text, InputPanelMode::Text},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(SetPointerMode(c.Kind), EFI_SUCCESS);
    EXPECT_EQ(panel.Mode, c.Mode);
    EXPECT_TRUE(panel.Active());
    // The flag marks a panel that was brought up for an entry box. RestorePointerMode hides the
    // panel in that case and clears the flag; a panel the page toggled on keeps the flag false and
    // stays up, as the end of this test checks.
    EXPECT_TRUE(gInputPanelTemporary);
    RestorePointerMode();
    EXPECT_FALSE(panel.Active());
    EXPECT_FALSE(gInputPanelTemporary);
    EXPECT_EQ(panel.Mode, InputPanelMode::Off);
  }
  // RestorePointerMode left the mode Off, so a distinct value is planted to show that Keep brings
  // the panel up without choosing a layout.
  panel.Mode = InputPanelMode::Decimal;
  ASSERT_EQ(SetPointerMode(PointerModeKind::Keep), EFI_SUCCESS);
  EXPECT_EQ(panel.Mode, InputPanelMode::Decimal);
  RestorePointerMode();

  // Shown by the page: an entry box neither takes it over nor hides it.
  ASSERT_EQ(ToggleInputPanel(), EFI_SUCCESS);
  ASSERT_EQ(SetPointerMode(PointerModeKind::Text), EFI_SUCCESS);
  EXPECT_FALSE(gInputPanelTemporary);
  RestorePointerMode();
  EXPECT_TRUE(panel.Active());
}

// A decimal question gets the digits, and texts, passwords and
// hexadecimal numbers the layout with letters; the panel stays up until
// the entry loses the focus.
TEST_F(InputPanelTest, AClickedEntryAsksForTheLayoutOfItsValue) {
  InstallPanel();
  struct Case {
    const char *Name;
    ValueFormat Format;
    // Allocated while the case table is built; the loop frees each payload after its box has left
    // the page layer.
    void *Payload;
    InputPanelMode Mode;
  };
  const Case cases[] = {
      {"decimal", ValueFormat::UInt16,
       NewNumericPayload(NodePayloadKind::UInt16, 0, 100, 1, NumericDisplay::UnsignedDecimal), InputPanelMode::Decimal},
      {"signed", ValueFormat::Int16,
       NewNumericPayload(NodePayloadKind::Int16, static_cast<UINT64>(-100), 100, 1, NumericDisplay::SignedDecimal),
       InputPanelMode::Decimal},
      {"hexadecimal", ValueFormat::UInt16,
       NewNumericPayload(NodePayloadKind::UInt16, 0, 0xFFFF, 1, NumericDisplay::Hexadecimal), InputPanelMode::Text},
      {"string", ValueFormat::Text, NewLengthLimitsPayload(0, 20), InputPanelMode::Text},
      {"password", ValueFormat::Password, NewLengthLimitsPayload(0, 8), InputPanelMode::Text},
  };
  int item = 0;
  for (const Case &c : cases) {
    auto *box = new CEditBox(pageLayer);
    // Gives up the creator's reference. The box lives on through its view in the page layer, so
    // nothing may use it after RemoveChild at the end of the round.
    box->Release();
    box->SetContext(&item);
    box->SetPayload(c.Payload);
    box->SetFormat(static_cast<UINT32>(c.Format));
    box->SetInteractive(true);
    box->SetState(ControlState::Normal);
    box->OnClick(1, 1, 0, box->GetView());
    EXPECT_EQ(panel.Mode, c.Mode) << c.Name;
    EXPECT_TRUE(panel.Active()) << c.Name;
    // Moving the panel by its frame is a click outside the entry.
    box->OnOutsideClick(1, 1, 0, pageLayer);
    EXPECT_TRUE(panel.Active()) << c.Name;
    // Losing the focus is what puts the panel away, so the next case starts with the mode Off.
    box->OnBlur();
    EXPECT_EQ(panel.Mode, InputPanelMode::Off) << c.Name;
    pageLayer->RemoveChild(box->GetView());
    FreeNodePayload(c.Payload);
  }

  // The text area is given neither payload nor format and still asks for the text layout.
  auto *area = new CTextArea(pageLayer);
  area->Release();
  area->SetContext(&item);
  area->SetInteractive(true);
  area->SetState(ControlState::Normal);
  area->OnClick(1, 1, 0, area->GetView());
  EXPECT_EQ(panel.Mode, InputPanelMode::Text) << "text area";
  area->OnOutsideClick(1, 1, 0, pageLayer);
  EXPECT_TRUE(panel.Active()) << "text area";
  area->OnBlur();
  EXPECT_FALSE(panel.Active()) << "text area";
  pageLayer->RemoveChild(area->GetView());
}

TEST_F(InputPanelTest, ThePanelGetsThePointerOnlyStrictlyInsideItsPicture) {
  InstallPanel();
  ASSERT_EQ(ToggleInputPanel(), EFI_SUCCESS);
  struct Case {
    INT32 X, Y;
    bool Panel;
  };
  // Points count from x 401 to 599 and y 501 to 599. The left and top edges (400, 500) are left
  // out, and 600 is already past the picture, so (599, 599) is the last point that goes to the
  // panel.
  const Case cases[] = {
      {kPanelLeft + 1, kPanelTop + 1, true},
      {kPanelLeft + 100, kPanelTop + 50, true},
      {kPanelLeft, kPanelTop + 50, false},  // on the left edge
      {kPanelLeft + 100, kPanelTop, false},
      {kPanelLeft + 200, kPanelTop + 50, false},
      {kPanelLeft + 199, kPanelTop + 99, true},
      {kPanelLeft + 100, kPanelTop + 100, false},
      {10, 10, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(RouteInputPanelPointer(c.X, c.Y), c.Panel) << c.X << "," << c.Y;
    // Routing also switches the panel's pointer: inside it holds the wrapper, outside it holds
    // null.
    EXPECT_EQ(panel.PointerGiven, c.Panel ? &gInputPanelPointer : nullptr) << c.X << "," << c.Y;
    // Through the pointer it holds, the panel reads the real pointer only
    // over its picture.
    Machine().SetPointer(c.X, c.Y);
    // The button is queued for the outside points too, so a refusal there comes from the position
    // and not from an empty queue.
    Machine().QueuePointerButton(CorePointerButton::Left);
    // The odd starting values show that a refused read still writes its outputs: position and
    // button come back as 0, not as -1 and 99.
    INT32 x = -1;
    INT32 y = -1;
    INT32 z = -1;
    UINT32 button = 99;
    EXPECT_EQ(gInputPanelPointer.GetPosition(&gInputPanelPointer, &x, &y, &z), c.Panel ? EFI_SUCCESS : EFI_NOT_READY);
    EXPECT_EQ(x, c.Panel ? c.X : 0);
    EXPECT_EQ(y, c.Panel ? c.Y : 0);
    EXPECT_EQ(gInputPanelPointer.GetButton(&gInputPanelPointer, &button), c.Panel ? EFI_SUCCESS : EFI_NOT_READY);
    EXPECT_EQ(button, c.Panel ? static_cast<UINT32>(CorePointerButton::Left) : 0u);
  }

  // While the window is dragged by its frame the panel gets nothing.
  gInputPanelWindow->SetMoveOnPress(true);
  EXPECT_FALSE(RouteInputPanelPointer(kPanelLeft + 100, kPanelTop + 50));
  gInputPanelWindow->SetMoveOnPress(false);
  // Hidden, the panel gets nothing and its pointer reads are refused.
  ASSERT_EQ(ToggleInputPanel(), EFI_SUCCESS);
  EXPECT_FALSE(RouteInputPanelPointer(kPanelLeft + 100, kPanelTop + 50));
  INT32 x = 0, y = 0, z = 0;
  // A hidden panel gets EFI_UNSUPPORTED, which differs from the EFI_NOT_READY of a shown panel
  // whose pointer is elsewhere.
  EXPECT_EQ(gInputPanelPointer.GetPosition(&gInputPanelPointer, &x, &y, &z), EFI_UNSUPPORTED);
}

TEST_F(InputPanelTest, TheOverlayKeepsThePanelsPointsFromTheViews) {
  InstallPanel();
  ASSERT_EQ(ToggleInputPanel(), EFI_SUCCESS);
  CPointerOverlay *overlay = GetInputPanelOverlay();
  EXPECT_TRUE(overlay->ClaimsPoint(kPanelLeft + 10, kPanelTop + 10));
  // x = 399 lies on the 2-pixel frame, which stays with the views; otherwise the window could not
  // be dragged by it.
  EXPECT_FALSE(overlay->ClaimsPoint(kPanelLeft - 1, kPanelTop + 10));
}

TEST_F(InputPanelTest, BlockTransfersLandInThePictureClippedToIt) {
  // Called directly because the interface's Blt member is null until a panel has been opened. With
  // no window yet there is nothing to draw into.
  EXPECT_EQ(InputPanelBlt(&gInputPanelGop, nullptr, EfiBltBufferToVideo, 0, 0, 0, 0, 1, 1, 0), EFI_NOT_FOUND);
  InstallPanel();
  ASSERT_EQ(ToggleInputPanel(), EFI_SUCCESS);
  // A copy, since panel.Picture is overwritten below and the untouched pixels are compared with
  // the first drawing.
  const std::vector<UINT32> first = panel.Picture;

  // The panel redraws one key: only that rectangle changes.
  for (UINT32 y = 10; y < 20; y++)
    for (UINT32 x = 30; x < 50; x++) panel.Picture[y * kPanelWidth + x] = 0x00FF0000;
  // The rectangle covers x 30 to 49 and y 10 to 19, so (30, 10) and (49, 19) are its corners and
  // (29, 10) and (30, 20) its nearest neighbours outside.
  ASSERT_EQ(panel.DrawRect(30, 10, 20, 10), EFI_SUCCESS);
  EXPECT_EQ(WindowPixel(30, 10), 0xFFFF0000u);
  EXPECT_EQ(WindowPixel(49, 19), 0xFFFF0000u);
  EXPECT_EQ(WindowPixel(29, 10), first[10 * kPanelWidth + 29] | kOpaque);
  EXPECT_EQ(WindowPixel(30, 20), first[20 * kPanelWidth + 30] | kOpaque);

  // A rectangle hanging over the picture's right and bottom edges, taken
  // from (2, 1) of a buffer 8 pixels wide.
  std::vector<UINT32> buffer(8 * 6, 0x0000FF00);
  buffer[1 * 8 + 2] = 0x000000FF;
  // The 6 x 5 rectangle lands at (198, 97) of the picture, where only 2 x 3 pixels fit. Buffer
  // pixel (2, 1) goes to (198, 97) and (3, 3) to (199, 99); column 197 must keep its old pixel.
  ASSERT_EQ(gInputPanelGop.Blt(&gInputPanelGop, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(buffer.data()),
                               EfiBltBufferToVideo, 2, 1, kPanelLeft + kPanelWidth - 2, kPanelTop + kPanelHeight - 3, 6,
                               5, 8 * sizeof(UINT32)),
            EFI_SUCCESS);
  EXPECT_EQ(WindowPixel(kPanelWidth - 2, kPanelHeight - 3), 0xFF0000FFu);
  EXPECT_EQ(WindowPixel(kPanelWidth - 1, kPanelHeight - 1), 0xFF00FF00u);
  EXPECT_EQ(WindowPixel(kPanelWidth - 3, kPanelHeight - 1),
            first[(kPanelHeight - 1) * kPanelWidth + kPanelWidth - 3] | kOpaque);

  // Reading back into a buffer at an offset, with its own row length.
  std::vector<UINT32> back(10 * 4, 0);
  // Reads 3 x 2 pixels from (29, 9) of the picture to (1, 1) of a buffer 10 wide. So back[11] is
  // the old pixel (29, 9), back[22] is the red (30, 10), and back[0] stays untouched.
  ASSERT_EQ(gInputPanelGop.Blt(&gInputPanelGop, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(back.data()),
                               EfiBltVideoToBltBuffer, kPanelLeft + 29, kPanelTop + 9, 1, 1, 3, 2, 10 * sizeof(UINT32)),
            EFI_SUCCESS);
  EXPECT_EQ(back[1 * 10 + 1], first[9 * kPanelWidth + 29] | kOpaque);
  EXPECT_EQ(back[2 * 10 + 2], 0xFFFF0000u);
  EXPECT_EQ(back[0], 0u);

  // The whole picture again.
  panel.Picture.assign(panel.Picture.size(), 0x00123456);
  ASSERT_EQ(panel.DrawAll(), EFI_SUCCESS);
  EXPECT_EQ(WindowPixel(0, 0), 0xFF123456u);
  EXPECT_EQ(WindowPixel(kPanelWidth - 1, kPanelHeight - 1), 0xFF123456u);

  // Drawing nothing hides the window; drawing shows it again.
  ASSERT_EQ(gInputPanelGop.Blt(&gInputPanelGop, nullptr, EfiBltBufferToVideo, 0, 0, 0, 0, 1, 1, 0), EFI_SUCCESS);
  EXPECT_FALSE(gInputPanelView->IsVisible());
  ASSERT_EQ(panel.DrawRect(0, 0, 1, 1), EFI_SUCCESS);
  EXPECT_TRUE(gInputPanelView->IsVisible());
}

TEST_F(InputPanelTest, AWindowDraggedOffTheScreenComesBackAndTellsThePanel) {
  InstallPanel();
  ASSERT_EQ(ToggleInputPanel(), EFI_SUCCESS);
  CView *window = gInputPanelView;
  CEventLoop *loop = GetEventLoop();
  // Pressed on the title strip: the window follows the pointer.
  gInputPanelWindow->OnHover(5, 5, 0, window);
  EXPECT_TRUE(gInputPanelWindow->OnFrame());
  loop->PointerX = kPanelLeft + 50;
  loop->PointerY = kPanelTop - 5;
  // The same point in window coordinates: 450 - 398 = 52 and 495 - 480 = 15.
  gInputPanelWindow->OnLeftDown(52, kTitle - 5, 0, window);
  EXPECT_TRUE(gInputPanelWindow->GetMoveOnPress());
  EXPECT_FALSE(RouteInputPanelPointer(kPanelLeft + 50, kPanelTop + 50));
  loop->PointerX = 1000;
  loop->PointerY = 700;
  // No loop runs in this test, so the move is delivered to the registered listeners by hand; empty
  // slots in the list are skipped.
  for (CPointerListener *listener : loop->PointerListeners)
    if (listener != nullptr) listener->OnMove(1000, 700, 0);
  // The window keeps its distance to the pointer: 398 + 1000 - 450 = 948. Its right edge is then
  // at 1152, so leaving the screen is allowed during the drag.
  EXPECT_EQ(window->GetAbsoluteX(), kPanelLeft - 2 + 1000 - (kPanelLeft + 50));
  // Letting go is what ends the drag, pulls the window back and tells the panel its new place.
  gInputPanelWindow->OnLeftUp(0, 0, 0, window);

  // Pushed back to fit at the bottom-right corner.
  EXPECT_EQ(window->GetAbsoluteX(), 1024 - window->GetWidth());
  // The window ends at (1024 - 204, 768 - 122) = (820, 646), which puts the panel's picture at
  // (822, 666).
  EXPECT_EQ(window->GetAbsoluteY(), 768 - window->GetHeight());
  EXPECT_EQ(panel.Left, window->GetAbsoluteX() + 2);
  EXPECT_EQ(panel.Top, window->GetAbsoluteY() + kTitle);
  EXPECT_EQ(gInputPanelWindow->InnerView()->GetAbsoluteX(), panel.Left);
  EXPECT_EQ(gInputPanelWindow->InnerView()->GetAbsoluteY(), panel.Top);
  EXPECT_FALSE(gInputPanelWindow->GetMoveOnPress());
  EXPECT_FALSE(gInputPanelWindow->OnFrame());
}

TEST_F(InputPanelTest, WithoutAPageLayerThePanelIsHandedBackAndForgotten) {
  InstallPanel();
  // Both links are cut, the layer's controller and the controller's view, so the window finds no
  // layer to sit in.
  pageLayer->SetController(nullptr);
  GetRootController()->SetView(nullptr);
  EXPECT_EQ(ToggleInputPanel(), EFI_NOT_FOUND);
  EXPECT_EQ(gInputPanel, nullptr);
  // The panel is already started when the layer turns out to be missing, so it has to be hidden,
  // released and stripped of its output. Show and ReadPicture never happen.
  EXPECT_EQ(panel.Calls, (std::vector<std::string>{"SetPointer", "SetGraphicsOutput", "Start", "Hide", "Release",
                                                   "SetGraphicsOutput(NULL)"}));
  EXPECT_EQ(panel.Output, nullptr);
}

}  // namespace
