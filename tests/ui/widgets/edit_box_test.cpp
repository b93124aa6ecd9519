// The entry box as a person uses it: keys typed, stepped and committed,
// with the owner hearing what it would store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/hook_defaults/key_actions.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/setup/value_format.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/edit_box.h"

namespace {

struct Heard {
  UINT32 event;
  UINT64 number;
  std::u16string text;
};
std::vector<Heard> gHeard;
bool gTextValues = false;
int gErrorBoxes = 0;

void Owner(void *context, void *event, void *value) {
  Heard heard{*static_cast<UINT32 *>(event), 0, u""};
  if (value != nullptr && heard.event == 9) {
    if (gTextValues) {
      heard.text = static_cast<const char16_t *>(value);
    } else {
      heard.number = *static_cast<UINT64 *>(value);
    }
  }
  gHeard.push_back(heard);
}

std::vector<UINT32> Events() {
  std::vector<UINT32> events;
  events.reserve(gHeard.size());
  for (const Heard &heard : gHeard) events.push_back(heard.event);
  return events;
}

class EditBoxTest : public FirmwareTest {
 protected:
  void SetUp() override {
    gST = nullptr;  // the last test's machine is gone
    RecordImageServices(nullptr, ST());
    gHeard.clear();
    gTextValues = false;
    gErrorBoxes = 0;
    gEntryRangeErrorHandler = [](CEditBox *) { ++gErrorBoxes; };
    gScaleX = 1.0f;
    gScaleY = 1.0f;
  }
  void TearDown() override {
    if (box_ != nullptr) root_.RemoveChild(box_->GetView());
    FreeNodePayload(payload_);
    gEntryRangeErrorHandler = nullptr;
    FirmwareTest::TearDown();
  }

  // Binds the box as the node code does: payload, format, value.
  void Bind(ValueFormat format, void *payload, CHAR16 *value, const PropertyRecord *properties = nullptr) {
    box_ = new CEditBox(&root_);
    box_->Release();
    box_->SetContext(&item_);
    if (properties != nullptr) box_->ApplyProperties(properties);
    box_->SetCallback(&Owner);
    payload_ = payload;
    box_->SetPayload(payload);
    box_->SetFormat(static_cast<UINT32>(format));
    box_->SetText(value);
    box_->SetInteractive(true);
    box_->SetState(ControlState::Normal);
  }
  void BindNumber(ValueFormat format, NodePayloadKind kind, UINT64 minimum, UINT64 maximum, UINT64 step,
                  NumericDisplay display, UINT64 value, const PropertyRecord *properties = nullptr) {
    auto *bytes = static_cast<UINT64 *>(AllocateZeroPool(sizeof(UINT64)));
    *bytes = value;
    Bind(format, NewNumericPayload(kind, minimum, maximum, step, display), reinterpret_cast<CHAR16 *>(bytes),
         properties);
  }
  void BindText(ValueFormat format, UINT16 minimum, UINT16 maximum, const CHAR16 *value) {
    gTextValues = true;
    Bind(format, NewLengthLimitsPayload(minimum, maximum), StrDuplicate(value));
  }

  bool Press(KeyAction action, CHAR16 c = 0) {
    GetEventLoop()->Key.UnicodeChar = c;
    GetEventLoop()->Key.ScanCode = 0;
    return box_->OnKey(static_cast<UINT32>(action));
  }
  void TypeText(const char16_t *text) {
    for (; *text != 0; ++text) {
      const bool digit = *text >= u'0' && *text <= u'9';
      Press(digit ? KeyAction::Digit : KeyAction::Letter, *text);
    }
  }
  void Clear() {
    while (box_->Buffer().Length() > 0) Press(KeyAction::Backspace, 8);
  }
  std::u16string Shown() const { return box_->ShownText(); }
  std::u16string Display() const { return box_->DisplayText(); }

  CView root_{nullptr};
  int item_ = 0;
  CEditBox *box_ = nullptr;
  void *payload_ = nullptr;
};

TEST_F(EditBoxTest, TypedNumberIsRoundedDownToItsStep) {
  BindNumber(ValueFormat::UInt8, NodePayloadKind::UInt8, 10, 100, 5, NumericDisplay::UnsignedDecimal, 50);
  EXPECT_EQ(Shown(), u"50");
  Clear();
  TypeText(u"23");
  EXPECT_TRUE(Press(KeyAction::Enter));
  EXPECT_EQ(Shown(), u"20");
  EXPECT_EQ(Display(), u"20");
  ASSERT_FALSE(gHeard.empty());
  EXPECT_EQ(gHeard.back().event, 9u);
  EXPECT_EQ(gHeard.back().number, 20u);
  EXPECT_EQ(gErrorBoxes, 0);
}

TEST_F(EditBoxTest, OutOfRangeShowsOneErrorAndRestoresTheOldValue) {
  BindNumber(ValueFormat::UInt16, NodePayloadKind::UInt16, 10, 100, 5, NumericDisplay::UnsignedDecimal, 50);
  Clear();
  TypeText(u"300");
  EXPECT_TRUE(Press(KeyAction::Enter));
  EXPECT_EQ(gErrorBoxes, 1);
  EXPECT_EQ(Shown(), u"50");
  EXPECT_EQ(Display(), u"50");
  for (const Heard &heard : gHeard) EXPECT_NE(heard.event, 9u);
  EXPECT_FALSE(box_->IsEdited());
}

TEST_F(EditBoxTest, SignedRangeAcceptsShortNumbers) {
  BindNumber(ValueFormat::Int8, NodePayloadKind::Int8, static_cast<UINT64>(-100), 100, 1, NumericDisplay::SignedDecimal,
             static_cast<UINT8>(-7));
  EXPECT_EQ(Shown(), u"-7");
  EXPECT_EQ(box_->Maximum(), 4);
  Clear();
  TypeText(u"5");
  Press(KeyAction::Enter);
  EXPECT_EQ(gErrorBoxes, 0);
  ASSERT_FALSE(gHeard.empty());
  EXPECT_EQ(gHeard.back().number, 5u);
}

TEST_F(EditBoxTest, TypingStopsAtTheCapacityAndFiltersCharacters) {
  BindNumber(ValueFormat::UInt8, NodePayloadKind::UInt8, 0, 255, 1, NumericDisplay::UnsignedDecimal, 7);
  Clear();
  TypeText(u"1234");
  EXPECT_EQ(Shown(), u"123");
  EXPECT_FALSE(Press(KeyAction::Space, u' '));
  // The first keys of an edit tell the owner once.
  int began = 0;
  for (UINT32 event : Events()) began += event == 31 ? 1 : 0;
  EXPECT_EQ(began, 1);
}

TEST_F(EditBoxTest, HexadecimalRaisesLowerCaseAndRefusesOtherLetters) {
  BindNumber(ValueFormat::UInt16, NodePayloadKind::UInt16, 0, 0xFFFF, 1, NumericDisplay::Hexadecimal, 0x1F);
  EXPECT_EQ(Shown(), u"1F");
  Clear();
  TypeText(u"ag");
  EXPECT_EQ(Shown(), u"A");
  Press(KeyAction::Enter);
  EXPECT_EQ(gHeard.back().number, 0xAu);
}

TEST_F(EditBoxTest, StepsStopAtTheLimitsAndCommitOnChangeCommits) {
  std::vector<UINT8> block(sizeof(PropertyRecord) + 1);
  new (block.data()) PropertyRecord{355, 1, nullptr};
  BindNumber(ValueFormat::UInt32, NodePayloadKind::UInt32, 0, 3000, 1000, NumericDisplay::UnsignedDecimal, 2000,
             reinterpret_cast<const PropertyRecord *>(block.data()));
  EXPECT_TRUE(Press(KeyAction::Plus, u'+'));
  EXPECT_EQ(Shown(), u"3000");
  EXPECT_EQ(gHeard.back().number, 3000u);
  Press(KeyAction::Plus, u'+');
  EXPECT_EQ(Shown(), u"3000");
  // The first typed digit replaces the old text; leaving the box stores it.
  TypeText(u"1");
  EXPECT_EQ(Shown(), u"1");
  box_->OnBlur();
  EXPECT_EQ(gHeard.back().number, 0u);
  EXPECT_EQ(Shown(), u"0");
  EXPECT_FALSE(box_->IsEdited());
}

TEST_F(EditBoxTest, MinusStopsAtAnUnsignedMinimum) {
  BindNumber(ValueFormat::UInt64, NodePayloadKind::UInt64, 5, ~0ULL, 10, NumericDisplay::UnsignedDecimal, 9);
  Press(KeyAction::Minus, u'-');
  EXPECT_EQ(Shown(), u"9");
  Press(KeyAction::Plus, u'+');
  EXPECT_EQ(Shown(), u"19");
}

TEST_F(EditBoxTest, StringCommitsWithinItsLengthsOnly) {
  BindText(ValueFormat::Text, 2, 6, u"name");
  Clear();
  TypeText(u"a");
  Press(KeyAction::Enter);
  EXPECT_EQ(Shown(), u"name");
  Clear();
  TypeText(u"ab");
  Press(KeyAction::Space, u' ');
  TypeText(u"cdef");
  EXPECT_EQ(Shown(), u"ab cde");
  Press(KeyAction::Enter);
  EXPECT_EQ(gHeard.back().text, u"ab cde");
  EXPECT_EQ(Display(), u"ab cde");
}

TEST_F(EditBoxTest, PasswordIsMaskedAndBackspaceReportsTheShorterText) {
  BindText(ValueFormat::Password, 0, 8, u"");
  TypeText(u"abc");
  EXPECT_EQ(Shown(), u"***");
  EXPECT_FALSE(Press(KeyAction::Space, u' '));
  Press(KeyAction::Backspace, 8);
  EXPECT_EQ(Shown(), u"**");
  EXPECT_EQ(std::u16string(box_->Buffer().Text()), u"ab");
  const std::vector<UINT32> events = Events();
  EXPECT_EQ(events, (std::vector<UINT32>{31, 14, 14, 14, 12}));
}

}  // namespace
