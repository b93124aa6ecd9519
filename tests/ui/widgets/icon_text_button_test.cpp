// The favourites item over real views: which pointer and key events open
// or remove it (and that Enter and a plain click do neither), and the
// marker that lights while the pointer is over it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/hook_defaults/key_actions.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/icon_text_button.h"

namespace {

std::vector<UINT32> gValues;  // the value of each event 9

void Owner(void *, void *event, void *value) {
  if (*static_cast<UINT32 *>(event) == static_cast<UINT32>(WidgetEvent::Activate))
    gValues.push_back(value != nullptr ? *static_cast<UINT32 *>(value) : 0xFFFFFFFF);
}

using widget_test::PropertyList;

constexpr UINT16 kScanF4 = 0x0E;
constexpr UINT16 kScanDelete = 0x08;
constexpr UINT16 kScanNone = 0;

class IconTextButtonTest : public FirmwareTest {
 protected:
  void SetUp() override {
    gST = ST();
    gBS = BS();
    gRT = RT();
    gScaleX = 1.0f;
    gScaleY = 1.0f;
    gValues.clear();
    button_ = new CIconTextButton(&root_);
    button_->Release();
    button_->GetView()->SetWidth(300);
    button_->GetView()->SetHeight(40);
    button_->SetContext(&context_);
    PropertyList properties;
    properties.AddU32(604, 11).AddU32(605, 12);
    button_->ApplyProperties(properties.Head());
    button_->SetCallback(&Owner);
    button_->SetInteractive(true);
    button_->SetState(ControlState::Normal);
  }
  void TearDown() override {
    GetEventLoop()->Key.ScanCode = kScanNone;
    FirmwareTest::TearDown();
  }
  INT32 Width() const { return button_->GetMarkerView()->GetParent()->GetWidth(); }
  INT32 Height() const { return button_->GetMarkerView()->GetParent()->GetHeight(); }

  CView root_{nullptr};
  CIconTextButton *button_ = nullptr;
  int context_ = 0;
};

TEST_F(IconTextButtonTest, ThePointerOpensByTheMiddleButtonAndRemovesAtTheMarker) {
  ASSERT_GT(Width(), 40);
  struct Case {
    const char *What;
    bool Middle;
    INT32 X;
    std::vector<UINT32> Heard;
  };
  const Case cases[] = {
      {"click on the marker strip", false, Width() - 10, {kIconTextRemove}},
      {"click in the middle", false, Width() / 2, {}},
      {"click just left of the strip", false, Width() - 23, {}},
      {"middle click in the middle", true, Width() / 2, {kIconTextOpen}},
      {"middle click on the strip", true, Width() - 10, {}},
  };
  for (const Case &c : cases) {
    gValues.clear();
    if (c.Middle) {
      button_->OnMiddleDown(c.X, Height() / 2, 0, button_->GetView());
    } else {
      button_->OnClick(c.X, Height() / 2, 0, button_->GetView());
    }
    EXPECT_EQ(gValues, c.Heard) << c.What;
  }
}

TEST_F(IconTextButtonTest, EnterDoesNothingWhileF4OpensAndDeleteRemoves) {
  struct Case {
    KeyAction Action;
    UINT16 Scan;
    std::vector<UINT32> Heard;
  };
  const Case cases[] = {
      {KeyAction::Enter, kScanNone, {}},
      {KeyAction::None, kScanF4, {kIconTextOpen}},
      {KeyAction::None, kScanDelete, {kIconTextRemove}},
  };
  for (const Case &c : cases) {
    gValues.clear();
    GetEventLoop()->Key.ScanCode = c.Scan;
    EXPECT_TRUE(button_->OnKey(static_cast<UINT32>(c.Action)));
    EXPECT_EQ(gValues, c.Heard) << "scan code " << c.Scan;
  }
  // Activation (the hook a page uses) opens too.
  gValues.clear();
  button_->Activate();
  EXPECT_EQ(gValues, std::vector<UINT32>{kIconTextOpen});
}

TEST_F(IconTextButtonTest, TheMarkerLightsOverItsZoneWithoutLeavingTheItem) {
  CView *marker = button_->GetMarkerView();
  EXPECT_FALSE(marker->IsVisible());
  button_->OnHover(Width() / 2, Height() / 2, 0, button_->GetView());
  EXPECT_TRUE(marker->IsVisible());
  EXPECT_FALSE(button_->IsMarkerHot());
  button_->OnHover(Width() - 10, Height() / 2, 0, button_->GetView());
  EXPECT_TRUE(button_->IsMarkerHot());
  EXPECT_TRUE(marker->IsVisible());
  // Above the zone, still over the item.
  button_->OnHover(Width() - 10, Height() / 2 - 6, 0, button_->GetView());
  EXPECT_FALSE(button_->IsMarkerHot());
  button_->OnLeave(0, 0, 0, button_->GetView());
  EXPECT_FALSE(marker->IsVisible());
  // A greyed item ignores the pointer.
  button_->SetState(ControlState::Greyed);
  gValues.clear();
  button_->OnClick(Width() - 10, Height() / 2, 0, button_->GetView());
  EXPECT_TRUE(gValues.empty());
}

}  // namespace
