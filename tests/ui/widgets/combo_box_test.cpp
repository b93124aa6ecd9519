// The combo box: opening on the chosen row, choosing, cancelling, stepping
// while closed, opening upwards near the bottom of the page, and the
// markup and colour-prefix forms of its options.
#include "ui/widgets/combo_box.h"

#include <string>
#include <vector>

#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/text/text_label.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/option_list.h"
#include "ui/widgets/page_container.h"
#include "ui/widgets/text_button.h"

namespace {

using namespace widget_test;

constexpr UINT32 kOneOf = 106;
enum Key : UINT32 { Left = 1, Right = 2, Up = 3, Down = 4, Enter = 9, Plus = 10, Minus = 11, Esc = 13 };

std::u16string Shown(CTextLabel *label) {
  if (label->Text() == nullptr) return {};
  return std::u16string(reinterpret_cast<const char16_t *>(label->Text()), label->Length());
}

class ComboBox : public WidgetTest {
 protected:
  CComboBox *MakeCombo(const std::vector<std::u16string> &texts, INT16 value, CView *parent = nullptr) {
    CComboBox *combo = nullptr;
    if (parent == nullptr) {
      combo = Make<CComboBox>();
    } else {
      combo = new CComboBox(parent);
      combo->Release();
    }
    Bind(combo);
    owner_.ValueSize = sizeof(INT32);
    combo->GetView()->SetWidth(240);
    combo->GetView()->SetHeight(30);
    std::vector<const CHAR16 *> pointers;
    pointers.reserve(texts.size());
    for (const auto &t : texts) pointers.push_back(reinterpret_cast<const CHAR16 *>(t.c_str()));
    combo->SetPayloadKind(PayloadKind::Owned);
    combo->SetPayload(NewOptionListPayload(pointers));
    combo->SetFormat(kOneOf);
    combo->SetText(PoolValue(value));
    combo->SetState(ControlState::Normal);
    return combo;
  }
  const std::vector<std::u16string> four_{u"Auto", u"Low", u"Medium", u"High"};
};

TEST_F(ComboBox, EnterOpensOnTheChosenRowAndEnterAgainChoosesTheHighlightedOne) {
  CComboBox *combo = MakeCombo(four_, 1);
  EXPECT_EQ(Shown(combo->GetLabel()), u"Low");
  EXPECT_FALSE(combo->GetList()->GetView()->IsVisible());
  EXPECT_TRUE(combo->OnKey(Enter));
  EXPECT_TRUE(combo->IsOpen());
  EXPECT_TRUE(combo->GetList()->GetView()->IsVisible());
  EXPECT_TRUE(combo->GetList()->Row(1)->HasFocus());
  EXPECT_GT(combo->GetList()->GetView()->GetY(), 0) << "opens below when there is room";
  EXPECT_FALSE(gPageTransitionDone) << "the page waits while the list is open";
  EXPECT_TRUE(owner_.events.empty());
  sink_->codes.clear();

  EXPECT_TRUE(combo->OnKey(Down));
  EXPECT_TRUE(combo->OnKey(Enter));
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_FALSE(combo->GetList()->GetView()->IsVisible());
  ASSERT_EQ(owner_.events.size(), 1u);
  EXPECT_EQ(owner_.events[0].Code, 9u);
  EXPECT_EQ(owner_.events[0].Value, 2u);
  EXPECT_TRUE(gPageTransitionDone);
  // Closing tells the page to re-link and redraw its content.
  EXPECT_EQ(sink_->codes, (std::vector<UINT32>{3, 0x10009}));
  // The page tells the value back; the combo then shows it.
  combo->SetText(PoolValue(INT16{2}));
  EXPECT_EQ(Shown(combo->GetLabel()), u"Medium");
}

TEST_F(ComboBox, AChosenRowPastTheFirstPageIsScrolledIntoViewOnOpening) {
  std::vector<std::u16string> many;
  for (int i = 1; i <= 25; ++i) many.push_back(u"Choice " + std::u16string(1, static_cast<char16_t>(u'A' + i - 1)));
  for (INT16 chosen : {INT16{2}, INT16{11}, INT16{24}}) {
    CComboBox *combo = MakeCombo(many, chosen);
    COptionList *list = combo->GetList();
    ASSERT_TRUE(combo->OnKey(Enter));
    CView *row = list->Row(static_cast<UINT32>(chosen))->GetView();
    EXPECT_TRUE(list->Row(static_cast<UINT32>(chosen))->HasFocus()) << chosen;
    // Where the rows end up once the slide has run: the chosen one inside
    // the list's viewport.
    const INT32 shift = list->slideView == nullptr ? 0 : list->slideEndY - list->slideView->GetY();
    const INT32 top = row->GetAbsoluteY() + shift - list->GetView()->GetAbsoluteY();
    EXPECT_GE(top, 0) << chosen;
    EXPECT_LE(top + row->GetHeight(), list->GetView()->GetHeight()) << chosen;
    if (chosen == 2) {
      EXPECT_EQ(shift, 0) << "a row in view needs no scrolling";
    }
  }
}

TEST_F(ComboBox, LeavingWithoutChoosingChangesNothing) {
  const struct {
    const char *name;
    std::vector<UINT32> keys;
  } cases[] = {
      {"left", {Down, Left}},
      {"right", {Down, Right}},
      {"esc", {Down, Esc}},
  };
  for (const auto &c : cases) {
    CComboBox *combo = MakeCombo(four_, 0);
    combo->OnKey(Enter);
    for (UINT32 key : c.keys) EXPECT_TRUE(combo->OnKey(key)) << c.name;
    EXPECT_FALSE(combo->IsOpen()) << c.name;
    EXPECT_TRUE(owner_.events.empty()) << c.name;
    // Opened again, the list highlights the value, not the row left last.
    combo->OnKey(Enter);
    EXPECT_TRUE(combo->GetList()->Row(0)->HasFocus()) << c.name;
    EXPECT_FALSE(combo->GetList()->Row(1)->HasFocus()) << c.name;
  }
}

TEST_F(ComboBox, PlusAndMinusStepWhileClosed) {
  CComboBox *combo = MakeCombo(four_, 3);
  EXPECT_TRUE(combo->OnKey(Plus));
  EXPECT_FALSE(combo->IsOpen());
  ASSERT_EQ(owner_.events.size(), 1u);
  EXPECT_EQ(owner_.events[0].Code, 9u);
  EXPECT_EQ(owner_.events[0].Value, 0u);
  combo->SetText(PoolValue(INT16{0}));
  EXPECT_TRUE(combo->OnKey(Minus));
  ASSERT_EQ(owner_.events.size(), 2u);
  EXPECT_EQ(owner_.events[1].Value, 3u);
}

TEST_F(ComboBox, TheButtonAndClicksToggleAndAClickElsewhereCloses) {
  CComboBox *combo = MakeCombo(four_, 0);
  combo->OnClick(5, 5, 0, nullptr);
  EXPECT_TRUE(combo->IsOpen());
  combo->OnOutsideClick(0, 0, 0, combo->GetDropButton()->GetView());
  EXPECT_TRUE(combo->IsOpen()) << "the button toggles by itself";
  combo->OnOutsideClick(0, 0, 0, combo->GetList()->Row(2)->GetView());
  EXPECT_TRUE(combo->IsOpen());
  combo->OnOutsideClick(0, 0, 0, page_);
  EXPECT_FALSE(combo->IsOpen());
  combo->GetDropButton()->OnKey(Enter);
  EXPECT_TRUE(combo->IsOpen());
  combo->GetDropButton()->OnKey(Enter);
  EXPECT_FALSE(combo->IsOpen());
  // A click on a row chooses it.
  combo->OnClick(5, 5, 0, nullptr);
  combo->GetList()->Row(3)->OnClick(1, 1, 0, nullptr);
  EXPECT_FALSE(combo->IsOpen());
  ASSERT_EQ(owner_.events.size(), 1u);
  EXPECT_EQ(owner_.events[0].Value, 3u);
  // Greyed, it does not open.
  combo->SetState(ControlState::Greyed);
  combo->OnClick(5, 5, 0, nullptr);
  EXPECT_FALSE(combo->IsOpen());
}

TEST_F(ComboBox, NearTheBottomOfThePageTheListOpensAbove) {
  CommandSink *panelSink = new CommandSink();
  auto *panel = new CView(page_);
  panel->SetController(panelSink);
  panelSink->Release();
  panel->SetWidth(400);
  panel->SetHeight(60);
  panel->SetY(700);
  CComboBox *combo = MakeCombo(four_, 0, panel);
  combo->GetView()->SetY(20);
  combo->OnKey(Enter);
  ASSERT_TRUE(combo->IsOpen());
  const CView *list = combo->GetList()->GetView();
  ASSERT_GT(list->GetHeight(), 0);
  EXPECT_EQ(list->GetY() + list->GetHeight(), -6) << "ends just above the combo";
}

TEST_F(ComboBox, AMarkupThirdOptionShowsAPlainColouredText) {
  // Kind letter "T" (text only), length 0x0C, colour letter "R".
  CComboBox *combo = MakeCombo({u"Enabled", u"Disabled", u"[:T 0C R1234]Not detected on this port"}, 0);
  EXPECT_TRUE(combo->InMarkupMode());
  EXPECT_EQ(Shown(combo->GetLabel()), u"Not detected");
  EXPECT_EQ(combo->GetLabel()->GetView()->GetForegroundColor(), 0xFFFF0037u);
  EXPECT_FALSE(combo->GetDropButton()->GetView()->IsVisible());
  EXPECT_FALSE(combo->GetView()->GetShadow());
  EXPECT_FALSE(combo->GetView()->GetBorder());

  // The normal kind keeps the usual look and the chosen option's text.
  CComboBox *normal = MakeCombo({u"Enabled", u"Disabled", u"[:N 05 W1234]Other"}, 1);
  EXPECT_FALSE(normal->InMarkupMode());
  EXPECT_EQ(Shown(normal->GetLabel()), u"Disabled");
  EXPECT_TRUE(normal->GetDropButton()->GetView()->IsVisible());
  EXPECT_TRUE(normal->GetView()->GetBorder());
  EXPECT_EQ(normal->GetList()->RowCount(), 2u);

  // Too short for markup: a plain third option.
  CComboBox *plain = MakeCombo({u"Enabled", u"Disabled", u"[:T 0C"}, 2);
  EXPECT_FALSE(plain->InMarkupMode());
  EXPECT_EQ(Shown(plain->GetLabel()), u"[:T 0C");
}

TEST_F(ComboBox, AColourPrefixColoursTheShownOption) {
  CComboBox *combo = MakeCombo({u"Off", u"[:C 04 FF00FF00 FF102030 Good condition"}, 1);
  EXPECT_EQ(Shown(combo->GetLabel()), u"Good");
  EXPECT_EQ(combo->GetLabel()->GetView()->GetForegroundColor(), 0xFF00FF00u);
  EXPECT_EQ(combo->GetFillColor(), 0xFF102030u);
}

TEST_F(ComboBox, AnEmptyListOpensAndCloses) {
  CComboBox *combo = MakeCombo({}, 0);
  EXPECT_TRUE(combo->OnKey(Enter));
  EXPECT_TRUE(combo->IsOpen());
  for (UINT32 key : std::vector<UINT32>{Up, Down, Plus, Enter}) EXPECT_TRUE(combo->OnKey(key));
  EXPECT_TRUE(combo->OnKey(Esc));
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_TRUE(owner_.events.empty());
}

}  // namespace
