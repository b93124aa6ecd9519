// The factory's creation contract: a row's class is built inside the parent
// and lives by its view alone; codes without a row build nothing; the
// screen view is the screen's size and stays with the caller.
#include <gtest/gtest.h>

#include "tests/platform/malloc_boot_services.h"
#include "ui/runtime/setup/widget_factory.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/view.h"

namespace {

// Goes up in Probe's constructor and down in its destructor, so a test can tell when the control
// is really gone.
int gProbesAlive = 0;

class Probe : public CControl {
 public:
  explicit Probe(CView *parent) : CControl(parent) { ++gProbesAlive; }
  ~Probe() override { --gProbesAlive; }
};

// Both rows build a Probe, so whichever row is picked shows in gProbesAlive.
constexpr WidgetFactoryEntry kRows[] = {
    {WidgetType::StaticText, &CreateWidget<Probe>},
    {WidgetType::FlowContainer, &CreateWidget<Probe>},
};

class WidgetFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override { gProbesAlive = 0; }
  MallocBootServices pool_;
  CView root_{nullptr};
};

TEST_F(WidgetFactoryTest, WidgetOfARowLivesByItsViewInTheParent) {
  CControl *control = CreateControlByType(WidgetType::FlowContainer, &root_, kRows);
  ASSERT_NE(control, nullptr);
  CView *view = control->GetView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetParent(), &root_);
  EXPECT_EQ(root_.GetLastChild(), view);
  // The single reference is the one the view lives by; the test holds none of its own.
  EXPECT_EQ(control->GetRefCount(), 1u);
  EXPECT_EQ(gProbesAlive, 1);
  // Removing the view destroys the control too. Both local pointers are dead from here on, and
  // only the counter may be looked at.
  root_.RemoveChild(view);
  EXPECT_EQ(gProbesAlive, 0);
}

TEST_F(WidgetFactoryTest, CodesWithoutARowBuildNothing) {
  // Mixes named types that have no row with numbers that are no named type, up to the largest
  // 32-bit value.
  for (WidgetType type : {WidgetType::None, WidgetType::ComboBox, WidgetType::ScreenView, static_cast<WidgetType>(1999),
                          static_cast<WidgetType>(0xFFFFFFFF)}) {
    EXPECT_EQ(CreateControlByType(type, &root_, kRows), nullptr) << static_cast<UINT32>(type);
  }
  // A refused code must not leave an empty view behind in the parent.
  EXPECT_EQ(root_.GetFirstChild(), nullptr);
  EXPECT_EQ(gProbesAlive, 0);
}

TEST_F(WidgetFactoryTest, ScreenViewHasTheScreensSizeAndNoParent) {
  gScreenWidth = 1920;
  gScreenHeight = 1080;
  CView *view = CreateScreenView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetParent(), nullptr);
  EXPECT_EQ(view->GetWidth(), 1920);
  EXPECT_EQ(view->GetHeight(), 1080);
  EXPECT_EQ(view->GetController(), nullptr);
  // With no parent to own the view, the caller has to release it.
  view->Release();
}

}  // namespace
