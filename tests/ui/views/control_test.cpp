// The widget base: properties read no further than their records, key
// actions become commands up the tree, and the visual state picks colours.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SkBitmap.h"
#include "tests/platform/malloc_boot_services.h"
#include "tests/ui/views/property_list.h"
#include "ui/runtime/pointer/cursor.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"
#include "ui/runtime/views/view_image_source.h"

namespace {

using view_test::PropertyList;

std::vector<UINT8> U32(UINT32 v) { return {UINT8(v), UINT8(v >> 8), UINT8(v >> 16), UINT8(v >> 24)}; }

class CommandSink : public CController {
 public:
  void OnCommand(UINT32 code) override { codes.push_back(code); }
  std::vector<UINT32> codes;
};

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink_ = new CommandSink();
    page_ = new CView(&root_);
    page_->SetController(sink_);
    sink_->Release();
    control_ = new CControl(page_);
    control_->Release();
  }
  MallocBootServices pool_;
  CView root_{nullptr};
  CView *page_ = nullptr;
  CommandSink *sink_ = nullptr;
  CControl *control_ = nullptr;
};

TEST_F(ControlTest, PropertiesApplyInOrderAndShortRecordsReadOnlyTheirBytes) {
  PropertyList list;
  list.Add(303, U32(120)).Add(301, U32(15)).Add(312, {0x7F}).Add(305, U32(0xFFF2F5F8)).Add(303, U32(90));
  // A package GUID longer than a GUID keeps its first 16 bytes.
  std::vector<UINT8> longGuid(40, 0xAB);
  list.Add(367, longGuid).Add(372, {0x34, 0x12});
  control_->ApplyProperties(list.Head());
  CView *view = control_->GetView();
  EXPECT_EQ(view->GetWidth(), 90);
  EXPECT_EQ(view->GetX(), 15);
  EXPECT_EQ(control_->spareValue, 0x7Fu);
  EXPECT_EQ(control_->textColor, 0xFFF2F5F8u);
  EXPECT_EQ(view->GetForegroundColor(), 0xFFF2F5F8u);
  EXPECT_EQ(control_->images[0].ImageId, 0x1234);
  const UINT8 *package = reinterpret_cast<const UINT8 *>(control_->images[0].Package);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(package[i], 0xAB);
  EXPECT_EQ(control_->GetProperties(), list.Head());
}

TEST_F(ControlTest, KeyActionsBecomeCommandsForTheFirstAncestorWithAController) {
  const struct {
    UINT32 action;
    UINT32 command;
  } cases[] = {{1, 0x9006}, {2, 0x9007}, {3, 0x9008},  {4, 0x9009}, {5, 0x9010},
               {6, 0x9011}, {7, 0x900D}, {18, 0x9012}, {19, 0x9013}};
  for (const auto &c : cases) {
    sink_->codes.clear();
    EXPECT_TRUE(control_->OnKey(c.action));
    EXPECT_EQ(sink_->codes, std::vector<UINT32>{c.command}) << "action " << c.action;
  }
  sink_->codes.clear();
  EXPECT_FALSE(control_->OnKey(9));  // Enter is the widget's own business
  EXPECT_TRUE(sink_->codes.empty());
}

TEST_F(ControlTest, HoveringTwiceTellsTheAncestorOnce) {
  control_->OnHover(0, 0, 0, nullptr);
  control_->OnHover(0, 0, 0, nullptr);
  control_->OnLeave(0, 0, 0, nullptr);
  EXPECT_EQ(sink_->codes, (std::vector<UINT32>{0x10003, 0x10004}));
}

TEST_F(ControlTest, StateDecidesVisibilityFocusabilityAndColours) {
  control_->SetState(ControlState::Greyed);
  EXPECT_TRUE(control_->GetView()->IsVisible());
  EXPECT_FALSE(control_->GetView()->IsFocusable());
  control_->UpdateVisuals();
  EXPECT_EQ(control_->GetFillColor(), 0x0CFFFFFFu);
  control_->SetState(ControlState::Hidden);
  EXPECT_FALSE(control_->GetView()->IsVisible());
  control_->SetState(ControlState::Normal);
  EXPECT_TRUE(control_->GetView()->IsFocusable());

  // Hover with focus has no colours of its own by default: they stay.
  control_->OnFocus();
  control_->UpdateVisuals();
  EXPECT_EQ(control_->GetBorderColor(), 0xFF1CECFEu);
  control_->borderColors[static_cast<int>(VisualState::Focus)] = 0xFF3DD6B5;
  control_->UpdateVisuals();
  control_->OnHover(0, 0, 0, nullptr);
  control_->UpdateVisuals();
  EXPECT_EQ(control_->GetBorderColor(), 0xFF3DD6B5u);
}

// Hands out one picture per image id of the board's package.
class CursorPictures : public CViewImageSource {
 public:
  ViewImage LoadByPath(const CHAR16 *) override { return {}; }
  ViewImage LoadById(const EFI_GUID *package, UINT32 id) override {
    if (package == nullptr || std::memcmp(package, &kBoardImagePackageGuid, sizeof(EFI_GUID)) != 0) return {};
    if (id == static_cast<UINT32>(CursorImage::Arrow)) return {&arrow, 32, 32};
    if (id == static_cast<UINT32>(CursorImage::Hand)) return {&hand, 32, 32};
    return {};
  }
  ViewImage LoadFromMemory(const void *, UINTN, INT32, INT32, const EFI_GUID *) override { return {}; }
  SkBitmap arrow;
  SkBitmap hand;
};

void NoAction(void *, void *, void *) {}

TEST_F(ControlTest, TheCursorShowsTheHandOverAControlThatActsAndTheArrowAfter) {
  CursorPictures pictures;
  SetViewImageSource(&pictures);
  CRootController *rootController = GetRootController();
  CController *cursor = CreateCursorView(&root_);
  rootController->Cursor = cursor;
  CView *cursorView = cursor->GetView();
  EXPECT_EQ(cursorView->GetImage(), &pictures.arrow);

  int item = 0;
  const struct {
    ControlCallback Callback;
    void *Context;
    bool Enabled;
    bool Hand;
  } cases[] = {
      {NoAction, &item, true, true},
      {nullptr, &item, true, false},                                 // nothing would happen on a click
      {NoAction, nullptr, true, false},                              // bound to no item
      {NoAction, reinterpret_cast<void *>(~UINTN{0}), true, false},  // nor to this one
      {NoAction, &item, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "callback " << (c.Callback != nullptr) << " enabled " << c.Enabled);
    control_->SetCallback(c.Callback);
    control_->SetContext(c.Context);
    control_->GetView()->SetEnabled(c.Enabled);
    control_->OnHover(0, 0, 0, nullptr);
    EXPECT_EQ(cursorView->GetImage(), c.Hand ? &pictures.hand : &pictures.arrow);
    control_->OnLeave(0, 0, 0, nullptr);
    EXPECT_EQ(cursorView->GetImage(), &pictures.arrow);
  }
  rootController->Cursor = nullptr;
  cursor->Release();
  SetViewImageSource(nullptr);
}

}  // namespace
