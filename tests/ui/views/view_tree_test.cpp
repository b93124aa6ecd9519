// The view node: ownership through the tree, geometry and what it sets
// off, listeners, hit tests, commands and focus traversal.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/malloc_boot_services.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/view.h"
#include "ui/runtime/views/view_image_source.h"

namespace {

class ViewTree : public ::testing::Test {
 protected:
  MallocBootServices pool_;
  CView root_{nullptr};
};

class CountingLayout : public CLayout {
 public:
  void Arrange(CView *) override { ++arranged; }
  void ArrangeAdded(CView *, CView *) override {}
  void ArrangeRemoved(CView *, CView *child) override { removedWhileAlive = child->GetRefCount() > 0; }
  void AddRef() override { ++refs; }
  void Release() override { --refs; }
  int arranged = 0;
  int refs = 0;
  bool removedWhileAlive = false;
};

class Listener final : public CViewListener {
 public:
  void AddRef() override { ++refs; }
  void Release() override { --refs; }
  void OnViewChanged() override { ++calls; }
  int refs = 0;
  int calls = 0;
};

class CommandSink : public CController {
 public:
  void OnCommand(UINT32 code) override { codes.push_back(code); }
  std::vector<UINT32> codes;
};

template <typename T>
T *Attach(CView *view) {
  auto *controller = new T();
  view->SetController(controller);
  controller->Release();
  return controller;
}

TEST_F(ViewTree, AChildIsOwnedByItsParentAndSitsOnTop) {
  CountingLayout layout;
  CView root(nullptr);
  auto *first = new CView(&root);
  auto *second = new CView(&root);
  EXPECT_EQ(second->GetRefCount(), 1);
  EXPECT_EQ(root.GetLastChild(), second);
  EXPECT_EQ(second->GetPrevSibling(), first);
  first->BringToFront();
  EXPECT_EQ(root.GetLastChild(), first);
  EXPECT_EQ(root.GetFirstChild(), second);
  root.SetLayout(&layout);
  EXPECT_EQ(layout.refs, 1);
  root.RemoveChild(first);
  EXPECT_TRUE(layout.removedWhileAlive);
  EXPECT_EQ(root.GetFirstChild(), second);
  EXPECT_EQ(root.GetLastChild(), second);
  EXPECT_EQ(second->GetPrevSibling(), nullptr);
}

TEST_F(ViewTree, MovingAViewMovesItsDescendantsAndRelayoutsOnlyOnChange) {
  CountingLayout layout;
  CView root(nullptr);
  root.SetLayout(&layout);
  auto *panel = new CView(&root);
  auto *inner = new CView(panel);
  auto *leaf = new CView(inner);
  inner->SetX(10);
  leaf->SetX(5);
  const int before = layout.arranged;
  panel->SetX(100);
  EXPECT_EQ(inner->GetAbsoluteX(), 110);
  EXPECT_EQ(leaf->GetAbsoluteX(), 115);
  EXPECT_EQ(layout.arranged, before + 1);
  panel->SetX(100);
  EXPECT_EQ(layout.arranged, before + 1);
  panel->SetSkipLayout(true);
  panel->SetX(50);
  EXPECT_EQ(layout.arranged, before + 1);
  EXPECT_EQ(leaf->GetAbsoluteX(), 65);
}

TEST_F(ViewTree, ANewChildTakesItsScreenPositionFromItsParent) {
  auto *card = new CView(&root_);
  card->SetX(200);
  card->SetY(150);
  auto *row = new CView(card);
  row->SetX(12);  // y stays 0 and is never set
  auto *label = new CView(row);
  EXPECT_EQ(row->GetAbsoluteY(), 150);
  EXPECT_EQ(label->GetAbsoluteX(), 212);
  EXPECT_EQ(label->GetAbsoluteY(), 150);
  // Moved with its subtree under another parent, it follows that one.
  auto *other = new CView(&root_);
  other->SetY(40);
  row->AddRef();
  card->RemoveChild(row);
  EXPECT_EQ(label->GetAbsoluteY(), 0);
  other->AddChild(row);
  row->Release();  // the new parent holds it
  EXPECT_EQ(row->GetAbsoluteX(), 12);
  EXPECT_EQ(label->GetAbsoluteY(), 40);
}

TEST_F(ViewTree, AChildOriginReplacesTheParentAsOrigin) {
  auto *frame = new CView(&root_);
  auto *content = new CView(frame);
  content->SetX(30);
  frame->SetChildOrigin(content);
  auto *placed = new CView(frame);
  auto *free = new CView(nullptr);
  free->SetIgnoreChildOrigin(true);
  frame->AddChild(free);
  free->Release();
  placed->SetX(4);
  free->SetX(4);
  EXPECT_EQ(placed->GetOrigin(), content);
  EXPECT_EQ(placed->GetAbsoluteX(), 34);
  EXPECT_EQ(free->GetAbsoluteX(), 4);
}

TEST_F(ViewTree, SettingTheSameWidthStillNotifiesButDoesNotReachTheParent) {
  CountingLayout parentLayout;
  CView root(nullptr);
  root.SetLayout(&parentLayout);
  auto *view = new CView(&root);
  view->SetWidth(40);
  Listener listener;
  view->AddListener(&listener, ViewChange::Width);
  const int arranged = parentLayout.arranged;
  view->SetWidth(40);
  EXPECT_EQ(listener.calls, 1);
  // NotifyChildChanged runs, OnChildChanged does not: one arrangement.
  EXPECT_EQ(parentLayout.arranged, arranged + 1);
  view->RemoveListener(&listener);
}

TEST_F(ViewTree, AlignmentFollowsTheParentsSize) {
  root_.SetWidth(200);
  root_.SetHeight(100);
  auto *view = new CView(&root_);
  view->SetWidth(51);
  view->SetHeight(20);
  view->SetHMargin(8);
  view->SetVMargin(6);
  const struct {
    ViewAlign align;
    INT32 x, y;
  } cases[] = {{ViewAlign::Start, 8, 6}, {ViewAlign::Centre, 74, 40}, {ViewAlign::End, 141, 74}};
  for (const auto &c : cases) {
    view->SetHAlign(c.align);
    view->SetVAlign(c.align);
    EXPECT_EQ(view->GetX(), c.x);
    EXPECT_EQ(view->GetY(), c.y);
  }
  root_.SetWidth(300);
  EXPECT_EQ(view->GetX(), 300 - 8 - 51);
}

TEST_F(ViewTree, ListenerMasksShareBitsAndTheArrayGrowsByAHundred) {
  auto *view = new CView(&root_);
  Listener onX, onY, onDirty, onWidth;
  view->AddListener(&onX, ViewChange::X);
  view->AddListener(&onY, ViewChange::Y);
  view->AddListener(&onDirty, ViewChange::Dirty);
  view->AddListener(&onWidth, ViewChange::Width);
  const struct {
    UINT64 mask;
    int x, y, dirty, width;
  } cases[] = {
      {ViewChange::BroughtToFront, 1, 0, 1, 0},
      {ViewChange::ChildrenChanged, 1, 1, 2, 0},
      {ViewChange::Width, 1, 1, 2, 1},
  };
  for (const auto &c : cases) {
    view->NotifyListeners(c.mask);
    EXPECT_EQ(onX.calls, c.x);
    EXPECT_EQ(onY.calls, c.y);
    EXPECT_EQ(onDirty.calls, c.dirty);
    EXPECT_EQ(onWidth.calls, c.width);
  }

  std::vector<Listener> many(96);
  for (Listener &l : many) view->AddListener(&l, ViewChange::X);
  EXPECT_EQ(view->GetListenerCapacity(), 100);
  Listener hundredAndFirst;
  view->AddListener(&hundredAndFirst, ViewChange::X);
  EXPECT_EQ(view->GetListenerCapacity(), 200);
  EXPECT_EQ(view->GetListenerCount(), 101);
  view->RemoveListener(&onY);
  view->RemoveListener(&onY);
  EXPECT_EQ(onY.refs, 0);
  EXPECT_EQ(view->GetListenerCount(), 100);
  // The freed first-empty slot is reused, and every listener still hears.
  Listener late;
  view->AddListener(&late, ViewChange::X);
  view->NotifyListeners(ViewChange::X);
  EXPECT_EQ(late.calls, 1);
  EXPECT_EQ(hundredAndFirst.calls, 1);
  EXPECT_EQ(many.back().calls, 1);
  EXPECT_EQ(view->GetListenerCapacity(), 200);
  root_.RemoveChild(view);
  EXPECT_EQ(late.refs, 0);
  EXPECT_EQ(onX.refs, 0);
}

TEST_F(ViewTree, HitTestsFindTheTopmostViewAndCanAskForInputViews) {
  root_.SetWidth(100);
  root_.SetHeight(100);
  root_.SetAcceptsInput(true);
  auto *below = new CView(&root_);
  auto *above = new CView(&root_);
  for (CView *v : {below, above}) {
    v->SetWidth(50);
    v->SetHeight(50);
  }
  below->SetAcceptsInput(true);
  EXPECT_EQ(root_.HitTest(10, 10, 0), above);
  EXPECT_EQ(root_.HitTest(10, 10, HitTestFlag::InputOnly), below);
  below->SetAcceptsInput(false);
  EXPECT_EQ(root_.HitTest(10, 10, HitTestFlag::InputOnly), &root_);
  above->SetVisible(false);
  EXPECT_EQ(root_.HitTest(10, 10, 0), below);
  EXPECT_EQ(root_.HitTest(200, 10, 0), nullptr);

  // A clipping view hides children that stick out of it.
  auto *clip = new CView(&root_);
  clip->SetWidth(10);
  clip->SetHeight(10);
  auto *outside = new CView(clip);
  outside->SetX(20);
  outside->SetWidth(10);
  outside->SetHeight(10);
  EXPECT_EQ(root_.HitTest(25, 5, 0), outside);
  clip->SetClipChildren(true);
  EXPECT_EQ(root_.HitTest(25, 5, 0), below);
}

TEST_F(ViewTree, CommandsPostedGoToTheFirstAncestorWithAController) {
  auto *top = new CView(&root_);
  CommandSink *sink = Attach<CommandSink>(top);
  auto *middle = new CView(top);
  auto *bottom = new CView(middle);
  CommandSink *own = Attach<CommandSink>(bottom);
  bottom->PostCommand(0x9006);
  EXPECT_EQ(sink->codes, std::vector<UINT32>{0x9006});
  EXPECT_TRUE(own->codes.empty());
  top->ApplyRecursive(7);
  EXPECT_EQ(sink->codes.back(), 7u);
  EXPECT_EQ(own->codes, std::vector<UINT32>{7});
}

TEST_F(ViewTree, FittingCountsVisibleChildrenAndPadsOnlyTheWidth) {
  auto *box = new CView(&root_);
  box->SetFitPaddingLeft(3);
  box->SetFitPaddingRight(4);
  auto *child = new CView(box);
  child->SetX(10);
  child->SetWidth(20);
  child->SetY(5);
  child->SetHeight(15);
  box->SetAutoSize(true);
  box->FitToChildren();
  EXPECT_EQ(box->GetWidth(), 37);
  EXPECT_EQ(box->GetHeight(), 20);
  child->SetVisible(false);
  box->FitToChildren();
  EXPECT_EQ(box->GetWidth(), 7);
  EXPECT_EQ(box->GetHeight(), 0);
}

TEST_F(ViewTree, FocusTraversalSkipsHiddenAndFollowsLinks) {
  auto *list = new CView(&root_);
  auto focusable = [](CView *parent) {
    auto *v = new CView(parent);
    Attach<CController>(v);
    v->SetEnabled(true);
    v->SetFocusable(true);
    return v;
  };
  auto *hiddenGroup = new CView(list);
  focusable(hiddenGroup);
  hiddenGroup->SetVisible(false);
  auto *group = new CView(list);
  auto *a = focusable(group);
  auto *b = focusable(group);
  auto *last = focusable(list);
  EXPECT_EQ(list->NextFocusable(list->GetFirstChild()), a);
  EXPECT_EQ(list->PrevFocusable(list->GetLastChild()), last);
  EXPECT_EQ(list->PrevFocusable(group), b);
  group->SetUserData(b);
  EXPECT_EQ(list->NextFocusable(group), b);
  a->SetEnabled(false);
  group->SetUserData(nullptr);
  EXPECT_EQ(list->NextFocusable(group), b);
}

TEST_F(ViewTree, SelectionMovesToTheEndOfTheUserDataChain) {
  auto *list = new CView(&root_);
  auto *row = new CView(list);
  auto *cell = new CView(row);
  list->SetTracksSelection(true);
  list->SetUserData(row);
  row->SetUserData(cell);
  list->SelectLinkedView();
  EXPECT_EQ(list->GetSelectedView(), cell);
  EXPECT_TRUE(cell->IsSelected());
  list->SetUserData(row);
  row->SetUserData(nullptr);
  list->SelectLinkedView();
  EXPECT_FALSE(cell->IsSelected());
  EXPECT_EQ(list->GetSelectedView(), row);
}

class FailingSource : public CViewImageSource {
 public:
  // As a cache does after a failed load: no bitmap, but a stale size.
  ViewImage LoadByPath(const CHAR16 *) override { return {nullptr, 640, 480}; }
  ViewImage LoadById(const EFI_GUID *, UINT32) override { return {nullptr, 640, 480}; }
  ViewImage LoadFromMemory(const void *, UINTN, INT32, INT32, const EFI_GUID *) override { return {nullptr, 64, 64}; }
};

TEST_F(ViewTree, AFailedPictureLeavesNoImageAndNoSize) {
  auto *view = new CView(&root_);
  const UINT8 bytes[] = {1, 2, 3};
  for (bool withSource : {false, true}) {
    FailingSource source;
    SetViewImageSource(withSource ? &source : nullptr);
    view->SetImageByPath(u"file://fs0:\\missing.png");
    EXPECT_EQ(view->GetImage(), nullptr);
    EXPECT_EQ(view->GetImageWidth(), 0);
    view->SetImageById(nullptr, 5);
    EXPECT_EQ(view->GetImageHeight(), 0);
    const EFI_GUID key = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
    view->SetImageFromMemory(bytes, sizeof(bytes), &key);
    EXPECT_EQ(view->GetImageWidth(), 0);
    SetViewImageSource(nullptr);
  }
}

}  // namespace
