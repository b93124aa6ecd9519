// Loading a defaults set into a driver's formset: each question takes the
// default of the set, a driver that sets its own default is asked and
// left alone, a password keeps its text, and "Load Previous Values" brings
// back what storage holds.
#include "engine/core/defaults/defaults_tables.h"
#include "engine/core/hook_table.h"
#include "engine/core/reset_request.h"
#include "engine/core/save/load_defaults.h"
#include "engine/core/save/previous_values.h"
#include "engine/core/variable_growth.h"
#include "engine/forms/questions/question_accessors.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

using forms::NumericSize;

constexpr UINT16 kMode = 0x100;      // one-of at byte 0
constexpr UINT16 kLevel = 0x101;     // numeric at byte 1
constexpr UINT16 kFan = 0x102;       // interactive checkbox at byte 2
constexpr UINT16 kPassword = 0x103;  // password at byte 4, four characters
constexpr UINT8 kCallbackFlag = 0x04;

struct Settings {
  UINT8 Mode = 0;
  UINT8 Level = 0;
  UINT8 Fan = 0;
};

class LoadDefaults : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet();
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.OneOf({.Prompt = strings_.Add(u"Mode"), .Id = kMode, .VarStore = 1, .VarOffset = 0}, NumericSize::U8,
               {{strings_.Add(u"Off"), 0}, {strings_.Add(u"Eco"), 1}, {strings_.Add(u"Fast"), 2}},
               {.StandardDefault = 2, .ManufacturingDefault = 1});
    form.Numeric({.Prompt = strings_.Add(u"Level"), .Id = kLevel, .VarStore = 1, .VarOffset = 1}, NumericSize::U8, 0, 9,
                 1, 0, {.StandardDefault = 5, .ManufacturingDefault = 7});
    form.CheckBox({.Prompt = strings_.Add(u"Fan"), .Id = kFan, .VarStore = 1, .VarOffset = 2, .Flags = kCallbackFlag},
                  0, {.StandardDefault = 1, .ManufacturingDefault = 1});
    form.Password({.Prompt = strings_.Add(u"Password"), .Id = kPassword, .VarStore = 1, .VarOffset = 4}, 0, 4);
    std::vector<UINT8> stored(16, 0);
    std::memcpy(&stored[4], u"ab", 4);
    Store(stored);
    Load(formSet);
    BuildDefaultCaches();
  }
  void TearDown() override {
    FreeVariableCache(gStdDefaultsCache);
    FreeVariableCache(gMfgDefaultsCache);
    FreeNvramSnapshot();
    gResetRequested = 0;
    FormEngineTest::TearDown();
  }

  // The defaults caches as loading the forms leaves them: storage, then
  // every question's own defaults over it.
  void BuildDefaultCaches() {
    ASSERT_EQ(LoadNvarDefaults(), EFI_SUCCESS);
    std::vector<ControlDefault> defaults;
    for (UINT16 id : {kMode, kLevel, kFan, kPassword}) {
      const ControlInfo &control = *Control(id);
      defaults.push_back({control.VariableIndex, GetQuestionVarOffset(control), control.ValueWidthCopy,
                          control.ManufacturingDefault(), control.StandardDefault()});
    }
    ApplyPageControlDefaults(defaults, gVariableCache.Count);
    // As a board's defaults store has it: no password.
    const UINT64 none = 0;
    for (VariableCache *set : {&gStdDefaultsCache, &gMfgDefaultsCache})
      ASSERT_EQ(ReadWriteCachedValue(true, *set, Control(kPassword)->VariableIndex, 4, 8, const_cast<UINT64 *>(&none)),
                EFI_SUCCESS);
  }
  Settings Values() {
    const ControlInfo &mode = *Control(kMode);
    return {static_cast<UINT8>(Current(mode, 0, 1)), static_cast<UINT8>(Current(mode, 1, 1)),
            static_cast<UINT8>(Current(mode, 2, 1))};
  }
  std::u16string PasswordText() {
    UINT64 text = 0;
    EXPECT_EQ(GetVariableValue(Control(kPassword)->VariableIndex, 4, 8, &text, FALSE), EFI_SUCCESS);
    char16_t chars[5] = {};
    std::memcpy(chars, &text, 8);
    return chars;
  }
};

TEST_F(LoadDefaults, EachSetGivesItsDefaultsAndPasswordsAndDriverDefaultsStay) {
  struct Case {
    const char *Name;
    VariableCache *Set;
    UINT8 Mode;
    UINT8 Level;
  };
  for (const Case &c : {Case{"standard", &gStdDefaultsCache, 2, 5}, Case{"manufacturing", &gMfgDefaultsCache, 1, 7}}) {
    SCOPED_TRACE(c.Name);
    calls_.clear();
    gResetRequested = 0;
    // The driver sets the fan's default itself and says so.
    respond_ = [](const CallbackCall &call, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) {
      return call.Question == kFan ? EFI_SUCCESS : EFI_UNSUPPORTED;
    };
    LoadDefaultValues(c.Set, nullptr);
    const Settings now = Values();
    EXPECT_EQ(now.Mode, c.Mode);
    EXPECT_EQ(now.Level, c.Level);
    EXPECT_EQ(now.Fan, 0) << "the driver's own default is not overwritten";
    ASSERT_FALSE(calls_.empty());
    EXPECT_EQ(calls_[0].Action, EFI_BROWSER_ACTION_DEFAULT_STANDARD);
    EXPECT_EQ(calls_[0].Question, kFan);
    EXPECT_EQ(PasswordText(), u"ab");
    EXPECT_EQ(gResetRequested, 1);
  }
}

TEST_F(LoadDefaults, ADriverThatDoesNotHandleTheDefaultGetsTheSetsValue) {
  respond_ = [](const CallbackCall &, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) { return EFI_UNSUPPORTED; };
  LoadDefaultValues(&gStdDefaultsCache, nullptr);
  EXPECT_EQ(Values().Fan, 1);
}

TEST_F(LoadDefaults, PreviousValuesComeBackFromStorageAndTheResetRequestGoes) {
  // Through the platform's defaults hook, as the exit page loads them.
  HookLoadDefaults(&gStdDefaultsCache, nullptr);
  ASSERT_EQ(Values().Mode, 2);
  LoadPreviousValues(FALSE, 0);
  const Settings now = Values();
  EXPECT_EQ(now.Mode, 0);
  EXPECT_EQ(now.Level, 0);
  EXPECT_EQ(gResetRequested, 0);
  EXPECT_EQ(PasswordText(), u"ab");
}

}  // namespace
