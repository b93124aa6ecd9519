// Message boxes answer by key: the index of the chosen button, 1 for Esc.
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/message_box_control.h"
#include "tests/engine_text/text_screen_test.h"

namespace {

// Hands key records straight to a MessageBoxControl through an ActionObject, with no key service
// or waiting loop between them. The box reports its answer through a callback, which copies the
// choice from the cookie and counts the calls. The drawing tests instead call Draw and compare
// cells of the simulated console with positions worked out from the box's own row, column and
// size.
constexpr UINT16 kScanRight = 0x03;
constexpr UINT16 kScanLeft = 0x04;
constexpr UINT16 kScanEsc = 0x17;

struct Answer {
  int Calls = 0;
  // Starting at kMessageBoxNotShown keeps a box that never called back apart from one that
  // answered button 0.
  UINT8 Choice = kMessageBoxNotShown;
};

void Record(void *context, EngineObject *, void *cookie) {
  auto *answer = static_cast<Answer *>(context);
  ++answer->Calls;
  answer->Choice = static_cast<MessageBoxCookie *>(cookie)->Choice;
}

class MessageBoxTest : public TextScreenTest {
 protected:
  // Feeds the keys in turn and reports what the box answered.
  Answer Press(MessageBoxControl &box, std::initializer_list<KeyRecord> keys) {
    // Answer and cookie are locals that the box reaches by pointer, so each call registers fresh
    // ones before it feeds a key.
    Answer answer;
    MessageBoxCookie cookie;
    box.SetCallback(&answer, Record, &cookie);
    for (const KeyRecord &key : keys) {
      action_.SetKey(key);
      box.HandleAction(action_);
    }
    return answer;
  }
  static KeyRecord Scan(UINT16 code) { return KeyRecord{code, 0, 0, 0, {}}; }
  static KeyRecord Char(CHAR16 c) { return KeyRecord{0, c, 0, 0, {}}; }

  ActionObject action_;
};

TEST_F(MessageBoxTest, AnswersByKey) {
  struct Case {
    const char *Name;
    UINT8 Type;
    std::vector<KeyRecord> Keys;
    UINT8 Choice;
  };
  // The highlight starts at button 0 and stops at the ends. With two buttons, Right twice goes 0,
  // 1, 1 and Enter answers 1; Right then Left goes 0, 1, 0. Esc gives the cancel answer even where
  // Ok is the only button.
  const std::vector<Case> cases = {
      {"Enter on Yes", 3, {Char(u'\r')}, ConfirmActionOk},
      {"Right then Enter", 3, {Scan(kScanRight), Char(u'\r')}, ConfirmActionCancel},
      {"Right twice stays", 2, {Scan(kScanRight), Scan(kScanRight), Char(u'\r')}, 1},
      {"Right, Left", 2, {Scan(kScanRight), Scan(kScanLeft), Char(u'\r')}, 0},
      {"Esc", 3, {Scan(kScanEsc)}, ConfirmActionCancel},
      {"Esc in Ok box", 1, {Scan(kScanEsc)}, ConfirmActionCancel},
  };
  for (const Case &c : cases) {
    MessageBoxControl box;
    ASSERT_EQ(box.Setup(u"Exit Without Saving", u"Quit without saving?", c.Type), EFI_SUCCESS) << c.Name;
    Answer answer;
    MessageBoxCookie cookie;
    box.SetCallback(&answer, Record, &cookie);
    for (const KeyRecord &key : c.Keys) {
      action_.SetKey(key);
      box.HandleAction(action_);
    }
    // One call means that moving the highlight reports nothing and only the closing key does.
    EXPECT_EQ(answer.Calls, 1) << c.Name;
    EXPECT_EQ(answer.Choice, c.Choice) << c.Name;
  }
}

TEST_F(MessageBoxTest, OptionsMoveWithinTheirCountAndNeedOptions) {
  MessageBoxControl empty;
  EXPECT_EQ(empty.Setup(u"T", u"Pick one", 4), EFI_INVALID_PARAMETER);

  MessageBoxControl box;
  const CHAR16 *const captions[] = {u"One", u"Two", u"Three"};
  // Options have to be set before Setup, which refuses type 4 without them, as the empty box above
  // shows. Three Rights over three options go 0, 1, 2, 2.
  ASSERT_EQ(box.SetOptions(captions, 3), EFI_SUCCESS);
  ASSERT_EQ(box.Setup(u"T", u"Pick one", 4), EFI_SUCCESS);
  Answer answer = Press(box, {Scan(kScanRight), Scan(kScanRight), Scan(kScanRight), Char(u'\r')});
  EXPECT_EQ(answer.Choice, 2);
  answer = Press(box, {Scan(kScanEsc)});
  EXPECT_EQ(answer.Choice, 1) << "Esc answers 1 in an options box too";
  EXPECT_EQ(action_.EventType, ActionEventType::None) << "Esc clears the event";
}

TEST_F(MessageBoxTest, DrawnCentredAndWrappedInsideTheScreen) {
  MessageBoxControl box;
  const std::u16string message(60, u'w');
  ASSERT_EQ(box.Setup(u"Title", message.c_str(), 0x11), EFI_SUCCESS);  // Ok, left aligned
  box.Draw();
  // 43 text cells and two border cells make 45, and the left edge is 55 / 2 = 27 on a screen 100
  // columns wide.
  EXPECT_EQ(box.Width(), 45);
  EXPECT_EQ(box.Column(), (100 - 45) / 2);
  // 60 cells wrapped into 43: two message lines, from the second box row.
  EXPECT_EQ(console_.Row(box.Row() + 2, box.Column() + 1, 43), std::u16string(43, u'w'));
  // The message has no spaces, so it is split inside the word: 60 - 43 leaves 17 cells for the
  // second line.
  EXPECT_EQ(console_.Row(box.Row() + 3, box.Column() + 1, 17), std::u16string(17, u'w'));
  // The title with its two blanks takes 7 cells, so it starts (45 - 7) / 2 = 19 cells into the top
  // border.
  EXPECT_EQ(console_.Row(box.Row(), box.Column() + 19, 7), u" Title ");
  // AttributeAt takes the column first, while Row takes the row first.
  EXPECT_EQ(console_.AttributeAt(box.Column() + 1, box.Row() + 1), 0x1F);
}

TEST_F(MessageBoxTest, ProgressBarRoundsUp) {
  MessageBoxControl box;
  ASSERT_EQ(box.Setup(nullptr, std::u16string(26, u'p').c_str(), 5), EFI_SUCCESS);
  ASSERT_EQ(box.Width(), 30);
  box.SetPercent(45);
  box.Draw();
  // 28 cells of room: 25 steps of 4 %, and 45 % is 11.25 steps.
  const UINTN barRow = box.Row() + box.Height() - 2;
  // 11.25 steps round up to 12 filled cells. The thirteenth cell is compared too, so a bar one
  // step too long fails.
  EXPECT_EQ(console_.Row(barRow, box.Column() + 1, 13), std::u16string(12, u'\x2588') + u" ");
  EXPECT_NE(console_.Row(box.Row() + box.Height() - 3).find(u"45%"), std::u16string::npos);
}

}  // namespace
