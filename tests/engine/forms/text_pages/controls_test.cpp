// The text-mode control kinds over one page of the form engine's test
// formset: each kind edited by its keys, the refused entries, the values
// stored, the refresh countdown and the inconsistent-if check.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/hook_table.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/forms/formsets/package_notifications.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text_pages/alt_date_time_bindings.h"
#include "engine/forms/text_pages/date_control.h"
#include "engine/forms/text_pages/menu_control.h"
#include "engine/forms/text_pages/numeric_control.h"
#include "engine/forms/text_pages/ordered_list_control.h"
#include "engine/forms/text_pages/password_control.h"
#include "engine/forms/text_pages/string_control.h"
#include "engine/forms/text_pages/time_control.h"
#include "tests/engine/forms/text_pages/text_pages_test.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

using forms::Expr;
using forms::NumericSize;

enum Question : UINT16 {
  kOneOf = 0x100,
  kHex = 0x101,
  kDecimal = 0x102,
  kName = 0x103,
  kPassword = 0x104,
  kDate = 0x105,
  kTime = 0x106,
  kClockDate = 0x107,
  kOrder = 0x108,
  kGuard = 0x109,
  kWide = 0x10A,
  kSwitch = 0x10B,
  kRun = 0x10C,
  kLink = 0x10D,
};
// Offsets in the driver's store.
enum Offset : UINT16 {
  kOneOfAt = 0,
  kHexAt = 1,
  kDecimalAt = 2,
  kGuardAt = 3,
  kNameAt = 4,       // 8 characters
  kPasswordAt = 20,  // 6 characters
  kDateAt = 32,      // year, month, day
  kTimeAt = 36,      // hour, minute, second
  kOrderAt = 40,     // three bytes
  kSwitchAt = 43,
  kWideAt = 44,  // four bytes
  kStoreBytes = 48,
};
constexpr UINT8 kDisplayUnsigned = 0x10;
constexpr UINT8 kDisplayHex = 0x20;
constexpr UINT8 kClockStorage = 0x10;
constexpr UINT8 kRefreshEvery = 3;
constexpr UINT8 kGuardFails = 7;

class Controls : public TextPagesTest<FormEngineTest> {
 protected:
  void SetUp() override {
    TextPagesTest::SetUp();
    forms::FormSet formSet = NewFormSet(kListGuid, kStoreBytes);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Controls"));
    form.OneOf({.Prompt = strings_.Add(u"Mode"), .Id = kOneOf, .VarStore = 1, .VarOffset = kOneOfAt}, NumericSize::U8,
               {{strings_.Add(u"Alpha"), 1}, {strings_.Add(u"Beta"), 2}, {strings_.Add(u"Gamma"), 3}},
               {.StandardDefault = 2});
    form.Numeric({.Prompt = strings_.Add(u"Mask"), .Id = kHex, .VarStore = 1, .VarOffset = kHexAt}, NumericSize::U8, 0,
                 0xFF, 1, kDisplayHex);
    form.Numeric({.Prompt = strings_.Add(u"Ratio"), .Id = kDecimal, .VarStore = 1, .VarOffset = kDecimalAt},
                 NumericSize::U8, 10, 50, 5, kDisplayUnsigned);
    form.String({.Prompt = strings_.Add(u"Name"), .Id = kName, .VarStore = 1, .VarOffset = kNameAt}, 3, 8);
    form.Password({.Prompt = strings_.Add(u"Password"), .Id = kPassword, .VarStore = 1, .VarOffset = kPasswordAt}, 2,
                  6);
    form.Date({.Prompt = strings_.Add(u"Day"), .Id = kDate, .VarStore = 1, .VarOffset = kDateAt});
    form.Time({.Prompt = strings_.Add(u"Hour"), .Id = kTime, .VarStore = 1, .VarOffset = kTimeAt}, 0,
              {.RefreshInterval = kRefreshEvery});
    form.Date({.Prompt = strings_.Add(u"Clock"), .Id = kClockDate}, kClockStorage);
    form.OrderedList({.Prompt = strings_.Add(u"Order"), .Id = kOrder, .VarStore = 1, .VarOffset = kOrderAt}, 3,
                     NumericSize::U8, {{strings_.Add(u"X"), 1}, {strings_.Add(u"Y"), 2}, {strings_.Add(u"Z"), 3}});
    form.Numeric({.Prompt = strings_.Add(u"Guard"), .Id = kGuard, .VarStore = 1, .VarOffset = kGuardAt},
                 NumericSize::U8, 0, 9, 1, kDisplayUnsigned,
                 {.InconsistentIf = {{strings_.Add(u"Guard may not be 7"), Expr::IdEquals(kGuard, kGuardFails)}}});
    form.OneOf({.Prompt = strings_.Add(u"Wide"), .Id = kWide, .VarStore = 1, .VarOffset = kWideAt}, NumericSize::U32,
               {{strings_.Add(u"Far"), 0x23456789}, {strings_.Add(u"Near"), 0x12345678}});
    form.CheckBox({.Prompt = strings_.Add(u"Switch"), .Id = kSwitch, .VarStore = 1, .VarOffset = kSwitchAt});
    form.Action({.Prompt = strings_.Add(u"Run"), .Id = kRun, .Flags = forms::question_flags::kCallback});
    form.ResetButton(strings_.Add(u"Defaults"), strings_.Add(u"Defaults help"), forms::DefaultStore::Standard);
    form.Ref({.Prompt = strings_.Add(u"Details"), .Id = kLink, .Flags = forms::question_flags::kCallback}, 2);
    formSet.AddForm(2, strings_.Add(u"Details")).Subtitle(strings_.Add(u"More"));
    std::vector<UINT8> store(kStoreBytes, 0);
    store[kOneOfAt] = 3;
    store[kDecimalAt] = 10;
    const UINT8 date[] = {0xE8, 0x07, 12, 31};  // 31 December 2024
    std::memcpy(&store[kDateAt], date, sizeof(date));
    const UINT8 time[] = {23, 0, 7};
    std::memcpy(&store[kTimeAt], time, sizeof(time));
    const UINT8 order[] = {1, 2, 3};
    std::memcpy(&store[kOrderAt], order, sizeof(order));
    const char16_t name[] = u"xyz";
    std::memcpy(&store[kNameAt], name, sizeof(name));
    Store(store);
    Load(formSet);
    // The engine's boxes, which the inconsistent-if check shows its message in.
    EFI_HANDLE engine = nullptr;
    ASSERT_EQ(
        BS()->InstallProtocolInterface(&engine, &gPostManagerProtocolGuid, EFI_NATIVE_INTERFACE, &gPostManagerProtocol),
        EFI_SUCCESS);
    page_ = Control(kOneOf)->PageIndex;
    StartApplication(page_);
  }

  FrameObject &Frame() { return *gApplication->CurrentPage()->Frame(FrameType::Controls); }
  template <typename Kind = PageControl>
  Kind &Focus(UINT16 question) {
    EXPECT_TRUE(Frame().FocusQuestion(question)) << question;
    gApplication->CurrentPage()->Draw();
    return *static_cast<Kind *>(Frame().Focused());
  }
  UINT64 Value(UINT16 question, UINT16 offset, UINT16 width) { return Current(*Control(question), offset, width); }
  std::u16string Text(UINT16 offset, UINTN characters) {
    std::u16string text(characters, u'\0');
    EXPECT_EQ(GetVariableValue(Control(kName)->VariableIndex, offset, characters * 2, text.data(), FALSE), EFI_SUCCESS);
    return text.substr(0, text.find(u'\0'));
  }
  // The control's row on the screen from its value column on.
  std::u16string ValueShown(const PageControl &control, UINTN count) {
    return ScreenRow(control.Row(), UINTN{control.Column()} + gLabelColumn, count);
  }
  // One tick event of the action object's timer, through the loop.
  void Tick() {
    gApplication->Action().ClearAction();
    gApplication->Action().PendingTicks = 1;
    gApplication->RunOnce();
  }

  UINT32 page_ = 0;
};

TEST_F(Controls, OneOfStepsWithWrapAndStoresAtOnceOrChoosesFromItsList) {
  PageControl &mode = Focus(kOneOf);
  EXPECT_EQ(ValueShown(mode, 7), u"[Gamma]");
  Press({kPlusKey});
  EXPECT_EQ(Value(kOneOf, kOneOfAt, 1), 1u) << "plus on the last option wraps to the first";
  Press({kMinusKey});
  EXPECT_EQ(Value(kOneOf, kOneOfAt, 1), 3u);
  // Enter opens the list at the current option; Up and Enter choose Beta.
  Press({kEnterKey});
  ASSERT_NE(static_cast<OneOfControl &>(mode).Popup(), nullptr);
  Press({kUpKey, kEnterKey});
  EXPECT_EQ(static_cast<OneOfControl &>(mode).Popup(), nullptr);
  EXPECT_EQ(Value(kOneOf, kOneOfAt, 1), 2u);
  EXPECT_EQ(ValueShown(mode, 6), u"[Beta]");
  // A stored value of no option falls back to the standard default, stored.
  SetCurrent(*Control(kOneOf), kOneOfAt, 1, 9);
  gApplication->CurrentPage()->Draw();
  EXPECT_EQ(Value(kOneOf, kOneOfAt, 1), 2u);
  // Without a default the smallest option is stored, every byte of it.
  EXPECT_EQ(Value(kWide, kWideAt, 4), 0x12345678u);
}

TEST_F(Controls, NumericTakesTheDigitsOfItsBaseAndRefusesValuesOutOfRange) {
  Focus(kHex);
  Press({{0, u'a'}, {0, u'F'}, kEnterKey});
  EXPECT_EQ(Value(kHex, kHexAt, 1), 0xAFu) << "hexadecimal takes a-f in either case";

  PageControl &ratio = Focus(kDecimal);
  ActionObject &action = gApplication->Action();
  action.SetKey(KeyRecord{0, u'a', 0, 0, {}});
  EXPECT_EQ(ratio.HandleAction(action), EFI_UNSUPPORTED) << "decimal refuses letters";
  action.ClearAction();
  Press({kPlusKey});
  EXPECT_EQ(Value(kDecimal, kDecimalAt, 1), 15u) << "plus steps by the question's step";
  // 99 is above 50: "Invalid Input Range" (Enter closes it) and 15 again.
  Queue({kEnterKey});
  Press({{0, u'9'}, {0, u'9'}, kEnterKey});
  EXPECT_EQ(PendingKeys(), 0u);
  EXPECT_EQ(Value(kDecimal, kDecimalAt, 1), 15u);
  EXPECT_EQ(ValueShown(ratio, 2), u"15");
  EXPECT_FALSE(ratio.Editing());
}

TEST_F(Controls, NumericValuesPrintAtTheirFullWidth) {
  struct Case {
    UINT64 Value;
    UINT16 Width;
    NumberBase Base;
    const char16_t *Text;
  };
  for (const Case &c : {
           Case{0x7FFFFFFFFFFFFFFFull, 8, NumberBase::SignedDecimal, u"9223372036854775807"},
           Case{0x80000000ull, 8, NumberBase::SignedDecimal, u"2147483648"},
           Case{0xFFFFFFFFFFFFFFFFull, 8, NumberBase::SignedDecimal, u"-1"},
           Case{0xFFFFFFFFFFFFFFFFull, 8, NumberBase::Decimal, u"18446744073709551615"},
           Case{0xFF, 1, NumberBase::SignedDecimal, u"-1"},
           Case{0xFFFE, 2, NumberBase::SignedDecimal, u"-2"},
           Case{0x1234ABCDull, 4, NumberBase::Hexadecimal, u"1234abcd"},
       }) {
    CHAR16 text[32] = {};
    FormatNumericValue(c.Value, c.Width, c.Base, text, 32);
    EXPECT_EQ(std::u16string(text), c.Text) << c.Value;
  }
}

TEST_F(Controls, StringEditRefusesATextShorterThanItsMinimum) {
  PageControl &name = Focus(kName);
  EXPECT_EQ(ValueShown(name, 3), u"xyz");
  Queue({kBackspaceKey, kBackspaceKey, kBackspaceKey, {0, u'a'}, {0, u'b'}, kEnterKey});
  Queue({kEnterKey});  // Ok on "Invalid Input Range"
  Press({kEnterKey});
  EXPECT_EQ(PendingKeys(), 0u);
  EXPECT_EQ(Text(kNameAt, 8), u"xyz");
  Queue({kBackspaceKey, kBackspaceKey, kBackspaceKey});
  QueueText(u"hello");
  Queue({kEnterKey});
  Press({kEnterKey});
  EXPECT_EQ(Text(kNameAt, 8), u"hello");
  Queue({{0, u'q'}, kEscKey});
  Press({kEnterKey});
  EXPECT_EQ(Text(kNameAt, 8), u"hello") << "Esc keeps the text";
}

TEST_F(Controls, PasswordIsSetThenChangedOnlyWithTheCurrentOne) {
  Focus(kPassword);
  // Not set: an empty new password is refused ("Invalid Password").
  Queue({kEnterKey, kEnterKey});
  Press({kEnterKey});
  EXPECT_EQ(PendingKeys(), 0u);
  EXPECT_EQ(Text(kPasswordAt, 6), u"");
  // A confirmation that differs stores nothing.
  QueueText(u"ab12");
  Queue({kEnterKey});
  QueueText(u"ab13");
  Queue({kEnterKey, kEnterKey});
  Press({kEnterKey});
  EXPECT_EQ(PendingKeys(), 0u);
  EXPECT_EQ(Text(kPasswordAt, 6), u"");
  QueueText(u"ab12");
  Queue({kEnterKey});
  QueueText(u"ab12");
  Queue({kEnterKey});
  Press({kEnterKey});
  EXPECT_EQ(Text(kPasswordAt, 6), u"ab12");
  // Set: the current one comes first. A wrong one asks to retry (Yes),
  // the right one leads on; an empty new one asks to clear (Yes).
  QueueText(u"zz");
  Queue({kEnterKey, kEnterKey});
  QueueText(u"ab12");
  Queue({kEnterKey, kEnterKey, kEnterKey});
  Press({kEnterKey});
  EXPECT_EQ(PendingKeys(), 0u);
  EXPECT_EQ(Text(kPasswordAt, 6), u"");
  EXPECT_EQ(static_cast<PasswordControl &>(Focus(kPassword)).Value(), std::u16string(u""));
}

TEST_F(Controls, PasswordChangeEndsWhenTheCurrentOneIsRefused) {
  const char16_t stored[] = u"old1";
  for (UINT16 i = 0; i < 4; ++i) SetCurrent(*Control(kPassword), kPasswordAt + 2 * i, 2, stored[i]);
  Focus(kPassword);
  QueueText(u"bad");
  Queue({kEnterKey, kEscKey});  // "Invalid Current Password. Retry?": No
  Press({kEnterKey});
  EXPECT_EQ(PendingKeys(), 0u);
  EXPECT_EQ(Text(kPasswordAt, 6), u"old1");
}

TEST_F(Controls, TimeFieldsStepWithWrapAndTakeTypedDigits) {
  TimeControl &time = Focus<TimeControl>(kTime);
  EXPECT_EQ(ValueShown(time, 10), u"[23:00:07]");
  Press({kPlusKey});
  EXPECT_EQ(Value(kTime, kTimeAt, 1), 0u) << "plus on hour 23 gives 0";
  Press({kTabKey, kMinusKey});
  EXPECT_EQ(Value(kTime, kTimeAt + 1, 1), 59u) << "minus on minute 0 gives 59";
  // Into the second (7): "1" shows 71, then "2" shows 12; Tab writes 12.
  Press({kTabKey, {0, u'1'}});
  EXPECT_EQ(ValueShown(time, 10), u"[00:59:71]");
  Press({{0, u'2'}});
  EXPECT_EQ(ValueShown(time, 10), u"[00:59:12]");
  EXPECT_EQ(Value(kTime, kTimeAt + 2, 1), 7u) << "nothing written before the commit";
  Press({kTabKey});
  EXPECT_EQ(Value(kTime, kTimeAt + 2, 1), 12u);
  // A digit and then Esc: dropped, nothing written, and the Esc is taken.
  Press({kTabKey, kTabKey, kTabKey, {0, u'3'}});
  gApplication->Action().SetKey(KeyRecord{SCAN_ESC, 0, 0, 0, {}});
  EXPECT_EQ(time.HandleAction(gApplication->Action()), EFI_SUCCESS);
  gApplication->Action().ClearAction();
  EXPECT_FALSE(time.Editing());
  EXPECT_EQ(Value(kTime, kTimeAt + 2, 1), 12u);
}

TEST_F(Controls, DateFieldsStepWithWrapAndAStepTheClockRefusesMovesTheDay) {
  DateControl &date = Focus<DateControl>(kDate);
  EXPECT_EQ(ValueShown(date, 20), u"[Tuesday 12/31/2024]");
  Press({kPlusKey});
  EXPECT_EQ(Value(kDate, kDateAt + 2, 1), 1u) << "month 12 plus gives 1";
  EXPECT_EQ(Value(kDate, kDateAt, 2), 2024u) << "the year stays";
  SetCurrent(*Control(kDate), kDateAt, 2, 0);
  Press({kTabKey, kTabKey, kMinusKey});
  EXPECT_EQ(Value(kDate, kDateAt, 2), 9999u) << "year 0 minus gives 9999";

  // The clock refuses 31 April: the step to April writes 1 April.
  EFI_TIME now{};
  now.Year = 2024;
  now.Month = 3;
  now.Day = 31;
  now.Hour = 12;
  ASSERT_EQ(RT()->SetTime(&now), EFI_SUCCESS);
  Focus(kClockDate);
  Press({kPlusKey});
  EFI_TIME after{};
  ASSERT_EQ(RT()->GetTime(&after, nullptr), EFI_SUCCESS);
  EXPECT_EQ(after.Month, 4);
  EXPECT_EQ(after.Day, 1);
  EXPECT_EQ(after.Year, 2024);
}

TEST_F(Controls, RefreshReReadsWhenTheCountdownEndsUnlessInputWaits) {
  PageControl &time = Focus(kTime);
  const UINT8 interval = time.RefreshInterval();
  ASSERT_GT(interval, 1);
  auto storeHour = [this](UINT8 hour) {
    std::vector<UINT8> bytes = Stored();
    bytes[kTimeAt] = hour;
    Store(bytes);
  };
  storeHour(5);
  for (UINT8 i = 1; i < interval; ++i) Tick();
  EXPECT_EQ(Value(kTime, kTimeAt, 1), 23u);
  Tick();
  EXPECT_EQ(Value(kTime, kTimeAt, 1), 5u) << "re-read on the interval's tick";
  // Digits typed into another control hold the countdown.
  storeHour(6);
  Focus(kHex);
  Press({{0, u'1'}});
  for (UINT8 i = 0; i < interval; ++i) Tick();
  EXPECT_EQ(Value(kTime, kTimeAt, 1), 5u);
}

TEST_F(Controls, OrderedListMovesEntriesByKeysAndPointerAndStoresTheOrder) {
  OrderedListControl &order = Focus<OrderedListControl>(kOrder);
  Press({kEnterKey});
  ASSERT_NE(order.Popup(), nullptr);
  // Dragging X with the pointer from its row to the next moves it one down.
  PopupSelControl &list = *order.Popup();
  ActionObject &action = gApplication->Action();
  const UINT32 xRow = list.Row() + 1U;
  for (const UINT32 row : {xRow, xRow + 1}) {
    action.SetClick(ClickData{row, list.Column() + 2U, 6, {}});
    EXPECT_EQ(order.HandleAction(action), EFI_SUCCESS);
    action.ClearAction();
  }
  EXPECT_EQ(order.Popup()->Selection(), 1);
  Press({kMinusKey, kMinusKey});  // to the end; then minus changes nothing
  EXPECT_EQ(order.MoveOrderedListEntry(false), EFI_NOT_FOUND);
  Press({kEnterKey});
  EXPECT_EQ(order.Popup(), nullptr);
  EXPECT_EQ(Value(kOrder, kOrderAt, 1), 2u);
  EXPECT_EQ(Value(kOrder, kOrderAt + 1, 1), 3u);
  EXPECT_EQ(Value(kOrder, kOrderAt + 2, 1), 1u);
  EXPECT_EQ(ScreenRow(order.Row() + 2, UINTN{order.Column()} + gLabelColumn, 3), u"[X]");
}

TEST_F(Controls, AnInconsistentPageHoldsItsKeysAndIsNotSaved) {
  Focus(kGuard);
  Press({{0, u'7'}, kEnterKey});
  ASSERT_EQ(Value(kGuard, kGuardAt, 1), kGuardFails);
  const INT32 focused = Frame().FocusedIndex();
  Queue({kEnterKey});  // Ok on the inconsistency box
  Press({kUpKey});
  EXPECT_EQ(PendingKeys(), 0u);
  EXPECT_EQ(Frame().FocusedIndex(), focused) << "the key was dropped";
  // "F4: Save & Exit" in the key help: not saved, setup not left.
  Queue({kEnterKey, kEnterKey});
  gApplication->Action().SetClick(ClickData{16 + 7, 70, 4, {}});
  Turn();
  EXPECT_EQ(gApplication->ExitRequest, 0);
  EXPECT_EQ(Stored()[kGuardAt], 0) << "nothing written";
}

}  // namespace

namespace {

// Once the setup pages are loaded, the hook gives the date, time and
// numeric kinds their other handlers for good.
class AltHandlers : public Controls {
 protected:
  void TearDown() override {
    gAltDateTimeHandlers = false;
    Controls::TearDown();
  }
};

TEST_F(AltHandlers, DatesAndNumbersDrawNothingNumbersTakeNoKeysAndDatesKeepTheirDigits) {
  HookAdjustLoadedPages();
  ASSERT_TRUE(gAltDateTimeHandlers);
  ActionObject &action = gApplication->Action();
  PageControl &ratio = Focus(kDecimal);
  EXPECT_EQ(ratio.Draw(), EFI_UNSUPPORTED);
  action.SetKey(KeyRecord{0, u'+', 0, 0, {}});
  EXPECT_EQ(ratio.HandleAction(action), EFI_UNSUPPORTED);
  action.ClearAction();
  EXPECT_EQ(Value(kDecimal, kDecimalAt, 1), 10u);

  DateControl &date = Focus<DateControl>(kDate);
  EXPECT_EQ(date.Draw(), EFI_UNSUPPORTED);
  action.SetKey(KeyRecord{0, u'5', 0, 0, {}});
  EXPECT_EQ(date.HandleAction(action), EFI_UNSUPPORTED) << "digit entry ends in the date's Draw";
  action.SetKey(KeyRecord{0, u'\t', 0, 0, {}});
  EXPECT_EQ(date.HandleAction(action), EFI_SUCCESS);
  action.ClearAction();
  EXPECT_TRUE(date.Editing()) << "the move keeps the digits uncommitted";
  EXPECT_EQ(Value(kDate, kDateAt + 2, 1), 12u);

  // The time takes a click anywhere on its row as Enter: the next field.
  TimeControl &time = Focus<TimeControl>(kTime);
  action.SetClick(ClickData{time.Row(), 0, 4, {}});
  EXPECT_EQ(time.HandleAction(action), EFI_SUCCESS);
  action.ClearAction();
  EXPECT_EQ(time.SelectedField(), 1);
}

}  // namespace

namespace {

TEST_F(Controls, AFormSetThatArrivesWhileTheSetupRunsGetsItsPagesAfterTheTurn) {
  ASSERT_EQ(RegisterPackageNotifications(), EFI_SUCCESS);
  const UINT32 before = gApplication->PageCount();
  constexpr EFI_GUID kOtherGuid = {0x6F0A3C21, 0x4D5E, 0x4B7A, {0x91, 0x2C, 0x33, 0x0E, 0x5A, 0x6B, 0x7C, 0x8D}};
  forms::FormSet other({.Guid = kOtherGuid, .Title = strings_.Add(u"Other"), .Help = strings_.Add(u"Other help")});
  other.AddForm(1, strings_.Add(u"Other page")).Subtitle(strings_.Add(u"Arrived"));
  ASSERT_NE(Publish(other, nullptr), nullptr);
  EXPECT_EQ(gApplication->PageCount(), before) << "nothing changes under the page";
  Press({kDownKey});
  UnregisterPackageNotifications();
  EXPECT_EQ(gApplication->PageCount(), GetPageCount());
  EXPECT_GT(gApplication->PageCount(), before);
  EXPECT_EQ(gApplication->CurrentPageIndex(), page_);
  EXPECT_NE(gApplication->PageAt(GetPageCount() - 1), nullptr);
}

}  // namespace

namespace {

// The key help's lines act when clicked: "F2: Previous Values" (row 16 + 5
// on 100x31) asks first and then reads the values back from storage.
TEST_F(Controls, ClickingPreviousValuesInTheKeyHelpDiscardsTheEdits) {
  SetCurrent(*Control(kDecimal), kDecimalAt, 1, 30);
  constexpr UINT32 kKeyHelpTop = 16;
  constexpr UINT32 kPreviousValuesLine = 5;
  Queue({kEscKey});  // refused: nothing changes
  gApplication->Action().SetClick(ClickData{kKeyHelpTop + kPreviousValuesLine, 70, 4, {}});
  Turn();
  EXPECT_EQ(PendingKeys(), 0u);
  EXPECT_EQ(Value(kDecimal, kDecimalAt, 1), 30u);
  Queue({kEnterKey});
  gApplication->Action().SetClick(ClickData{kKeyHelpTop + kPreviousValuesLine, 70, 4, {}});
  Turn();
  EXPECT_EQ(PendingKeys(), 0u);
  EXPECT_EQ(Value(kDecimal, kDecimalAt, 1), 10u);
}

TEST_F(Controls, AModalPageKeepsTheScreensClickAreasToItself) {
  SetCurrent(*Control(kDecimal), kDecimalAt, 1, 30);
  constexpr UINT32 kKeyHelpTop = 16;
  constexpr UINT32 kPreviousValuesLine = 5;
  PageInfo *page = nullptr;
  ASSERT_EQ(GetPageInfo(page_, &page), EFI_SUCCESS);
  page->Flags |= page_flags::kModal;
  ASSERT_TRUE(IsPageModal(page_));
  Queue({kEnterKey});
  gApplication->Action().SetClick(ClickData{kKeyHelpTop + kPreviousValuesLine, 70, 4, {}});
  Turn();
  EXPECT_EQ(PendingKeys(), 1u) << "no confirmation was asked";
  EXPECT_EQ(Value(kDecimal, kDecimalAt, 1), 30u);
  page->Flags &= ~page_flags::kModal;
  gApplication->Action().SetClick(ClickData{kKeyHelpTop + kPreviousValuesLine, 70, 4, {}});
  Turn();
  EXPECT_EQ(Value(kDecimal, kDecimalAt, 1), 10u);
}

TEST_F(Controls, TheCurrentPageTellsItsEditedControlAndFindsItsQuestions) {
  PageControl &hex = Focus(kHex);
  const PageObject &page = *gApplication->CurrentPage();
  EXPECT_FALSE(IsPageEditing(page));
  Press({{0, u'1'}});
  EXPECT_TRUE(IsPageEditing(page));
  EXPECT_TRUE(CurrentPageHoldsInput());

  const EFI_HII_HANDLE handle = Control(kHex)->Handle();
  EXPECT_EQ(FindControlInCurrentPage(control_type::kNumeric, handle, kHex), &hex);
  EXPECT_EQ(FindControlInCurrentPage(control_type::kOneOf, handle, kHex), nullptr) << "another kind";
  EXPECT_EQ(FindControlInCurrentPage(control_type::kNumeric, nullptr, kHex), nullptr) << "another package";
  EXPECT_EQ(FindControlInCurrentPage(control_type::kNumeric, handle, kOneOf), nullptr) << "another question";
}

}  // namespace

namespace {

// Two formsets whose top pages are both offered as top-level pages, as
// the pages of forms sent by another driver are.
class MenuBar : public TextPagesTest<FormEngineTest> {
 protected:
  void SetUp() override {
    TextPagesTest::SetUp();
    constexpr EFI_GUID kSecondGuid = {0x1B2C3D4E, 0x5F60, 0x4172, {0x83, 0x94, 0xA5, 0xB6, 0xC7, 0xD8, 0xE9, 0xF0}};
    forms::FormSet second({.Guid = kSecondGuid, .Title = strings_.Add(u"Second"), .Help = strings_.Add(u"Help")});
    second.AddForm(1, strings_.Add(u"Second")).Subtitle(strings_.Add(u"Two"));
    ASSERT_NE(Publish(second, nullptr), nullptr);
    forms::FormSet first = NewFormSet();
    first.AddForm(1, strings_.Add(u"First")).Subtitle(strings_.Add(u"One"));
    Load(first);
    for (UINT32 p = 1; p < GetPageCount(); ++p) {
      PageInfo *page = nullptr;
      if (GetPageInfo(p, &page) != EFI_SUCCESS || !page->HasHandle()) continue;
      page->ParentPage = 0;
      page->Flags &= ~(page_flags::kNotTopLevel | page_flags::kDynamicTop);
    }
  }
};

TEST_F(MenuBar, LeftAndRightChooseTheNeighbouringTopPageWithWrap) {
  std::vector<UINT32> tops;
  for (UINT32 p = 1; p < GetPageCount(); ++p) {
    PageInfo *page = nullptr;
    if (GetPageInfo(p, &page) == EFI_SUCCESS && page->HasHandle() && page->ParentPage == 0 &&
        (page->Flags & page_flags::kNotTopLevel) == 0)
      tops.push_back(p);
  }
  ASSERT_EQ(tops.size(), 2u);
  ApplicationObject &application = StartApplication(tops.front());
  const std::u16string bar = ScreenRow(1);
  const size_t first = bar.find(u" Driver ");  // a top page shows its formset's title
  ASSERT_NE(first, std::u16string::npos);
  EXPECT_NE(bar.find(u" Second "), std::u16string::npos);
  const auto &menu =
      static_cast<const MenuControl &>(*application.CurrentPage()->Frame(FrameType::MenuBar)->Control(0));
  EXPECT_EQ(menu.EntryCount(), 2u);
  EXPECT_EQ(menu.EntryPage(menu.Marked()), tops.front()) << "the page's own entry is marked";
  Press({kLeftKey});
  EXPECT_EQ(application.CurrentPageIndex(), tops.back()) << "Left on the first wraps to the last";
  EXPECT_EQ(application.HistoryCount(), 0u);
  Press({kRightKey});
  EXPECT_EQ(application.CurrentPageIndex(), tops.front()) << "Right on the last wraps to the first";
}

}  // namespace

namespace {

// A page of 30 checkboxes: on 80x24 (20 rows of controls) it scrolls.
class LongPage : public TextPagesTest<FormEngineTest> {
 protected:
  static constexpr UINT16 kRows = 30;
  void SetUp() override {
    TextPagesTest::SetUp();
    forms::FormSet formSet = NewFormSet(kListGuid, kRows);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Long"));
    for (UINT16 i = 0; i < kRows; ++i)
      form.CheckBox(
          {.Prompt = strings_.Add(u"Switch"), .Id = static_cast<UINT16>(0x200 + i), .VarStore = 1, .VarOffset = i});
    Store(std::vector<UINT8>(kRows, 0));
    Load(formSet);
    UseScreen(80, 24);
  }
};

TEST_F(LongPage, AnOverflowingFrameScrollsWithItsBarAndFollowsTheFocus) {
  ApplicationObject &application = StartApplication(Control(0x200)->PageIndex);
  FrameObject &controls = *application.CurrentPage()->Frame(FrameType::Controls);
  const FrameLayoutRow &frame = controls.Layout();
  const UINTN barColumn = UINTN{frame.Left} + frame.Width - 1;
  ASSERT_TRUE(controls.ScrollBarShown());
  EXPECT_EQ(ScreenRow(frame.Top, barColumn, 1), std::u16string(1, kArrowUp));
  EXPECT_EQ(ScreenRow(frame.Top + frame.Height - 1U, barColumn, 1), std::u16string(1, kArrowDown));
  EXPECT_EQ(ScreenRow(frame.Top + 1U, barColumn, 1), std::u16string(1, kFullBlock)) << "the thumb at the top";
  EXPECT_EQ(controls.LastVisible(), frame.Height - 1U);
  Press({kUpKey});
  EXPECT_EQ(controls.FocusedIndex(), kRows - 1) << "Up on the first wraps to the last";
  EXPECT_EQ(controls.LastVisible(), kRows - 1U) << "and scrolls it into view";
  EXPECT_EQ(ScreenRow(frame.Top + frame.Height - 2U, barColumn, 1), std::u16string(1, kFullBlock))
      << "the thumb at the bottom";
  Press({{SCAN_HOME, 0}});
  EXPECT_EQ(controls.FirstVisible(), 0u);
  Press({{SCAN_END, 0}});
  EXPECT_EQ(controls.LastVisible(), kRows - 1U);
  EXPECT_EQ(controls.ControlCount(), kRows);
}

}  // namespace

namespace {

TEST_F(Controls, CheckBoxActionAndResetButtonActOnTheirKeys) {
  Focus(kSwitch);
  Press({kPlusKey});
  EXPECT_EQ(Value(kSwitch, kSwitchAt, 1), 1u);
  Press({kPlusKey});
  EXPECT_EQ(Value(kSwitch, kSwitchAt, 1), 0u) << "plus on the last option wraps";

  Focus(kRun);
  calls_.clear();
  Press({kEnterKey});
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_.front().Action, EFI_BROWSER_ACTION_CHANGING);
  EXPECT_EQ(calls_.front().Question, kRun);

  // The reset button has no question: it is the control of question 0.
  SetCurrent(*Control(kOneOf), kOneOfAt, 1, 3);
  Focus(0);
  ASSERT_EQ(Frame().Focused()->Info().Type(), control_type::kResetButton);
  Press({kEnterKey});
  EXPECT_EQ(Value(kOneOf, kOneOfAt, 1), 2u) << "the standard default";
}

}  // namespace

namespace {

TEST_F(Controls, ALinkOpensItsPageUnlessItsDriverRefuses) {
  respond_ = [](const CallbackCall &call, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) {
    return call.Action == EFI_BROWSER_ACTION_CHANGING ? EFI_DEVICE_ERROR : EFI_SUCCESS;
  };
  Focus(kLink);
  Press({kEnterKey});
  EXPECT_EQ(gApplication->CurrentPageIndex(), page_) << "a refusal keeps the page";
  EXPECT_EQ(gApplication->HistoryCount(), 0u);
  respond_ = [](const CallbackCall &, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) { return EFI_SUCCESS; };
  Focus(kLink);
  const UINT16 target = Control(kLink)->DestinationPage;
  ASSERT_NE(target, page_);
  Press({kEnterKey});
  EXPECT_EQ(gApplication->CurrentPageIndex(), target);
  EXPECT_EQ(gApplication->HistoryCount(), 1u);
  EXPECT_NE(ScreenRow(3).find(u"More"), std::u16string::npos);
  Press({kEscKey});
  EXPECT_EQ(gApplication->CurrentPageIndex(), page_);
}

TEST_F(Controls, ALinkToAPageLeftEarlierForgetsThePagesLeftAfterIt) {
  const UINT16 details = Control(kLink)->DestinationPage;
  constexpr UINT32 kRootPage = 0;
  ASSERT_NE(details, page_);
  ASSERT_NE(page_, kRootPage);
  OpenPage(details, 0, NavigationAction::Goto);
  OpenPage(kRootPage, 0, NavigationAction::Goto);
  EXPECT_EQ(gApplication->HistoryCount(), 2u);
  UINT32 place = 0;
  EXPECT_TRUE(gApplication->FindPageInHistory(details, &place));
  EXPECT_EQ(place, 1u);
  EXPECT_FALSE(gApplication->FindPageInHistory(kRootPage, &place)) << "the page shown is not left yet";
  OpenPage(page_, 0, NavigationAction::Goto);
  EXPECT_EQ(gApplication->CurrentPageIndex(), page_);
  EXPECT_EQ(gApplication->HistoryCount(), 0u) << "back where the walk began";
  OpenPage(details, 0, NavigationAction::Goto);
  EXPECT_EQ(gApplication->HistoryCount(), 1u);
}

}  // namespace
