// A view that dies, even from inside its own handler while hovered,
// captured and focused, leaves nothing pointing at it. Run under ASan: a
// use after free fails the test.
#include <gtest/gtest.h>

#include "tests/platform/malloc_boot_services.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/focused_view.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"
#include "ui/runtime/views/view_lifetime.h"

namespace {

// Holds bare pointers the way an input dispatcher does, and forgets them
// when told.
class Dispatcher : public CViewLifetimeObserver {
 public:
  Dispatcher() { AddViewLifetimeObserver(this); }
  ~Dispatcher() { RemoveViewLifetimeObserver(this); }
  void OnViewDying(CView *view) override {
    if (hover == view) hover = nullptr;
    if (capture == view) capture = nullptr;
    ++told;
  }

  // A release then a click, each through a reference held across the call.
  void Release(CView *view) {
    Ref<CView> hold(view);
    view->OnLeftUp(1, 1, 0, view);
    if (capture == view) view->OnClick(1, 1, 0, view);
  }

  CView *hover = nullptr;
  CView *capture = nullptr;
  int told = 0;
};

// Removes its own view from the tree on release.
class SelfRemoving : public CController {
 public:
  void OnLeftUp(INT32, INT32, UINT32, CView *) override {
    CView *view = GetView();
    view->GetParent()->RemoveChild(view);
  }
  void OnClick(INT32, INT32, UINT32, CView *) override { ++clicks; }
  int clicks = 0;
};

TEST(ViewLifetime, AViewRemovedFromItsOwnHandlerIsForgottenEverywhere) {
  MallocBootServices pool;
  Dispatcher dispatcher;
  CView root(nullptr);
  auto *list = new CView(&root);
  auto *button = new CView(list);
  auto *controller = new SelfRemoving();
  button->SetController(controller);
  controller->Release();
  auto *icon = new CView(button);

  list->SetUserData(icon);
  list->SetSelectedView(button);
  root.SetUserData(button);
  dispatcher.hover = button;
  dispatcher.capture = button;
  gFocusedView = button;

  dispatcher.Release(button);
  // The handler removed the view; the held reference kept it alive until
  // the dispatch returned, and then every holder of a bare pointer forgot it.
  EXPECT_EQ(dispatcher.told, 2);  // the button and its icon
  EXPECT_EQ(dispatcher.hover, nullptr);
  EXPECT_EQ(dispatcher.capture, nullptr);
  EXPECT_EQ(gFocusedView, nullptr);
  EXPECT_EQ(list->GetUserData(), nullptr);
  EXPECT_EQ(list->GetSelectedView(), nullptr);
  EXPECT_EQ(root.GetUserData(), nullptr);
  EXPECT_EQ(list->GetFirstChild(), nullptr);
}

TEST(ViewLifetime, ObserversRegisterOnceAndStopHearingWhenRemoved) {
  MallocBootServices pool;
  Dispatcher dispatcher;
  EXPECT_TRUE(AddViewLifetimeObserver(&dispatcher));
  { CView view(nullptr); }
  EXPECT_EQ(dispatcher.told, 1);
  RemoveViewLifetimeObserver(&dispatcher);
  { CView view(nullptr); }
  EXPECT_EQ(dispatcher.told, 1);
}

}  // namespace
