// The text widgets: static text (formatting, sizing, clicks, colours),
// option and selectable rows, text buttons (activation rules, focus and
// hover events, layout without icon) and image buttons (pictures by state
// and selection).
#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/text/text_label.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/static_text.h"
#include "ui/widgets/text_button.h"

#include <string>

namespace {

using namespace widget_test;

std::u16string Shown(CTextLabel *label) {
  if (label->Text() == nullptr) return {};
  return std::u16string(reinterpret_cast<const char16_t *>(label->Text()), label->Length());
}

constexpr UINT32 kUInt32 = 103;
constexpr UINT32 kText = 105;

class TextWidgets : public WidgetTest {};

TEST_F(TextWidgets, StaticTextShowsNumbersInDecimalAndClearsWithAnEmptyValue) {
  auto *text = Make<CStaticText>();
  PropertyList list;
  list.Add(330, {1});  // auto height
  text->ApplyProperties(list.Head());
  text->SetFormat(kUInt32);
  text->SetText(PoolValue(UINT32{0x1F}));  // a hexadecimal question still shows 31
  EXPECT_EQ(Shown(text->GetLabel()), u"31");
  EXPECT_GT(text->GetView()->GetHeight(), 0);

  text->SetFormat(kText);
  text->SetText(PoolText(u""));
  EXPECT_EQ(text->GetLabel()->Text(), nullptr);  // never the freed text
  EXPECT_EQ(text->GetView()->GetHeight(), 0);
}

TEST_F(TextWidgets, StaticTextKeepsAFixedHeightUnlessTheTextIsTaller) {
  for (UINT32 fixed : {200u, 1u}) {
    auto *text = Make<CStaticText>();
    PropertyList list;
    list.Add(330, {1}).AddU32(402, fixed);
    text->ApplyProperties(list.Head());
    text->SetFormat(kText);
    text->SetText(PoolText(u"Boot Option Priorities"));
    const INT32 label = text->GetLabel()->GetView()->GetHeight();
    ASSERT_GT(label, 1);
    ASSERT_LT(label, 200);
    EXPECT_EQ(text->GetView()->GetHeight(), fixed == 200 ? 200 : label) << fixed;
  }
}

TEST_F(TextWidgets, StaticTextClickNeedsOnlyACallbackAndIgnoresGreyedState) {
  auto *text = Make<CStaticText>();
  text->SetCallback(&Owner::Callback);
  text->SetContext(&owner_);
  text->SetState(ControlState::Greyed);
  text->OnClick(1, 1, 0, nullptr);
  EXPECT_TRUE(owner_.events.empty());
  text->SetState(ControlState::Normal);
  text->OnClick(1, 1, 0, nullptr);  // the view is not even enabled
  EXPECT_EQ(owner_.Codes(), std::vector<UINT32>{32});
}

TEST_F(TextWidgets, StaticTextGoesBackToNoBackgroundAfterHover) {
  auto *text = Make<CStaticText>();
  PropertyList list;
  list.AddU32(337, 0xFF28333F).AddU32(316, 0xFFF2F5F8);
  text->ApplyProperties(list.Head());
  text->OnHover(1, 1, 0, nullptr);
  EXPECT_EQ(text->GetView()->GetBackgroundColor(), 0xFF28333Fu);
  EXPECT_EQ(text->GetLabel()->GetView()->GetForegroundColor(), 0xFFF2F5F8u);
  text->OnLeave(1, 1, 0, nullptr);
  EXPECT_EQ(text->GetView()->GetBackgroundColor(), 0u);
}

TEST_F(TextWidgets, LabelsLetGoOfAFontRecordThatNewPropertiesFreed) {
  auto *text = Make<CStaticText>();
  auto *button = Make<CTextButton>();
  PropertyList withFont;
  withFont.Add(309, FileGuid(0x309));
  PropertyList withoutFont;
  withoutFont.AddU32(303, 100);
  for (CControl *control : {static_cast<CControl *>(text), static_cast<CControl *>(button)}) {
    control->ApplyProperties(withFont.Head());
    control->ApplyProperties(withoutFont.Head());
  }
  EXPECT_EQ(text->GetLabel()->fontGuid, nullptr);
  EXPECT_EQ(button->GetLabel()->fontGuid, nullptr);
  text->ApplyProperties(withFont.Head());
  ASSERT_NE(text->GetLabel()->fontGuid, nullptr);
  EXPECT_EQ(text->GetLabel()->fontGuid->Data1, 0x309u);
}

class RowTarget : public CActionTarget {
 public:
  void OnAction(UINTN value) override { rows.push_back(value); }
  std::vector<UINTN> rows;
};

TEST_F(TextWidgets, ListRowReportsItsIndexInAnyStateAndOnlyHighlightsOnFocus) {
  RowTarget list;
  auto *row = new CListRow(page_, 400);
  row->Release();
  auto *delegate = new CActionDelegate(&list);
  row->SetRowDelegate(delegate, 7);
  delegate->Release();
  row->SetState(ControlState::Greyed);
  row->OnClick(1, 1, 0, nullptr);
  EXPECT_EQ(list.rows, std::vector<UINTN>{7});
  row->OnFocus();
  EXPECT_TRUE(row->HasFocus());
  EXPECT_TRUE(sink_->codes.empty());  // the focus manager is not told
}

TEST_F(TextWidgets, SelectableRowActivatesOnEnterAndPassesTab) {
  auto *row = Make<CSelectableRow>();
  Bind(row);
  EXPECT_FALSE(row->OnKey(7));
  EXPECT_TRUE(sink_->codes.empty());
  EXPECT_TRUE(row->OnKey(9));
  ASSERT_EQ(owner_.Codes(), std::vector<UINT32>{9});
  EXPECT_FALSE(owner_.events[0].HasValue);
  row->OnFocus();
  EXPECT_EQ(sink_->codes, std::vector<UINT32>{0x10001});
}

class TextButtons : public WidgetTest {
 protected:
  CTextButton *MakeButton(PropertyList &list) {
    auto *button = Make<CTextButton>();
    Bind(button);
    button->ApplyProperties(list.Head());
    button->SetFormat(kText);
    button->SetText(PoolText(u"Save Changes"));
    return button;
  }
};

// A label that keeps its width breaks a text too long for the button into
// centred lines inside it; without that it runs on, wider than the button.
TEST_F(TextButtons, ALabelOfFixedWidthWrapsInsideTheButton) {
  for (const bool sized : {true, false}) {
    PropertyList list;
    list.AddU32(303, 148);
    list.AddU32(304, 120);
    list.Add(312, {1});  // centred
    if (sized) list.Add(406, {1});
    auto *button = Make<CTextButton>();
    Bind(button);
    button->ApplyProperties(list.Head());
    button->SetFormat(kText);
    button->SetText(PoolText(u"Continue to boot the system now"));
    const CView *label = button->GetLabel()->GetView();
    const INT32 lineHeight = static_cast<INT32>(TextLayoutLineHeight(button->GetLabel()->Layout()));
    if (sized) {
      EXPECT_LE(label->GetWidth(), button->GetView()->GetWidth() - 16);
      EXPECT_GE(label->GetHeight(), 2 * lineHeight) << "two lines or more";
      EXPECT_EQ(button->GetLabel()->hAlign, LabelHAlign::Centre);
    } else {
      EXPECT_GT(label->GetWidth(), button->GetView()->GetWidth()) << "one line, wider than the button";
    }
  }
}

TEST_F(TextButtons, ActivationRules) {
  const struct {
    const char *name;
    std::vector<std::pair<UINT32, UINT8>> flags;
    bool enabled;
    std::vector<UINT32> onClick;
  } cases[] = {
      {"plain", {}, true, {9}},
      {"disabled", {}, false, {}},
      {"disabled but allowed", {{399, 1}}, false, {9}},
      {"with hover events", {{401, 1}}, true, {29, 9}},
      {"activated by focus", {{392, 1}}, true, {}},
  };
  for (const auto &c : cases) {
    PropertyList list;
    for (const auto &[id, value] : c.flags) list.Add(id, {value});
    CTextButton *button = MakeButton(list);
    button->SetInteractive(c.enabled);
    owner_.events.clear();
    button->OnClick(1, 1, 0, nullptr);
    EXPECT_EQ(owner_.Codes(), c.onClick) << c.name;
  }
}

TEST_F(TextButtons, FocusReportsGainAndLossOrActivatesAButtonThatActsOnFocus) {
  PropertyList plain;
  CTextButton *button = MakeButton(plain);
  button->OnFocus();
  button->OnBlur();
  ASSERT_EQ(owner_.Codes(), (std::vector<UINT32>{26, 27}));
  EXPECT_EQ(owner_.events[0].Value, 1u);
  EXPECT_EQ(owner_.events[1].Value, 0u);

  owner_.events.clear();
  PropertyList onFocus;
  onFocus.Add(392, {1});
  CTextButton *tab = MakeButton(onFocus);
  tab->OnFocus();
  EXPECT_EQ(owner_.Codes(), std::vector<UINT32>{9});
  EXPECT_TRUE(tab->OnKey(9));  // Enter still activates
  EXPECT_EQ(owner_.Codes(), (std::vector<UINT32>{9, 9}));
}

TEST_F(TextButtons, HoverEventsOnlyWhenAsked) {
  PropertyList quiet;
  CTextButton *button = MakeButton(quiet);
  button->OnHover(1, 1, 0, nullptr);
  button->OnLeave(1, 1, 0, nullptr);
  EXPECT_TRUE(owner_.events.empty());
  PropertyList loud;
  loud.Add(401, {1});
  CTextButton *other = MakeButton(loud);
  other->OnHover(1, 1, 0, nullptr);
  other->OnLeave(1, 1, 0, nullptr);
  EXPECT_EQ(owner_.Codes(), (std::vector<UINT32>{28, 29}));
}

TEST_F(TextButtons, LayoutAndColoursWithoutIconOrBackground) {
  PropertyList list;
  list.AddU32(303, 300).AddU32(304, 32).Add(352, {1}).AddU32(337, 0xFF28333F);
  CTextButton *button = MakeButton(list);
  // An icon position without icon ids: the button is as wide as its text.
  EXPECT_EQ(button->GetView()->GetWidth(), button->GetLabel()->GetView()->GetWidth());
  button->OnHover(1, 1, 0, nullptr);
  EXPECT_EQ(button->GetView()->GetBackgroundColor(), 0xFF28333Fu);
  button->OnLeave(1, 1, 0, nullptr);
  EXPECT_EQ(button->GetView()->GetBackgroundColor(), 0u);

  // A value without a text clears the label rather than keep the freed one.
  button->SetFormat(0);
  button->SetText(PoolText(u"x"));
  EXPECT_EQ(button->GetLabel()->Text(), nullptr);
}

TEST_F(TextButtons, ImageButtonPicturesFollowStateAndSelection) {
  auto *button = Make<CImageButton>();
  Bind(button);
  PropertyList list;
  list.AddU32(372, 72).AddU32(373, 73).AddU32(375, 75);
  button->ApplyProperties(list.Head());
  button->UpdateVisuals();
  EXPECT_EQ(button->GetBase()->GetImageWidth(), 72);
  button->OnHover(1, 1, 0, nullptr);  // 375 is also what marks a hover picture
  EXPECT_EQ(button->GetBase()->GetImageWidth(), 73);
  button->OnLeave(1, 1, 0, nullptr);
  button->SetSelected(true);
  button->UpdateVisuals();
  EXPECT_EQ(button->GetBase()->GetImageWidth(), 75);
  EXPECT_FALSE(button->GetOverlay()->GetShowImage());
  button->OnFocus();
  EXPECT_EQ(button->GetBase()->GetImageWidth(), 75);
  EXPECT_TRUE(button->GetOverlay()->GetShowImage());
  EXPECT_EQ(button->GetOverlay()->GetImageWidth(), 73);
  EXPECT_TRUE(button->OnKey(9));
  EXPECT_EQ(owner_.Codes(), std::vector<UINT32>{9});

  auto *plain = Make<CImageButton>();
  PropertyList ids;
  ids.AddU32(372, 72).AddU32(373, 73);
  plain->ApplyProperties(ids.Head());
  plain->UpdateVisuals();
  plain->OnHover(1, 1, 0, nullptr);
  EXPECT_EQ(plain->GetBase()->GetImageWidth(), 72);  // no hover picture: unchanged
  EXPECT_EQ(plain->GetOverlay()->GetAlpha(), 0);
}

}  // namespace
