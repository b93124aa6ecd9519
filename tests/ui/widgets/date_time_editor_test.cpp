// The date and time editors as widgets: opening the picker, the keys that
// pick and step its fields, what a commit hands the owner (a day that the
// month lacks is lowered), and the ways of closing without a change.
#include "ui/widgets/date_time_editor.h"

#include <string>
#include <vector>

#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/focus/focus_manager.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/text/text_label.h"
#include "ui/widgets/text_button.h"

namespace {

using namespace widget_test;

constexpr UINT32 kDateFormat = 108;
constexpr UINT32 kTimeFormat = 109;
enum Key : UINT32 { Left = 1, Right = 2, Up = 3, Down = 4, Enter = 9, Esc = 13 };
enum Field { kFirst = 0, kSecond = 1, kThird = 2 };

std::u16string Shown(CTextLabel *label) {
  if (label->Text() == nullptr) return {};
  return std::u16string(reinterpret_cast<const char16_t *>(label->Text()), label->Length());
}

EFI_TIME Clock(UINT16 year, UINT8 month, UINT8 day, UINT8 hour = 10, UINT8 minute = 20, UINT8 second = 30) {
  EFI_TIME time{};
  time.Year = year;
  time.Month = month;
  time.Day = day;
  time.Hour = hour;
  time.Minute = minute;
  time.Second = second;
  time.Nanosecond = 123;
  time.TimeZone = 60;
  return time;
}

class DateTimeEditor : public FocusWidgetTest {
 protected:
  void SetUp() override {
    FocusWidgetTest::SetUp();
    // Event 23 hands over a u32; the commit tests read the record as it comes.
    owner_.ValueSize = sizeof(UINT32);
  }
  template <typename Editor>
  Editor *MakeEditor(UINT32 format, const EFI_TIME &value) {
    auto *editor = Make<Editor>();
    Bind(editor);
    editor->GetView()->SetWidth(300);
    editor->GetView()->SetHeight(30);
    editor->SetFormat(format);
    editor->SetText(PoolValue(value));
    editor->SetState(ControlState::Normal);
    editor->RegisterFocusable();
    return editor;
  }
};

TEST_F(DateTimeEditor, EnterOpensThePickerOnTheValueAndFocusesTheFirstField) {
  auto *editor = MakeEditor<CDateEditor>(kDateFormat, Clock(2024, 3, 9));
  EXPECT_EQ(Shown(editor->GetTitle()), u"03/09/2024");
  EXPECT_TRUE(editor->OnKey(Enter));
  EXPECT_TRUE(editor->IsOpen());
  ASSERT_EQ(owner_.events.size(), 1u);
  EXPECT_EQ(owner_.events[0].Code, 23u);
  EXPECT_EQ(owner_.events[0].Value & 0xFFFF, 3001u);
  EXPECT_TRUE(editor->GetPicker()->IsVisible());
  EXPECT_FALSE(editor->GetTitle()->GetView()->IsVisible());
  EXPECT_EQ(Shown(editor->GetValueLabel(kFirst)), u" 09 ");
  EXPECT_EQ(Shown(editor->GetValueLabel(kSecond)), u" 03 ");
  EXPECT_EQ(Shown(editor->GetValueLabel(kThird)), u"2024");
  EXPECT_EQ(Focused(), editor->GetValueLabel(kFirst)->GetView());
  EXPECT_EQ(editor->GetSetButton()->GetState(), ControlState::Normal);
}

TEST_F(DateTimeEditor, ArrowsPickAndStepTheFocusedField) {
  auto *editor = MakeEditor<CTimeEditor>(kTimeFormat, Clock(2024, 1, 1, 23, 0, 0));
  editor->OnKey(Enter);
  EXPECT_TRUE(editor->OnKey(Up));  // hour 23 wraps to 0
  EXPECT_EQ(editor->Fields().Value(kFirst), 0);
  EXPECT_TRUE(editor->OnKey(Left));  // from the first field to the last
  EXPECT_EQ(editor->SelectedField(), kThird);
  EXPECT_EQ(Focused(), editor->GetValueLabel(kThird)->GetView());
  EXPECT_TRUE(editor->OnKey(Down));  // second 0 wraps to 59
  EXPECT_EQ(Shown(editor->GetValueLabel(kThird)), u"59");
  EXPECT_TRUE(editor->OnKey(Right));
  EXPECT_EQ(editor->SelectedField(), kFirst);
  // The step buttons step their own field, whatever has the focus.
  editor->GetStepUp(kSecond)->OnKey(Enter);
  EXPECT_EQ(editor->Fields().Value(kSecond), 1);
  EXPECT_EQ(editor->SelectedField(), kFirst);
  EXPECT_FALSE(editor->OnKey(14)) << "letters are not the editor's";
}

TEST_F(DateTimeEditor, ACommitWritesOnlyTheEditedFieldsAndNeverADayTheMonthLacks) {
  const struct {
    const char *name;
    EFI_TIME start;
    std::vector<UINT32> keys;  // after opening, on the day field
    UINT16 year;
    UINT8 month, day;
  } cases[] = {
      {"31 January becomes February", Clock(2023, 1, 31), {Right, Up}, 2023, 2, 28},
      {"2100 is no leap year", Clock(2100, 1, 31), {Right, Up}, 2100, 2, 28},
      {"2096 is one", Clock(2096, 1, 31), {Right, Up}, 2096, 2, 29},
      {"a year change leaves no 29 February", Clock(2096, 2, 29), {Left, Up}, 2097, 2, 28},
      {"the day steps in the new month", Clock(2023, 1, 31), {Right, Up, Left, Up}, 2023, 2, 1},
  };
  for (const auto &c : cases) {
    owner_.events.clear();
    EFI_TIME seen{};
    owner_.OnEvent = [&seen](UINT32 code, void *value) {
      if (code == 9 && value != nullptr) std::memcpy(&seen, value, sizeof(seen));
    };
    auto *editor = MakeEditor<CDateEditor>(kDateFormat, c.start);
    editor->OnKey(Enter);
    for (UINT32 key : c.keys) editor->OnKey(key);
    EXPECT_TRUE(editor->OnKey(Enter)) << c.name;
    EXPECT_FALSE(editor->IsOpen()) << c.name;
    EXPECT_EQ(owner_.Codes(), (std::vector<UINT32>{23, 9, 23})) << c.name;
    EXPECT_EQ(seen.Year, c.year) << c.name;
    EXPECT_EQ(seen.Month, c.month) << c.name;
    EXPECT_EQ(seen.Day, c.day) << c.name;
    EXPECT_EQ(seen.Hour, 10) << c.name;
    EXPECT_EQ(seen.Minute, 20) << c.name;
    EXPECT_EQ(seen.Second, 30) << c.name;
    EXPECT_EQ(seen.Nanosecond, 123u) << c.name;
    EXPECT_EQ(seen.TimeZone, 60) << c.name;
    EXPECT_EQ(Focused(), editor->GetView()) << c.name;
  }
}

TEST_F(DateTimeEditor, CancelEscAndAClickElsewhereCloseWithoutAChange) {
  auto *editor = MakeEditor<CDateEditor>(kDateFormat, Clock(2024, 5, 5));
  editor->OnKey(Enter);
  editor->OnKey(Up);
  editor->GetCancelButton()->OnKey(Enter);
  EXPECT_FALSE(editor->IsOpen());
  ASSERT_EQ(owner_.events.size(), 3u);
  EXPECT_EQ(owner_.events[1].Code, 9u);
  EXPECT_FALSE(owner_.events[1].HasValue);
  EXPECT_EQ(owner_.events[2].Code, 23u);
  EXPECT_EQ(owner_.events[2].Value & 0xFFFF, 3002u);

  for (int way = 0; way < 2; ++way) {
    owner_.events.clear();
    editor->OnKey(Enter);
    editor->OnKey(Up);
    if (way == 0) {
      EXPECT_TRUE(editor->OnKey(Esc));
    } else {
      editor->OnOutsideClick(0, 0, 0, editor->GetStepUp(kFirst)->GetView());
      EXPECT_TRUE(editor->IsOpen()) << "a click on its own button is no click elsewhere";
      editor->OnOutsideClick(0, 0, 0, page_);
    }
    EXPECT_FALSE(editor->IsOpen()) << way;
    EXPECT_EQ(owner_.Codes(), (std::vector<UINT32>{23, 23})) << way;
    EXPECT_TRUE(editor->GetTitle()->GetView()->IsVisible());
    EXPECT_EQ(Shown(editor->GetTitle()), u"05/05/2024");
  }
  // Opened again, the picker starts from the value, not the abandoned steps.
  editor->OnKey(Enter);
  EXPECT_EQ(editor->Fields().Value(kFirst), 5);
}

TEST_F(DateTimeEditor, AGreyedEditorDoesNotOpen) {
  auto *editor = MakeEditor<CDateEditor>(kDateFormat, Clock(2024, 5, 5));
  editor->SetState(ControlState::Greyed);
  EXPECT_FALSE(editor->OnKey(Enter));
  EXPECT_FALSE(editor->IsOpen());
  EXPECT_TRUE(owner_.events.empty());
  EXPECT_FALSE(editor->OnKey(Esc));
}

}  // namespace
