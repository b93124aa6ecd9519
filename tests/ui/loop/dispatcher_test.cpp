/*
 * Feeds raw pointer calls to the input dispatcher and compares the order of the entries that two
 * probe views write into one shared log. The fixture nests a page in a root, puts view a at
 * 100,100 and view b at 100,300, and pushes the page as hit root. Calls take page coordinates
 * while the log holds view-relative ones, so 110,110 over a reads 10,10. The tests cover click
 * distance, capture, focus, hover, views that vanish inside a handler, disabled input and a pop-up
 * that owns the pointer.
 */
#include "tests/ui/loop/loop_machine_test.h"
#include "tests/ui/loop/probe_view.h"
#include "ui/runtime/loop/input_dispatcher.h"

namespace {

using Log = std::vector<std::string>;

class Dispatcher : public LoopMachineTest {
 protected:
  void SetUp() override {
    LoopMachineTest::SetUp();
    root_ = new CView(nullptr);
    root_->SetWidth(1024);
    root_->SetHeight(768);
    page_ = new CView(root_);
    page_->SetWidth(1024);
    page_->SetHeight(768);
    a_ = new ProbeView(page_, "a", log_, 100, 100, 200, 50);
    b_ = new ProbeView(page_, "b", log_, 100, 300, 200, 50);
    dispatcher_ = GetInputDispatcher();
    dispatcher_->PushHitRoot(page_);
  }
  void TearDown() override {
    // Comes before the base teardown, so the views go while the simulated machine is still there.
    root_->Release();
    LoopMachineTest::TearDown();
  }
  // Gaining focus is itself logged by a probe view, so the log is cleared last and holds only what
  // the test causes.
  void Focus(CView *view) {
    CKeyListener *focus = dispatcher_->FocusManager();
    focus->AddFocusable(view, true);
    focus->SetFocus(view);
    log_.clear();
  }

  Log log_;
  CView *root_ = nullptr;
  CView *page_ = nullptr;
  ProbeView *a_ = nullptr;
  ProbeView *b_ = nullptr;
  CInputDispatcher *dispatcher_ = nullptr;
};

TEST_F(Dispatcher, ReleaseNearThePressClicks) {
  struct Case {
    INT32 UpX, UpY;
    bool Clicks;
  };
  // The limit is 20 on each axis, taken separately: from 110,110 a release at 130,130 clicks,
  // while 131,110 or 110,131 does not. All four points lie inside a, so distance decides here and
  // not leaving the view.
  for (const Case &c : {Case{110, 110, true}, Case{130, 130, true}, Case{131, 110, false}, Case{110, 131, false}}) {
    SCOPED_TRACE(testing::Message() << c.UpX << "," << c.UpY);
    log_.clear();
    dispatcher_->OnLeftDown(110, 110, 0);
    dispatcher_->OnLeftUp(c.UpX, c.UpY, 0);
    Log expected = {"a down 10,10", "a up " + std::to_string(c.UpX - 100) + "," + std::to_string(c.UpY - 100)};
    if (c.Clicks) expected.push_back("a click " + std::to_string(c.UpX - 100) + "," + std::to_string(c.UpY - 100));
    EXPECT_EQ(log_, expected);
  }
}

TEST_F(Dispatcher, MoveWithTheButtonHeldCancelsTheClick) {
  dispatcher_->OnLeftDown(110, 110, 0);
  // One pixel of movement is enough. The release is back on the press point, so a distance check
  // alone would still have called it a click.
  dispatcher_->OnMove(111, 110, 0);
  dispatcher_->OnLeftUp(110, 110, 0);
  EXPECT_EQ(log_, (Log{"a down 10,10", "a drag 11,10", "a up 10,10"}));
}

// A drag from the middle of a view ends in the top-left corner, where the
// "no press" marker would have passed for a nearby press.
TEST_F(Dispatcher, ReleaseWithoutAPressPointIsNoClick) {
  CView *corner = new ProbeView(page_, "corner", log_, 0, 0, 40, 40);
  dispatcher_->OnLeftDown(5, 5, 0);
  dispatcher_->OnMove(200, 200, 0);
  dispatcher_->OnMove(3, 3, 0);
  dispatcher_->OnLeftUp(3, 3, 0);
  EXPECT_EQ(log_.back(), "corner up 3,3");
  // A right release captures without a press; the next left release is no click.
  log_.clear();
  // ProbeView overrides no right-button handler, so this call leaves no entry of its own in the
  // log.
  dispatcher_->OnRightUp(10, 10, 0);
  dispatcher_->OnLeftUp(10, 10, 0);
  EXPECT_EQ(log_, (Log{"corner up 10,10"}));
  EXPECT_NE(corner, nullptr);
}

TEST_F(Dispatcher, ClickElsewhereTellsTheFocusedViewAndMovesTheFocus) {
  dispatcher_->FocusManager()->AddFocusable(a_, true);
  Focus(b_);
  dispatcher_->OnLeftDown(120, 110, 0);
  dispatcher_->OnLeftUp(120, 110, 0);
  // The outside click carries coordinates relative to the pressed view: 120,110 less a's corner is
  // 20,10, where b's own corner would give 20,-190. Focus moves between the release and the click,
  // so a click handler already runs with its view focused.
  EXPECT_EQ(log_, (Log{"a down 20,10", "b outside 20,10", "a up 20,10", "b blur", "a focus", "a click 20,10"}));
}

TEST_F(Dispatcher, HoverOnEveryMoveAndLeaveWhenThePointerGoes) {
  dispatcher_->OnMove(110, 110, 0);
  dispatcher_->OnMove(120, 110, 0);
  dispatcher_->OnMove(110, 310, 0);
  // The leave is relative to the view being left: 110,310 less a's corner gives 10,210. It comes
  // before the new view's first hover.
  EXPECT_EQ(log_, (Log{"a hover 10,10", "a hover 20,10", "a leave 10,210", "b hover 10,10"}));
  EXPECT_EQ(dispatcher_->HoverView(), b_);
}

// Each handler removes its own view: the dispatcher calls nothing more on
// it, forgets it, and ASan sees no use after free.
TEST_F(Dispatcher, ViewRemovedFromItsOwnHandler) {
  struct Case {
    const char *Event;
    Log Expected;
  };
  const Case cases[] = {
      {"down", {"a down 10,10"}},
      {"up", {"a down 10,10", "a up 10,10"}},
      {"click", {"a down 10,10", "a up 10,10", "a click 10,10"}},
      {"hover", {"a hover 10,10"}},
  };
  // Clears the fixture's a away, so that each case can put a fresh view in the same place and
  // remove it again.
  a_->RemoveSelf();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Event);
    log_.clear();
    a_ = new ProbeView(page_, "a", log_, 100, 100, 200, 50);
    a_->ActOn = c.Event;
    ProbeView *dying = a_;
    a_->Action = [dying] { dying->RemoveSelf(); };
    if (std::string(c.Event) == "hover") {
      dispatcher_->OnMove(110, 110, 0);
      // By now the first move has destroyed the view, so a second one at the same point must find
      // nothing there.
      dispatcher_->OnMove(110, 110, 0);
    } else {
      dispatcher_->OnLeftDown(110, 110, 0);
      dispatcher_->OnLeftUp(110, 110, 0);
    }
    EXPECT_EQ(log_, c.Expected);
    EXPECT_NE(dispatcher_->HoverView(), static_cast<CView *>(dying));
    EXPECT_EQ(dispatcher_->CapturedView(), nullptr);
  }
}

TEST_F(Dispatcher, FocusedViewRemovedByTheOutsideClick) {
  Focus(b_);
  b_->ActOn = "outside";
  ProbeView *dying = b_;
  b_->Action = [dying] { dying->RemoveSelf(); };
  dispatcher_->OnLeftDown(110, 110, 0);
  dispatcher_->OnLeftUp(110, 110, 0);
  // The rest of the click still reaches a. There is no b blur, because b was already gone when the
  // focus moved.
  EXPECT_EQ(log_, (Log{"a down 10,10", "b outside 10,10", "a up 10,10", "a click 10,10"}));
  // b was added after a, so a being the last child shows that b has left the page.
  EXPECT_EQ(page_->GetLastChild(), a_);
}

TEST_F(Dispatcher, DisabledInputOnlyForgetsThePress) {
  dispatcher_->OnLeftDown(110, 110, 0);
  dispatcher_->InputDisabled = true;
  // Logs neither a drag nor a hover, yet drops the press point: the release at the same spot still
  // reaches a, but makes no click.
  dispatcher_->OnMove(110, 110, 0);
  dispatcher_->InputDisabled = false;
  dispatcher_->OnLeftUp(110, 110, 0);
  EXPECT_EQ(log_, (Log{"a down 10,10", "a up 10,10"}));
}

// A pop-up over the page takes every press and hover; beside it nothing
// behind is reached, and when it goes the page has the pointer again.
TEST_F(Dispatcher, APointerOwnerTakesAllPointerInputUntilItGoes) {
  CView *popup = new CView(page_);
  popup->SetX(400);
  popup->SetY(80);
  popup->SetWidth(300);
  popup->SetHeight(300);
  // The child sits at 410,90 on the page (400 + 10, 80 + 10), so the press at 420,100 below is its
  // local 10,10.
  new ProbeView(popup, "choice", log_, 10, 10, 100, 30);
  dispatcher_->SetPointerOwner(popup);

  dispatcher_->OnMove(110, 110, 0);
  dispatcher_->OnLeftDown(110, 110, 0);
  dispatcher_->OnLeftUp(110, 110, 0);
  EXPECT_TRUE(log_.empty()) << "a, behind, sees nothing";
  dispatcher_->OnLeftDown(420, 100, 0);
  dispatcher_->OnLeftUp(420, 100, 0);
  EXPECT_EQ(log_, (Log{"choice down 10,10", "choice up 10,10", "choice click 10,10"}));

  log_.clear();
  // Removing the pop-up is enough to end its ownership; the test never resets the owner itself.
  page_->RemoveChild(popup);
  EXPECT_EQ(dispatcher_->PointerOwner(), nullptr);
  dispatcher_->OnLeftDown(110, 110, 0);
  dispatcher_->OnLeftUp(110, 110, 0);
  EXPECT_EQ(log_, (Log{"a down 10,10", "a up 10,10", "a click 10,10"}));
}

}  // namespace
