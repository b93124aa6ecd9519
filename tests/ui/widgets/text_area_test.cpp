// The text area as a person uses it: typing, the caret moved by keys and
// clicks, the nine-line limit with its warning, and the text written back
// when the area is left.
#include <string>

#include "engine/core/hook_defaults/key_actions.h"
#include "engine/forms/text/message_box_control.h"
#include "resources/engine_strings.h"
#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/setup/value_format.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/surface.h"
#include "ui/widgets/text_area.h"

namespace {

using namespace widget_test;

struct Warning {
  UINT16 Title = 0;
  UINT16 Message = 0;
  UINT32 Action = 0;
};
std::vector<Warning> gWarnings;

class TextAreaTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    gScaleX = gScaleY = 1.0f;
    gWarnings.clear();
    savedFill_ = gBoardPages.FillMessagePopup;
    gBoardPages.FillMessagePopup = [](const MessageBoxRecord *record, UINT32 action) {
      gWarnings.push_back({record->Title, record->Message, action});
    };
  }
  void TearDown() override {
    gBoardPages.FillMessagePopup = savedFill_;
    WidgetTest::TearDown();
  }
  CTextArea *MakeArea(const char16_t *value, UINT16 maximum) {
    auto *area = Make<CTextArea>();
    area->GetView()->SetWidth(400);
    area->GetView()->SetHeight(400);
    area->SetPayloadKind(PayloadKind::Owned);
    area->SetPayload(NewLengthLimitsPayload(0, maximum));
    area->SetFormat(static_cast<UINT32>(ValueFormat::Text));
    area->SetText(PoolText(value));
    area->SetInteractive(true);
    area->SetState(ControlState::Normal);
    return area;
  }
  static bool Press(CTextArea *area, KeyAction action, CHAR16 c = 0) {
    GetEventLoop()->Key.UnicodeChar = c;
    GetEventLoop()->Key.ScanCode = 0;
    return area->OnKey(static_cast<UINT32>(action));
  }
  static void Type(CTextArea *area, const char16_t *text) {
    for (; *text != 0; ++text) Press(area, KeyAction::Letter, *text);
  }
  static void End(CTextArea *area) {
    while (area->Caret() < area->Length()) Press(area, KeyAction::Right);
  }
  // The lines the caret moves over are those of the last draw.
  static void Draw(CTextArea *area) {
    CSurface surface(400, 400);
    area->GetLabel()->Draw(&surface);
  }
  static std::u16string Text(const CHAR16 *text) {
    return text != nullptr ? std::u16string(reinterpret_cast<const char16_t *>(text)) : u"<none>";
  }

 private:
  void (*savedFill_)(const MessageBoxRecord *, UINT32) = nullptr;
};

constexpr const char16_t *kNineLines = u"a\nb\nc\nd\ne\nf\ng\nh\ni";

TEST_F(TextAreaTest, TypingInsertsAtTheCaretUpToTheMaximum) {
  auto *area = MakeArea(u"ad", 5);
  EXPECT_EQ(area->Caret(), 0);
  Press(area, KeyAction::Right);
  Type(area, u"bc");
  EXPECT_EQ(Text(area->EditText()), u"abcd");
  EXPECT_EQ(area->Caret(), 3);
  Press(area, KeyAction::Enter);
  EXPECT_TRUE(Press(area, KeyAction::Letter, u'x'));  // full: ignored, yet handled
  EXPECT_EQ(Text(area->EditText()), u"abc\nd");
  EXPECT_EQ(Text(area->GetLabel()->Text()), u"abc\nd");
  EXPECT_FALSE(Press(area, KeyAction::Tab));
  EXPECT_TRUE(gWarnings.empty());
}

TEST_F(TextAreaTest, BackspaceRemovesBeforeTheCaretAndNothingAtTheStart) {
  auto *area = MakeArea(u"abc", 10);
  EXPECT_TRUE(Press(area, KeyAction::Backspace, 8));
  EXPECT_EQ(Text(area->EditText()), u"abc");
  Press(area, KeyAction::Right);
  Press(area, KeyAction::Right);
  Press(area, KeyAction::Backspace, 8);
  EXPECT_EQ(Text(area->EditText()), u"ac");
  EXPECT_EQ(area->Caret(), 1);
}

TEST_F(TextAreaTest, AKeyThatMakesATenthLineIsUndoneWithAWarning) {
  auto *area = MakeArea(kNineLines, 40);
  End(area);
  ASSERT_EQ(area->CountLines(), 9u);
  // A final line feed opens the tenth line.
  Press(area, KeyAction::Enter);
  EXPECT_EQ(Text(area->EditText()), kNineLines);
  EXPECT_EQ(area->Caret(), 17);
  ASSERT_EQ(gWarnings.size(), 1u);
  EXPECT_EQ(gWarnings[0].Title, static_cast<UINT16>(EngineString::TextAreaWarning));
  EXPECT_EQ(gWarnings[0].Message, static_cast<UINT16>(EngineString::TextAreaLineLimit));
  EXPECT_EQ(gWarnings[0].Action, kTextAreaWarningAction);
  // The same text takes a character on its last line.
  Press(area, KeyAction::Letter, u'j');
  EXPECT_EQ(Text(area->EditText()), std::u16string(kNineLines) + u"j");
  EXPECT_EQ(gWarnings.size(), 1u);
  // One line fewer, and the line feed is taken.
  Press(area, KeyAction::Backspace, 8);
  Press(area, KeyAction::Backspace, 8);
  Press(area, KeyAction::Backspace, 8);
  Press(area, KeyAction::Enter);
  EXPECT_EQ(Text(area->EditText()), u"a\nb\nc\nd\ne\nf\ng\nh\n");
  EXPECT_EQ(gWarnings.size(), 1u);
}

// A value that already has ten lines: keys that insert nothing leave the
// text alone.
TEST_F(TextAreaTest, OnlyInsertionsAreUndone) {
  const std::u16string ten = std::u16string(kNineLines) + u"\nj";
  auto *area = MakeArea(ten.c_str(), 40);
  End(area);
  Press(area, KeyAction::Left);
  Press(area, KeyAction::Right);
  Press(area, KeyAction::Backspace, 8);
  EXPECT_EQ(Text(area->EditText()), std::u16string(kNineLines) + u"\n");
  EXPECT_EQ(area->Caret(), 18);
  EXPECT_TRUE(gWarnings.empty());
  Press(area, KeyAction::Letter, u'k');
  EXPECT_EQ(Text(area->EditText()), std::u16string(kNineLines) + u"\n");
  EXPECT_EQ(gWarnings.size(), 1u);
}

TEST_F(TextAreaTest, UpAndDownMoveByLineAndStopAtTheEnds) {
  auto *area = MakeArea(u"abc\nde\nfghij", 40);
  Draw(area);
  Press(area, KeyAction::Up);
  EXPECT_EQ(area->Caret(), 0) << "up on the first line";
  Press(area, KeyAction::Down);
  EXPECT_EQ(area->Caret(), 4) << "the start of the second line";
  End(area);
  Draw(area);
  Press(area, KeyAction::Down);
  EXPECT_EQ(area->Caret(), 12) << "down on the last line";
  Press(area, KeyAction::Up);
  EXPECT_EQ(area->Caret(), 6) << "the end of the shorter line above";
}

TEST_F(TextAreaTest, AClickPlacesTheCaretAndBelowTheTextAtItsEnd) {
  auto *area = MakeArea(u"abc\nde", 40);
  Draw(area);
  area->OnClick(15, 5, 0, area->GetView());
  EXPECT_EQ(area->Caret(), 0);
  area->OnClick(15, 350, 0, area->GetView());
  EXPECT_EQ(area->Caret(), 6);
  EXPECT_EQ(area->GetLabel()->caretIndex, 6);
}

TEST_F(TextAreaTest, LeavingWritesALongerTextIntoItsOwnBlockAndAnEmptyOneNothing) {
  auto *area = MakeArea(u"ab", 30);
  Type(area, u"a much longer text ");
  area->OnFocus();
  EXPECT_TRUE(area->GetLabel()->caretShown);
  area->OnBlur();
  EXPECT_EQ(Text(area->GetText()), u"a much longer text ab");
  EXPECT_FALSE(area->GetLabel()->caretShown);

  auto *emptied = MakeArea(u"xy", 30);
  End(emptied);
  Press(emptied, KeyAction::Backspace, 8);
  Press(emptied, KeyAction::Backspace, 8);
  emptied->OnBlur();
  EXPECT_EQ(Text(emptied->GetText()), u"xy");
}

}  // namespace
