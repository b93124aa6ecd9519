// The option list: its rows and height for short and long payloads, the
// keys that move the highlight and the value, Esc, a payload that shrinks,
// and an owner that tears the list down while it is being called.
#include "ui/widgets/option_list.h"

#include <string>
#include <vector>

#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/text/text_label.h"
#include "ui/widgets/list_row.h"

namespace {

using namespace widget_test;

constexpr UINT32 kOneOf = 106;
// The enum is unscoped so that its names convert to UINT32 without a cast, both in the key lists
// and in calls to OnKey. The tests pass keys 5 and 6 as plain numbers.
enum Key : UINT32 { Up = 3, Down = 4, Tab = 7, Enter = 9, Plus = 10, Minus = 11, Esc = 13, Home = 18, End = 19 };

// The text is cut at Length() and not at a terminator, so a label that shows just the start of a
// longer string compares correctly. A label without text gives an empty string.
std::u16string Shown(const CListRow *row) {
  const CHAR16 *text = row->GetLabel()->Text();
  if (text == nullptr) return {};
  return std::u16string(reinterpret_cast<const char16_t *>(text), row->GetLabel()->Length());
}

class OptionList : public WidgetTest {
 protected:
  // The letters repeat after 26 rows, so texts are not unique in long lists: row 26 is "Option A"
  // again, and row 299 is "Option N" because 299 % 26 is 13.
  static std::vector<std::u16string> Numbered(UINT32 count) {
    std::vector<std::u16string> texts;
    for (UINT32 i = 0; i < count; ++i) texts.push_back(u"Option " + std::u16string(1, u'A' + i % 26));
    return texts;
  }
  // The pointers borrow from texts, and callers often pass a temporary, so they are good only
  // until the calling statement ends. The payload is handed over as owned, and the test does not
  // free it.
  void Load(COptionList *list, const std::vector<std::u16string> &texts) {
    std::vector<const CHAR16 *> pointers;
    pointers.reserve(texts.size());
    for (const auto &t : texts) pointers.push_back(reinterpret_cast<const CHAR16 *>(t.c_str()));
    list->SetPayloadKind(PayloadKind::Owned);
    list->SetPayload(NewOptionListPayload(pointers));
  }
  // The payload has to be loaded before the value is set, since the list ignores a value that lies
  // past its rows. OnFocus comes last, once there is a chosen row to highlight. The owner is bound
  // first, so events the tests count reach owner_.
  COptionList *MakeList(const std::vector<std::u16string> &texts, INT16 value = 0) {
    auto *list = Make<COptionList>();
    Bind(list);
    owner_.ValueSize = sizeof(INT32);
    list->GetView()->SetWidth(300);
    list->GetView()->SetHeight(200);
    Load(list, texts);
    list->SetFormat(kOneOf);
    list->SetText(PoolValue(value));
    list->OnFocus();
    return list;
  }
  // Counts every row that has focus instead of asking the cursor, so a row that kept its highlight
  // after the cursor moved on shows up as a count of 2.
  static UINT32 HighlightedRows(const COptionList *list) {
    UINT32 count = 0;
    for (UINT32 i = 0; i < list->RowCount(); ++i) count += list->Row(i)->HasFocus() ? 1 : 0;
    return count;
  }
};

TEST_F(OptionList, ShowsOneRowPerOptionAndTenRowsOfHeight) {
  for (UINT32 count : {1u, 25u, 300u}) {
    COptionList *list = MakeList(Numbered(count));
    ASSERT_EQ(list->RowCount(), count);
    INT32 firstTen = 0;
    for (UINT32 i = 0; i < count && i < 10; ++i) firstTen += list->Row(i)->GetView()->GetHeight();
    EXPECT_GT(list->Row(0)->GetView()->GetHeight(), 0) << count;
    // MakeList asked for a height of 200, but the list sizes itself: the heights of its first ten
    // rows plus 8. One row gives that row plus 8, while 25 and 300 rows both give ten rows plus 8.
    EXPECT_EQ(list->GetView()->GetHeight(), firstTen + 8) << count;
    EXPECT_EQ(Shown(list->Row(count - 1)), Numbered(count).back()) << count;
    // Rows stack under each other.
    if (count > 1) {
      EXPECT_GT(list->Row(1)->GetView()->GetY(), list->Row(0)->GetView()->GetY());
    }
  }
}

TEST_F(OptionList, KeysMoveTheHighlightAndStopAtTheEnds) {
  const struct {
    const char *name;
    UINT32 count;
    INT16 value;
    std::vector<UINT32> keys;
    UINT32 highlighted;
  } cases[] = {
      {"up on the first row", 5, 0, {Up}, 0},
      {"down on the last row", 5, 4, {Down}, 4},
      {"down twice", 5, 0, {Down, Down}, 2},
      {"end then up", 25, 0, {End, Up}, 23},
      {"home", 25, 17, {Home}, 0},
      {"page down from the top of a long list", 300, 0, {6}, 19},
  };
  // Ten rows are visible, so in the 300-row case page down finds row 10 as the first hidden one
  // and lands on 10 + 9 = 19. In the 25-row case End gives 24 and Up then gives 23.
  for (const auto &c : cases) {
    COptionList *list = MakeList(Numbered(c.count), c.value);
    // A key that cannot move the highlight still returns true: Up on the first row is used up by
    // the list and not offered to anyone else.
    for (UINT32 key : c.keys) EXPECT_TRUE(list->OnKey(key)) << c.name;
    EXPECT_EQ(list->Cursor().Highlighted(), c.highlighted) << c.name;
    EXPECT_EQ(list->Cursor().Chosen(), UINT32(c.value)) << c.name << ": moving is not choosing";
    EXPECT_EQ(HighlightedRows(list), 1u) << c.name;
    EXPECT_TRUE(list->Row(c.highlighted)->HasFocus()) << c.name;
  }
  // Moving the highlight is silent. The owner hears of a choice or of a request to close, so none
  // of these cases may leave an event.
  EXPECT_TRUE(owner_.events.empty());
}

TEST_F(OptionList, PlusAndMinusChooseWithWrapAround) {
  const struct {
    INT16 value;
    UINT32 key;
    UINT32 reported;
  } cases[] = {{3, Plus, 0}, {0, Minus, 3}, {1, Plus, 2}, {2, Minus, 1}};
  for (const auto &c : cases) {
    // All cases share one owner, so the log is emptied before each; otherwise the count of one
    // event below would fail from the second case on.
    owner_.events.clear();
    COptionList *list = MakeList(Numbered(4), c.value);
    EXPECT_TRUE(list->OnKey(c.key));
    ASSERT_EQ(owner_.events.size(), 1u);
    EXPECT_EQ(owner_.events[0].Code, 9u);
    // The reported value is the new row, not the old one: of four rows, 3 plus one wraps to 0, and
    // 0 minus one wraps to 3.
    EXPECT_EQ(owner_.events[0].Value, c.reported);
    EXPECT_EQ(list->Cursor().Chosen(), c.reported);
    EXPECT_TRUE(list->GetView()->IsEnabled()) << "a stand-alone list stays usable";
  }

  // A list kept disabled (inside a combo box) still steps, and stays disabled.
  owner_.events.clear();
  COptionList *inner = MakeList(Numbered(4), 0);
  // Plus and Enter treat a disabled view differently: Plus still steps from 0 to 1 and reports it,
  // while Enter is silent. Stepping must not enable the view as a side effect either.
  inner->GetView()->SetEnabled(false);
  inner->OnKey(Plus);
  ASSERT_EQ(owner_.events.size(), 1u);
  EXPECT_EQ(owner_.events[0].Value, 1u);
  EXPECT_FALSE(inner->GetView()->IsEnabled());
  owner_.events.clear();
  inner->OnKey(Enter);
  EXPECT_TRUE(owner_.events.empty()) << "a disabled list reports no Enter";
}

TEST_F(OptionList, EnterReportsTheHighlightedRow) {
  COptionList *list = MakeList(Numbered(6), 1);
  list->OnKey(Down);
  list->OnKey(Down);
  EXPECT_TRUE(list->OnKey(Enter));
  ASSERT_EQ(owner_.events.size(), 1u);
  EXPECT_EQ(owner_.events[0].Code, 9u);
  // The highlight starts on the chosen row 1 and two Downs take it to 3, so Enter reports the
  // highlight and not the old value.
  EXPECT_EQ(owner_.events[0].Value, 3u);
  // A click on a row reports that row, whatever is highlighted.
  list->Row(5)->OnClick(1, 1, 0, nullptr);
  ASSERT_EQ(owner_.events.size(), 2u);
  EXPECT_EQ(owner_.events[1].Value, 5u);
}

TEST_F(OptionList, EscAsksToCloseAndReturnsToTheChosenRow) {
  COptionList *list = MakeList(Numbered(6), 2);
  list->OnKey(Down);
  list->OnKey(Down);
  EXPECT_TRUE(list->OnKey(Esc));
  ASSERT_EQ(owner_.Codes(), std::vector<UINT32>{13});
  // The close request carries no value, which lets the owner tell it from a choice, whose event
  // does carry one.
  EXPECT_FALSE(owner_.events[0].HasValue);
  // The two Downs had moved the highlight from 2 to 4. Esc has to bring it back, or the next Enter
  // would report a row the user had left.
  EXPECT_EQ(list->Cursor().Highlighted(), 2u);
  EXPECT_TRUE(list->Row(2)->HasFocus());
  EXPECT_EQ(HighlightedRows(list), 1u);
  // Enter now chooses the row that is shown highlighted.
  list->OnKey(Enter);
  ASSERT_EQ(owner_.events.size(), 2u);
  EXPECT_EQ(owner_.events[1].Value, 2u);
}

TEST_F(OptionList, AnEmptyListIgnoresEveryKey) {
  COptionList *list = MakeList({});
  EXPECT_EQ(list->RowCount(), 0u);
  // With no rows these keys are still used up and return true, but nothing is reported, not even
  // for Enter, as there is no row to name.
  for (UINT32 key : std::vector<UINT32>{Up, Down, Plus, Minus, Home, End, Enter, 5, 6})
    EXPECT_TRUE(list->OnKey(key)) << key;
  EXPECT_TRUE(owner_.events.empty());
  list->OnKey(Esc);
  EXPECT_EQ(owner_.Codes(), std::vector<UINT32>{13});
  EXPECT_EQ(list->Cursor().Highlighted(), 0u);
  // A code the list does not know returns false, unlike a known key that has nothing to do.
  EXPECT_FALSE(list->OnKey(Tab + 100));
}

TEST_F(OptionList, AShorterPayloadDropsTheSurplusRows) {
  COptionList *list = MakeList(Numbered(25), 20);
  // Setting the value also places the highlight, so both indexes stand at 20 before the payload
  // shrinks.
  ASSERT_EQ(list->Cursor().Highlighted(), 20u);
  Load(list, {u"One", u"Two", u"Three"});
  EXPECT_EQ(list->RowCount(), 3u);
  UINT32 children = 0;
  // The child views are counted by hand because RowCount alone would not reveal a surplus row
  // still attached to the list view.
  for (CView *child = list->GetListView()->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    ++children;
  EXPECT_EQ(children, 3u);
  // Row 20 no longer exists, so both indexes are pulled in to 2, the last of the three rows.
  EXPECT_EQ(list->Cursor().Highlighted(), 2u);
  EXPECT_EQ(list->Cursor().Chosen(), 2u);
  EXPECT_EQ(Shown(list->Row(0)), u"One");
  // Asking for a row past the end gives null, so a caller has to check the index or the result.
  EXPECT_EQ(list->Row(3), nullptr);
  list->OnKey(Enter);
  ASSERT_EQ(owner_.events.size(), 1u);
  EXPECT_EQ(owner_.events[0].Value, 2u);
  // A value past the rows is ignored, not stored.
  list->SetText(PoolValue(INT16{7}));
  EXPECT_EQ(list->Cursor().Chosen(), 2u);
  list->SetText(PoolValue(INT16{-1}));
  EXPECT_EQ(list->Cursor().Chosen(), 2u);
  // Growing again reuses the three rows and adds the rest.
  Load(list, Numbered(5));
  EXPECT_EQ(list->RowCount(), 5u);
  EXPECT_EQ(Shown(list->Row(0)), u"Option A");
}

TEST_F(OptionList, AMarkupThirdOptionIsNotShown) {
  COptionList *list = MakeList({u"Enabled", u"Disabled", u"[:T 0C xR123]Not detected"});
  EXPECT_EQ(list->RowCount(), 2u);
  list->OnKey(Down);
  list->OnKey(Down);
  // The second Down has no effect: with the third option hidden, row 1 is the last one.
  EXPECT_EQ(list->Cursor().Highlighted(), 1u);
  list->OnKey(Plus);
  ASSERT_EQ(owner_.events.size(), 1u);
  EXPECT_EQ(owner_.events[0].Value, 0u) << "wraps past the hidden option";
}

TEST_F(OptionList, AColourPrefixGivesTheRowItsColours) {
  // Length "05"; text colour FF112233, background FF445566.
  COptionList *list = MakeList({u"[:C 05 FF112233 FF445566 HelloWorld", u"plain"});
  EXPECT_EQ(Shown(list->Row(0)), u"Hello");
  EXPECT_EQ(list->Row(0)->textColor, 0xFF112233u);
  EXPECT_EQ(list->Row(0)->backgroundColor, 0xFF445566u);
  EXPECT_EQ(Shown(list->Row(1)), u"plain");
}

TEST_F(OptionList, AnOwnerMayReleaseTheListWhileItIsCalled) {
  for (UINT32 key : std::vector<UINT32>{Plus, Esc}) {
    COptionList *list = MakeList(Numbered(4), 0);
    // The handler takes the list's view off the page while OnKey is still running, once for a
    // value change and once for a close request. The parent check keeps a repeated event from
    // removing the view twice. Afterwards the test reads only the returned flag, because the list
    // may be gone.
    owner_.OnEvent = [this, list](UINT32, void *) {
      if (list->GetView()->GetParent() == page_) page_->RemoveChild(list->GetView());
    };
    EXPECT_TRUE(list->OnKey(key)) << key;
  }
}

}  // namespace

namespace {

// The column widths add up to where each column starts, for the rows there
// already and the rows made later.
TEST_F(OptionList, ColumnWidthsSetEveryRowsTabStops) {
  PropertyList columns;
  columns.AddU32(1030, 160);
  columns.AddU32(1031, 96);
  COptionList *list = MakeList({u"12/21/2026 18:42\t4096\tDAILY.CMO"});
  // The widths are applied while the list has one row, and the second payload needs two. Row 0
  // therefore checks a row that existed already, and row 1 checks a row made after the widths were
  // known.
  list->ApplyProperties(columns.Head());
  Load(list, {u"a\tb\tc", u"d\te\tf"});
  ASSERT_EQ(list->RowCount(), 2u);
  for (UINT32 row = 0; row < list->RowCount(); ++row) {
    const TextLayout &layout = list->Row(row)->GetLabel()->Layout();
    ASSERT_EQ(layout.TabStopCount, 2u) << row;
    EXPECT_EQ(layout.TabStops[0], 160) << row;
    // The second stop is the sum of both widths: 160 + 96 = 256.
    EXPECT_EQ(layout.TabStops[1], 256) << row;
  }
}

}  // namespace
