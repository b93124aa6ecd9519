// The focus manager over real views: announcement order, navigation, focus
// moves with their blur and focus calls, key routing up the tree, runs
// inserted, removed and re-ordered anywhere in the list, and views that die
// while they hold the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/focus/focus_manager.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/redraw_manager.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/view.h"

namespace {

std::vector<std::string> gLog;

// Writes down focus, blur and keys; handles the keys it is told to.
class Probe : public CController {
 public:
  explicit Probe(std::string name) : name_(std::move(name)) {}
  void OnFocus() override { gLog.push_back(name_ + " focus"); }
  void OnBlur() override {
    gLog.push_back(name_ + " blur");
    if (removeOnBlur_ != nullptr) removeOnBlur_->GetParent()->RemoveChild(removeOnBlur_);
  }
  bool OnKey(UINT32 action) override {
    gLog.push_back(name_ + " key " + std::to_string(action));
    if (removeOnKey_ != nullptr) removeOnKey_->GetParent()->RemoveChild(removeOnKey_);
    return handles_;
  }
  bool handles_ = false;
  CView *removeOnKey_ = nullptr;
  CView *removeOnBlur_ = nullptr;

 private:
  std::string name_;
};

class FocusTest : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(nullptr, ST());
    gLog.clear();
  }

  // A view under parent with a probe attached.
  CView *Make(CView *parent, const std::string &name, bool handles = false) {
    auto *view = new CView(parent);
    auto *probe = new Probe(name);
    probe->handles_ = handles;
    view->SetController(probe);
    probe->Release();
    names_.push_back({view, name});
    return view;
  }
  Probe *ProbeOf(CView *view) { return static_cast<Probe *>(view->GetController()); }

  std::string Name(const CView *view) const {
    // Newest first: a view made after another died may reuse its address.
    for (auto it = names_.rbegin(); it != names_.rend(); ++it)
      if (it->first == view) return it->second;
    return view == nullptr ? "none" : "?";
  }
  std::string Ask(FocusNavigation kind) {
    CView *answer = nullptr;
    focus.Navigate(kind, &answer);
    return Name(answer);
  }
  // The views in focus order, oldest first, checked against the newer and
  // older links both ways.
  std::string Order() {
    std::string forward;
    const FocusEntry *last = nullptr;
    for (const FocusEntry *e = focus.List().Oldest(); e != nullptr; e = e->Newer) {
      EXPECT_EQ(e->Older, last);
      forward += (forward.empty() ? "" : " ") + Name(e->View);
      last = e;
    }
    EXPECT_EQ(focus.List().Newest(), last);
    UINT32 count = 0;
    for (const FocusEntry *e = focus.List().Newest(); e != nullptr; e = e->Older) count++;
    EXPECT_EQ(focus.List().Count(), count);
    return forward;
  }

  CView root{nullptr};
  CFocusManager focus;
  std::vector<std::pair<CView *, std::string>> names_;
};

TEST_F(FocusTest, NavigationFollowsAnnouncementOrderAndSkipsDisabledEntries) {
  CView *a = Make(&root, "a");
  CView *b = Make(&root, "b");
  CView *c = Make(&root, "c");
  CView *d = Make(&root, "d");
  CView *e = Make(&root, "e");
  focus.AddFocusable(a, false);
  focus.AddFocusable(b, true);
  focus.AddFocusable(c, false);
  focus.AddFocusable(d, true);
  focus.AddFocusable(e, false);
  focus.AddFocusable(a, true);  // known: only the flag changes, the place stays
  EXPECT_EQ(Order(), "a b c d e");

  EXPECT_EQ(Ask(FocusNavigation::Next), "none");  // no current entry yet
  focus.SetFocus(b);
  struct Query {
    FocusNavigation Kind;
    const char *Answer;
  };
  const Query queries[] = {
      {FocusNavigation::Previous, "a"},      {FocusNavigation::Next, "d"},
      {FocusNavigation::Oldest, "a"},        {FocusNavigation::Newest, "e"},
      {FocusNavigation::LastFocusable, "d"}, {FocusNavigation::FirstFocusable, "a"},
      {FocusNavigation::Current, "b"},       {static_cast<FocusNavigation>(9), "none"},
  };
  for (const Query &q : queries) EXPECT_EQ(Ask(q.Kind), q.Answer) << static_cast<UINT32>(q.Kind);

  focus.SetFocus(d);
  EXPECT_EQ(Ask(FocusNavigation::Next), "none");  // past the last enabled entry
}

TEST_F(FocusTest, FocusMovesOnlyToEnabledEntries) {
  CView *a = Make(&root, "a");
  CView *b = Make(&root, "b");
  CView *stranger = Make(&root, "stranger");
  focus.AddFocusable(a, false);
  focus.AddFocusable(b, false);
  focus.FocusFirst();
  EXPECT_TRUE(gLog.empty());  // every entry disabled

  focus.AddFocusable(b, true);
  focus.FocusFirst();
  focus.SetFocus(a);         // disabled: nothing, not even a blur
  focus.SetFocus(stranger);  // not announced
  focus.SetFocus(nullptr);
  focus.SetFocus(b);    // again: blurred and focused again
  focus.EnsureFocus();  // holds an enabled focus: nothing
  EXPECT_EQ(gLog, (std::vector<std::string>{"b focus", "b blur", "b focus"}));

  gLog.clear();
  focus.DropFocus(a);  // not the focused view
  focus.DropFocus(b);
  EXPECT_EQ(Ask(FocusNavigation::Current), "none");
  focus.AddFocusable(a, true);
  focus.EnsureFocus();
  EXPECT_EQ(gLog, (std::vector<std::string>{"b blur", "a focus"}));
}

TEST_F(FocusTest, ResetBlursTheFocusUnlessTheLoopIsQuitting) {
  CView *a = Make(&root, "a");
  focus.AddFocusable(a, true);
  focus.FocusFirst();
  focus.Reset();
  EXPECT_EQ(Order(), "");
  EXPECT_EQ(Ask(FocusNavigation::Current), "none");

  focus.AddFocusable(a, true);
  focus.FocusFirst();
  GetEventLoop()->Quit = true;
  focus.Reset();
  GetEventLoop()->Quit = false;
  EXPECT_EQ(gLog, (std::vector<std::string>{"a focus", "a blur", "a focus"}));
}

TEST_F(FocusTest, KeysGoToTheFocusThenUpItsAncestors) {
  CView *page = Make(&root, "page", /*handles=*/true);
  CView *group = Make(page, "group");
  CView *field = Make(group, "field");
  CView *next = Make(page, "next", /*handles=*/true);
  focus.AddFocusable(field, true);
  focus.AddFocusable(next, true);
  focus.FocusFirst();
  gLog.clear();

  focus.OnKey(KeyAction::Down);
  EXPECT_EQ(gLog, (std::vector<std::string>{"field key 4", "group key 4", "page key 4"}));

  gLog.clear();
  ProbeOf(page)->handles_ = false;
  focus.OnKey(KeyAction::Up);  // nobody handles it: dropped at the root
  EXPECT_EQ(gLog, (std::vector<std::string>{"field key 3", "group key 3", "page key 3"}));

  // Passing keys on: the next entry gets them, and handles this one.
  gLog.clear();
  field->SetPassKeysToNext(true);
  focus.OnKey(KeyAction::Enter);
  EXPECT_EQ(gLog, (std::vector<std::string>{"next key 9"}));

  // The last entry has nobody to pass to and keeps its keys.
  next->SetPassKeysToNext(true);
  focus.SetFocus(next);
  gLog.clear();
  focus.OnKey(KeyAction::Tab);
  EXPECT_EQ(gLog, (std::vector<std::string>{"next key 7"}));
}

TEST_F(FocusTest, RunsStayLinkedWhereverTheyAreInsertedOrRemoved) {
  CView *a = Make(&root, "a");
  CView *b = Make(&root, "b");
  CView *c = Make(&root, "c");
  focus.AddFocusable(a, true);
  focus.AddFocusable(b, true);
  focus.AddFocusable(c, true);

  // A run of 30 after the newest entry: it becomes the end of the list.
  std::vector<CView *> rows;
  std::string expected = "a b c";
  for (int i = 0; i < 30; i++) {
    rows.push_back(Make(&root, "r" + std::to_string(i)));
    expected += " r" + std::to_string(i);
  }
  focus.InsertFocusables(c, rows);
  EXPECT_EQ(Order(), expected);
  EXPECT_EQ(Ask(FocusNavigation::Newest), "r29");
  focus.SetFocus(rows[29]);
  EXPECT_EQ(Ask(FocusNavigation::Current), "r29");

  // In the middle, and a view already listed moves rather than doubles.
  CView *x = Make(&root, "x");
  CView *inserted[] = {x, c, c};
  focus.InsertFocusables(a, inserted);
  EXPECT_EQ(Order().substr(0, 11), "a x c b r0 ");

  // Removing the run holding the focus and the newest entry: the focus is
  // given up with a blur, the list ends before the run.
  gLog.clear();
  focus.RemoveFocusables(b, rows);
  EXPECT_EQ(Order(), "a x c b");
  EXPECT_EQ(Ask(FocusNavigation::Newest), "b");
  EXPECT_EQ(Ask(FocusNavigation::Current), "none");
  EXPECT_EQ(gLog, (std::vector<std::string>{"r29 blur"}));
  focus.OnKey(KeyAction::Down);  // no focus and no page: nothing called
  EXPECT_EQ(gLog.size(), 1u);

  // A run reaching the oldest entry.
  CView *front[] = {a, x};
  focus.RemoveFocusables(c, front);
  EXPECT_EQ(Order(), "c b");
  EXPECT_EQ(Ask(FocusNavigation::Oldest), "c");

  // Nothing happens without an announced anchor or last view.
  CView *stranger = Make(&root, "stranger");
  CView *runB[] = {b};
  focus.RemoveFocusables(stranger, runB);
  CView *runStranger[] = {b, stranger};
  focus.RemoveFocusables(c, runStranger);
  focus.InsertFocusables(stranger, runB);
  EXPECT_EQ(Order(), "c b");
}

TEST_F(FocusTest, ReorderingPutsTheRunInItsPlacesInTheGivenOrder) {
  std::vector<CView *> v;
  for (const char *name : {"a", "b", "c", "d", "e"}) {
    v.push_back(Make(&root, name));
    focus.AddFocusable(v.back(), true);
  }
  struct Case {
    std::vector<int> Run;
    const char *Order;
  };
  const Case cases[] = {
      {{2, 1}, "a c b d e"},     // a run in the middle
      {{4, 3, 0}, "e c b d a"},  // across both ends, not contiguous: the others keep their places
      {{0, 4}, "a c b d e"},     // the ends swap back
      {{1, 1}, "a c b d e"},     // a view listed twice: refused
      {{1}, "a c b d e"},        // a single view stays
  };
  for (const Case &c : cases) {
    std::vector<CView *> run;
    for (int i : c.Run) run.push_back(v[i]);
    focus.MoveFocusable(run);
    EXPECT_EQ(Order(), c.Order);
  }
  focus.SetFocus(v[3]);
  CView *swap[] = {v[3], v[0]};
  focus.MoveFocusable(swap);  // the focus moves with its entry
  EXPECT_EQ(Order(), "d c b a e");
  EXPECT_EQ(Ask(FocusNavigation::Current), "d");
}

TEST_F(FocusTest, AViewThatDiesLeavesTheListEvenFromItsOwnKeyHandler) {
  CView *page = Make(&root, "page");
  CView *dialog = Make(page, "dialog");
  CView *ok = Make(dialog, "ok");
  CView *other = Make(page, "other");
  focus.AddFocusable(ok, true);
  focus.AddFocusable(other, true);
  focus.FocusFirst();
  gLog.clear();

  // The focused button's key closes its dialog: the button and the dialog
  // die during the call, the key still climbs to the page, and nothing
  // touches freed memory (ASan).
  ProbeOf(ok)->removeOnKey_ = dialog;
  focus.OnKey(KeyAction::Enter);
  EXPECT_EQ(gLog.front(), "ok key 9");
  EXPECT_EQ(Order(), "other");
  EXPECT_EQ(Ask(FocusNavigation::Current), "none");

  focus.SetFocus(other);
  page->RemoveChild(other);
  EXPECT_EQ(Order(), "");
  focus.FocusFirst();
  EXPECT_EQ(Ask(FocusNavigation::Current), "none");

  // A pop-up that closes itself when it loses the focus.
  CView *popup = Make(page, "popup");
  CView *back = Make(page, "back");
  focus.AddFocusable(popup, true);
  focus.AddFocusable(back, true);
  focus.SetFocus(popup);
  ProbeOf(popup)->removeOnBlur_ = popup;
  gLog.clear();
  focus.SetFocus(back);
  EXPECT_EQ(gLog, (std::vector<std::string>{"popup blur", "back focus"}));
  EXPECT_EQ(Order(), "back");
  focus.Reset();

  // With nothing focused, the shown page gets the key.
  gLog.clear();
  GetRedrawManager()->SetPageView(page);
  focus.OnKey(KeyAction::Down);
  GetRedrawManager()->SetPageView(nullptr);
  EXPECT_EQ(gLog, (std::vector<std::string>{"page key 4"}));
}

}  // namespace
