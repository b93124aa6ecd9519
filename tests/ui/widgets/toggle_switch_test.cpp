// The toggle switch: its label texts, which half reacts, that it asks the
// owner for the opposite value and shows only what it is given back, and
// which knob picture each state chooses.
#include "ui/widgets/toggle_switch.h"

#include <string>

#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/text/text_label.h"

namespace {

using namespace widget_test;

std::u16string Shown(CTextLabel *label) {
  if (label->Text() == nullptr) return {};
  return std::u16string(reinterpret_cast<const char16_t *>(label->Text()), label->Length());
}

class ToggleSwitch : public WidgetTest {
 protected:
  CToggleSwitch *MakeSwitch(const PropertyList *list, UINT8 value) {
    auto *toggle = Make<CToggleSwitch>();
    Bind(toggle);
    if (list != nullptr) toggle->ApplyProperties(list->Head());
    toggle->GetView()->SetWidth(80);
    toggle->GetView()->SetHeight(30);
    toggle->SetText(PoolValue(value));
    return toggle;
  }
};

TEST_F(ToggleSwitch, LabelTextsFollowTheLabelMode) {
  PropertyList plain;
  plain.AddU32(303, 80);
  PropertyList fan;
  fan.Add(398, {2});
  PropertyList none;
  none.Add(398, {0});
  const struct {
    const char *name;
    const PropertyList *list;
    std::u16string first, second;
    bool shown;
  } cases[] = {
      {"never given properties", nullptr, u"ON", u"OFF", true},
      {"properties without a mode", &plain, u"On", u"Off", true},
      {"fan mode", &fan, u"PWM", u"DC", true},
      {"no labels", &none, u"", u"", false},
  };
  for (const auto &c : cases) {
    CToggleSwitch *toggle = MakeSwitch(c.list, 1);
    EXPECT_EQ(Shown(toggle->GetFirstLabel()), c.first) << c.name;
    EXPECT_EQ(Shown(toggle->GetSecondLabel()), c.second) << c.name;
    EXPECT_EQ(toggle->GetSecondLabel()->GetView()->IsVisible(), c.shown) << c.name;
  }
}

// Each word stands in the middle of its half, however the switch got its
// width and however often its value changed since.
TEST_F(ToggleSwitch, EachLabelIsCentredInItsHalf) {
  PropertyList sized;
  sized.AddU32(303, 112);
  sized.AddU32(304, 28);
  PropertyList fan;
  fan.Add(398, {2});
  const struct {
    const char *name;
    const PropertyList *list;
    INT32 width;
  } cases[] = {
      {"width from the properties", &sized, 112},
      {"width set afterwards", &fan, 80},
  };
  for (const auto &c : cases) {
    CToggleSwitch *toggle = MakeSwitch(c.list, 0);
    toggle->GetView()->SetWidth(c.width);
    for (UINT8 value : {UINT8{1}, UINT8{0}, UINT8{1}}) {
      toggle->SetText(PoolValue(value));
      const INT32 half = c.width / 2;
      int index = 0;
      for (CTextLabel *label : {toggle->GetFirstLabel(), toggle->GetSecondLabel()}) {
        const CView *view = label->GetView();
        EXPECT_EQ(view->GetX(), index * half) << c.name << " label " << index << " value " << int{value};
        EXPECT_EQ(view->GetWidth(), half) << c.name << " label " << index;
        EXPECT_EQ(label->hAlign, LabelHAlign::Centre) << c.name << " label " << index;
        ++index;
      }
    }
  }
}

TEST_F(ToggleSwitch, OnlyTheHalfTowardsTheOtherPositionAsksForIt) {
  CToggleSwitch *toggle = MakeSwitch(nullptr, 1);
  toggle->OnClick(10, 5, 0, nullptr);  // left half of a switch that is on
  EXPECT_TRUE(owner_.events.empty());
  toggle->OnClick(70, 5, 0, nullptr);
  ASSERT_EQ(owner_.events.size(), 1u);
  EXPECT_EQ(owner_.events[0].Code, 9u);
  EXPECT_EQ(owner_.events[0].Value & 0xFF, 0u);
  // The switch waits for the owner to store the value.
  EXPECT_TRUE(toggle->IsOn());
  toggle->SetText(PoolValue(UINT8{0}));
  EXPECT_FALSE(toggle->IsOn());

  owner_.events.clear();
  toggle->OnClick(70, 5, 0, nullptr);  // right half of a switch that is off
  EXPECT_TRUE(owner_.events.empty());
  EXPECT_TRUE(toggle->OnKey(9));  // Enter asks for on
  ASSERT_EQ(owner_.events.size(), 1u);
  EXPECT_EQ(owner_.events[0].Value & 0xFF, 1u);

  // The request needs an enabled view, but no bound item.
  owner_.events.clear();
  toggle->SetInteractive(false);
  toggle->OnKey(9);
  EXPECT_TRUE(owner_.events.empty());
  toggle->SetState(ControlState::Greyed);
  toggle->SetInteractive(true);
  toggle->OnClick(10, 5, 0, nullptr);
  EXPECT_TRUE(owner_.events.empty());
}

TEST_F(ToggleSwitch, PointerEnterAndLeaveReachTheOwner) {
  CToggleSwitch *toggle = MakeSwitch(nullptr, 0);
  toggle->OnHover(1, 1, 0, nullptr);
  toggle->OnHover(2, 1, 0, nullptr);
  toggle->OnLeave(3, 1, 0, nullptr);
  ASSERT_EQ(owner_.Codes(), (std::vector<UINT32>{28, 29}));
  EXPECT_EQ(owner_.events[0].Value & 0xFFFF, 0u);
  EXPECT_EQ(owner_.events[1].Value & 0xFFFF, 1u);
}

TEST_F(ToggleSwitch, KnobPictureFollowsValueAndState) {
  // Files for the normal pair, ids for the focus pair (547/548 with 557/558),
  // and only one greyed id: no greyed picture.
  PropertyList list;
  list.Add(501, FileGuid(0x501)).Add(502, FileGuid(0x502));
  list.AddU32(557, 57).AddU32(558, 58).AddU32(551, 51);
  CToggleSwitch *toggle = MakeSwitch(&list, 1);
  toggle->UpdateVisuals();
  EXPECT_EQ(toggle->GetKnob()->GetImageWidth(), 0x501);
  toggle->SetText(PoolValue(UINT8{0}));
  toggle->UpdateVisuals();
  EXPECT_EQ(toggle->GetKnob()->GetImageWidth(), 0x502);
  toggle->OnFocus();
  EXPECT_EQ(toggle->GetKnob()->GetImageWidth(), 58);
  toggle->OnBlur();
  toggle->SetState(ControlState::Greyed);
  EXPECT_EQ(toggle->GetKnob()->GetImageWidth(), 0x502);  // unchanged

  // Only the on picture of the normal pair: off shows no picture.
  PropertyList onOnly;
  onOnly.Add(501, FileGuid(0x501));
  CToggleSwitch *half = MakeSwitch(&onOnly, 0);
  half->UpdateVisuals();
  EXPECT_FALSE(half->GetKnob()->GetShowImage());
}

}  // namespace
