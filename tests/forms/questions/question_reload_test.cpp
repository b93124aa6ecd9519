// Reading a question's value again from its store, alone and when its
// driver signals the question's refresh event group.
#include "engine/forms/questions/question_reload.h"
#include "engine/forms/varstores/refresh_events.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

using forms::NumericSize;

constexpr EFI_GUID kRefreshGroup = {0x7A51C0D2, 0x4E3B, 0x4A8F, {0x91, 0x0C, 0x2D, 0x6E, 0x83, 0x47, 0xB5, 0x19}};
constexpr UINT16 kFan = 0x700;      // byte 0, interactive, refreshed by the group
constexpr UINT16 kLimit = 0x701;    // byte 1
constexpr UINT16 kAction = 0x702;   // no stored value
constexpr UINT16 kClock = 0x703;    // the clock's date
constexpr UINT16 kOutside = 0x704;  // a word at bytes 14-15

void EFIAPI GroupMember(EFI_EVENT, void *) {}

class QuestionReload : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet();
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.Numeric({.Prompt = strings_.Add(u"Fan"),
                  .Id = kFan,
                  .VarStore = 1,
                  .VarOffset = 0,
                  .Flags = forms::question_flags::kCallback},
                 NumericSize::U8, 0, 100, 1, 0, {.RefreshGroup = kRefreshGroup});
    form.Numeric({.Prompt = strings_.Add(u"Limit"), .Id = kLimit, .VarStore = 1, .VarOffset = 1}, NumericSize::U8, 0,
                 100, 1);
    form.Action({.Prompt = strings_.Add(u"Go"), .Id = kAction, .Flags = forms::question_flags::kCallback});
    form.Date({.Prompt = strings_.Add(u"Clock"), .Id = kClock}, 0x10);
    form.Numeric({.Prompt = strings_.Add(u"Far"), .Id = kOutside, .VarStore = 1, .VarOffset = 14}, NumericSize::U16, 0,
                 9999, 1);
    Store({40, 70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Load(formSet);
  }
  void StoreBehindTheSetup(std::vector<UINT8> bytes) { Store(std::move(bytes)); }
};

TEST_F(QuestionReload, ChangedStoreUpdatesOnlyTheQuestionElseAnInteractiveDriverIsAsked) {
  SetCurrent(*Control(kLimit), 1, 1, 75);  // an edit not saved yet
  StoreBehindTheSetup({55, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});

  EXPECT_EQ(LoadControlDefaultValue(*Control(kFan)), EFI_SUCCESS);
  EXPECT_EQ(Current(*Control(kFan), 0, 1), 55u);
  EXPECT_EQ(Current(*Control(kLimit), 1, 1), 75u) << "the other question's edit stays";
  EXPECT_TRUE(calls_.empty()) << "a changed value needs no driver";

  EXPECT_EQ(LoadControlDefaultValue(*Control(kFan)), EFI_SUCCESS);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].Action, EFI_BROWSER_ACTION_RETRIEVE);
  EXPECT_EQ(calls_[0].Question, kFan);

  calls_.clear();
  SetCurrent(*Control(kLimit), 1, 1, 90);
  EXPECT_EQ(LoadControlDefaultValue(*Control(kLimit)), EFI_SUCCESS);
  EXPECT_TRUE(calls_.empty()) << "no driver to ask";
}

TEST_F(QuestionReload, KindsWithoutAStoredValueTheClockAndShortStoresAreLeftAlone) {
  EXPECT_EQ(LoadControlDefaultValue(*Control(kAction)), EFI_UNSUPPORTED);
  EXPECT_EQ(LoadControlDefaultValue(*Control(kClock)), EFI_SUCCESS);
  StoreBehindTheSetup({55, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // one byte short
  EXPECT_EQ(LoadControlDefaultValue(*Control(kOutside)), EFI_UNSUPPORTED);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(Current(*Control(kFan), 0, 1), 40u);
}

TEST_F(QuestionReload, SignalledGroupReloadsTheQuestionAndTellsItsDriverWithTheOldValue) {
  ASSERT_EQ(RefreshIdEventCount(), 1u);
  StoreBehindTheSetup({61, 70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EFI_EVENT event = nullptr;
  ASSERT_EQ(BS()->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, GroupMember, nullptr, &kRefreshGroup, &event),
            EFI_SUCCESS);
  ASSERT_EQ(BS()->SignalEvent(event), EFI_SUCCESS);
  BS()->CloseEvent(event);

  EXPECT_EQ(Current(*Control(kFan), 0, 1), 61u);
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_[0].Action, EFI_BROWSER_ACTION_CHANGING);
  EXPECT_EQ(calls_[0].Question, kFan);
  EXPECT_EQ(calls_[0].Value[0], 61);
  for (const CallbackCall &call : calls_) EXPECT_NE(call.Action, EFI_BROWSER_ACTION_RETRIEVE);
}

}  // namespace

namespace {

constexpr UINT16 kFirst = 0x720;
constexpr UINT16 kSecond = 0x721;

class PageLookups : public FormEngineTest {};

TEST_F(PageLookups, AQuestionsPlaceAndAFormSetsClassAreFoundByTheirIds) {
  forms::FormSet formSet({.Guid = kListGuid,
                          .Title = strings_.Add(u"Driver"),
                          .Help = strings_.Add(u"Driver help"),
                          .Class = 0x2,
                          .SubClass = 0x5});
  formSet.VarStoreEfi(1, kStoreGuid, kStoreName, kStoreAttributes, 16);
  forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
  form.Subtitle(strings_.Add(u"Heading"));
  form.Numeric({.Prompt = strings_.Add(u"First"), .Id = kFirst, .VarStore = 1, .VarOffset = 0}, forms::NumericSize::U8,
               0, 9, 1);
  form.Numeric({.Prompt = strings_.Add(u"Second"), .Id = kSecond, .VarStore = 1, .VarOffset = 1},
               forms::NumericSize::U8, 0, 9, 1);
  Store(std::vector<UINT8>(16, 0));
  const EFI_HII_HANDLE handle = Load(formSet);

  const UINT32 page = Control(kSecond)->PageIndex;
  UINT32 place = 0;
  ASSERT_EQ(FindControlIndexByQuestion(page, kSecond, &place), EFI_SUCCESS);
  ControlInfo *found = nullptr;
  ASSERT_EQ(GetPageControl(page, place, &found), EFI_SUCCESS);
  EXPECT_EQ(found, Control(kSecond));
  EXPECT_EQ(FindControlIndexByQuestion(page, 0x7FF, &place), EFI_NOT_FOUND);
  EXPECT_EQ(FindControlIndexByQuestion(GetPageCount(), kSecond, &place), EFI_NOT_FOUND) << "no such page";

  UINT16 formSetClass = 0;
  UINT16 formSetSubClass = 0;
  ASSERT_EQ(GetFormSetClassByHandle(handle, &formSetClass, &formSetSubClass), EFI_SUCCESS);
  EXPECT_EQ(formSetClass, 0x2);
  EXPECT_EQ(formSetSubClass, 0x5);
  EXPECT_EQ(GetFormSetClassByHandle(nullptr, &formSetClass, &formSetSubClass), EFI_INVALID_PARAMETER);
}

}  // namespace
