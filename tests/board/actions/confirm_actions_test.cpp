// The board's confirmations: which question each menu action and hot key
// asks (and on which pages), what "Ok" does for each action code, that
// a refused save neither leaves the setup nor counts as saved, and that the
// easy mode in front shows the defaults' performance mode.
#include <gtest/gtest.h>

#include <vector>

#include "board/actions/board_actions.h"
#include "board/actions/confirm_actions.h"
#include "board/actions/confirmations.h"
#include "board/change_log/change_popup.h"
#include "board/change_log/save_summary_page.h"
#include "board/easy_mode/easy_mode.h"
#include "board/easy_mode/easy_mode_state.h"
#include "board/easy_mode/lumo_performance.h"
#include "board/performance/cached_setup_variables.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/reset_request.h"
#include "engine/core/save/save_changes.h"
#include "engine/core/setup_interface_protocol.h"
#include "engine/forms/action_tables.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "resources/engine_strings.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup_main/entry_snapshot.h"

namespace {

using forms::Expr;
using forms::NumericSize;

constexpr UINT16 kMode = 0x700;   // one-of at byte 0, standard default 1
constexpr UINT16 kLevel = 0x701;  // u8 at byte 1 that no save accepts above 5

constexpr EFI_STRING_ID Id(EngineString id) { return static_cast<EFI_STRING_ID>(id); }

// Every field but the scan code stays zero, so the record stands for a key that types no
// character.
KeyRecord Press(UINT16 scan) {
  KeyRecord key{};
  key.ScanCode = scan;
  return key;
}

// Answers a message box in place of a user: Show picks button 0 and returns at once, so code that
// puts up a box during a test does not wait for a key. Members other than DisplayMessageBox stay
// null.
struct BoxRecorder {
  POST_MANAGER_PROTOCOL Protocol{};
  static EFI_STATUS EFIAPI Show(CHAR16 *, CHAR16 *, UINT8, UINT8 *selection) {
    *selection = 0;
    return EFI_SUCCESS;
  }
};

class ConfirmActionsTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    RegisterBoardActions();
    forms::FormSet formSet = NewFormSet(kBoardSetupFormSetGuid, 16);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    // Off is 0 and On is 1. The default of 1 differs from the zeroed storage, so loading the
    // defaults shows up as a change of this value.
    form.OneOf({.Prompt = strings_.Add(u"Mode"), .Id = kMode, .VarStore = 1, .VarOffset = 0}, NumericSize::U8,
               {{strings_.Add(u"Off"), 0}, {strings_.Add(u"On"), 1}}, {.StandardDefault = 1});
    const EFI_STRING_ID error = strings_.Add(u"Level must not exceed 5");
    // The range of 0 to 9 is wider than what the submit check accepts. A value of 6 is therefore a
    // possible entry that only the check refuses, since 6 > 5.
    form.Numeric({.Prompt = strings_.Add(u"Level"), .Id = kLevel, .VarStore = 1, .VarOffset = 1}, NumericSize::U8, 0, 9,
                 1, 0, {.NoSubmitIf = {{error, Expr::Question(kLevel) > Expr::Constant(5)}}});
    Store(std::vector<UINT8>(16, 0));
    Load(formSet);
    // Two separate nodes let a test tell where control went: the frame in front is the state in
    // which the hot keys act, and the form page is what comes back when a pop-up closes.
    gCurrentFormPageNode = &formPage_;
    gRefreshPageNode = &frame_;
    Fresh();
  }
  void TearDown() override {
    // The pages and the snapshot are freed before the base fixture is torn down. The globals
    // cleared after them point at members of this fixture and would dangle in the next test.
    ReleaseSaveSummaryPage();
    FreeEntryValueSnapshot();
    FreeMessagePopup();
    gCurrentFormPageNode = nullptr;
    gRefreshPageNode = nullptr;
    gLastShownPageNode = nullptr;
    FormEngineTest::TearDown();
  }

  // Storage all zeros, the cache read again, nothing saved or requested.
  void Fresh() {
    // The order matters: storage is zeroed before the cache is read from it, and the snapshot of
    // the entry values comes after both, so all three agree on zero. ASSERT_EQ returns from the
    // function it stands in, which is why Fresh returns void.
    Store(std::vector<UINT8>(16, 0));
    ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
    ASSERT_EQ(TakeEntryValueSnapshot(), EFI_SUCCESS);
    gResetRequested = 0;
    gChangesSaved = 0;
    GetEventLoop()->Quit = false;
  }
  // Reads one byte at offset 0 from the cache, where edits live until they are saved. Stored()
  // gives the saved bytes, and the tests compare the two to tell an edit from a save.
  UINT64 Mode() { return Current(*Control(kMode), 0, 1); }

  SetupNode frame_;
  SetupNode formPage_;
};

TEST_F(ConfirmActionsTest, MenuActionsAskTheirQuestionWithTheirCode) {
  struct Case {
    MenuAction code;
    EngineString title;
    EngineString text;
  };
  const Case cases[] = {
      {MenuAction::SaveAndExit, EngineString::SaveAndExitSetup, EngineString::SaveAndExitQuestion},
      {MenuAction::ExitWithoutSaving, EngineString::ExitWithoutSaving, EngineString::QuitWithoutSavingQuestion},
      {MenuAction::SaveValues, EngineString::SaveSetupValues, EngineString::SaveConfigurationQuestion},
      {MenuAction::LoadPrevious, EngineString::LoadPreviousValues, EngineString::LoadPreviousValuesQuestion},
      {MenuAction::LoadDefaults, EngineString::LoadOptimizedDefaults, EngineString::LoadOptimizedDefaultsQuestion},
      {MenuAction::SaveUserDefaults, EngineString::SaveUserDefaults, EngineString::SaveConfigurationQuestion},
      {MenuAction::RestoreUserDefaults, EngineString::RestoreUserDefaults, EngineString::RestoreUserDefaultsQuestion},
      {MenuAction::ResetWithoutSaving, EngineString::ResetWithoutSaving, EngineString::ResetWithoutSavingQuestion},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    // The form page is put in front again for each case. Otherwise the pop-up left by the case
    // before would satisfy the check below even if this action opened nothing.
    gLastShownPageNode = &formPage_;
    ASSERT_TRUE(RunMenuAction(static_cast<UINT8>(c.code)));
    const MessagePopupContent &shown = MessagePopupShown();
    EXPECT_EQ(gLastShownPageNode, gMessagePopupNode);
    EXPECT_EQ(shown.Title, Id(c.title));
    EXPECT_EQ(shown.Text, Id(c.text));
    EXPECT_EQ(shown.FirstButton, Id(EngineString::Ok));
    EXPECT_EQ(shown.SecondButton, Id(EngineString::Cancel));
    // The pop-up keeps the menu action's own number as its action code, so the two numberings have
    // to agree for these eight actions.
    EXPECT_EQ(shown.ActionCode, static_cast<UINT32>(c.code));
  }
  // Menu action 9 opens the save summary.
  ASSERT_TRUE(RunMenuAction(static_cast<UINT8>(MenuAction::SaveSummary)));
  // The last question's pop-up is still in front here, so the comparison below also shows that the
  // summary took its place.
  ASSERT_NE(gSaveSummaryPageNode, nullptr);
  EXPECT_EQ(gLastShownPageNode, gSaveSummaryPageNode);
}

TEST_F(ConfirmActionsTest, HotKeysActOnTheAdvancedRootOnly) {
  struct Case {
    UINT16 scan;
    UINT32 code;
    // Zero means that the pop-up has no second button, as for the information box.
    EFI_STRING_ID second;
  };
  const Case cases[] = {
      {0x0C, ActionCode(BoardAction::LoadPreviousValues), Id(EngineString::Cancel)},     // F2
      {0x0F, ActionCode(BoardAction::LoadOptimizedDefaults), Id(EngineString::Cancel)},  // F5
      {0x0B, ActionCode(BoardAction::Information), 0},                                   // F1: "Ok" alone
      {0x17, ActionCode(BoardAction::LeaveToFrontPage), Id(EngineString::Cancel)},       // Esc
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.scan);
    // Each key opens a pop-up that is then in front, and a key pressed over it would be ignored.
    // The frame has to be put back before the next key.
    gLastShownPageNode = &frame_;
    DispatchHotKeyAction(Press(c.scan));
    EXPECT_EQ(gLastShownPageNode, gMessagePopupNode);
    EXPECT_EQ(MessagePopupShown().ActionCode, c.code);
    EXPECT_EQ(MessagePopupShown().SecondButton, c.second);
  }
  // The pop-up still holds the content of the last case, so this line depends on Esc standing last
  // in the table.
  EXPECT_EQ(MessagePopupShown().Title, Id(EngineString::ExitWithoutSaving));
  gLastShownPageNode = &frame_;
  DispatchHotKeyAction(Press(0x14));  // F10
  ASSERT_NE(gSaveSummaryPageNode, nullptr);
  EXPECT_EQ(gLastShownPageNode, gSaveSummaryPageNode);

  // In front of another page F1, F2, F5 and F10 do nothing; Esc shows
  // the current page again.
  for (UINT16 scan : {0x0B, 0x0C, 0x0F, 0x14}) {
    // The pop-up serves as the other page. Setting it in each round keeps one key's result from
    // hiding the next one's.
    gLastShownPageNode = gMessagePopupNode;
    DispatchHotKeyAction(Press(scan));
    EXPECT_EQ(gLastShownPageNode, gMessagePopupNode) << scan;
  }
  // The pop-up is still in front from the loop, so Esc has a page to leave and goes to the current
  // form page.
  DispatchHotKeyAction(Press(0x17));
  EXPECT_EQ(gLastShownPageNode, &formPage_);
}

TEST_F(ConfirmActionsTest, OkCarriesOutTheConfirmedAction) {
  struct Case {
    BoardAction action;
    bool edit;          // Mode set to 1 first
    UINT8 savedBefore;  // values saved earlier in this run, with a reset asked
    bool endsSetup;
    UINT8 reset;
    // Only SaveValues ends with 1 here. SaveAndExit and SaveAndReset also write storage, but leave
    // the mark at 0 because the setup ends with them.
    UINT8 saved;
    UINT8 stored;    // Mode in storage afterwards
    // Differs from the stored byte where an edit or a default stays unsaved. ResetWithoutSaving
    // leaves 1 in the cache over a stored 0, and LoadOptimizedDefaults turns a cached 0 into 1
    // without writing it.
    UINT64 current;  // Mode in the cache afterwards
  };
  const Case cases[] = {
      {BoardAction::SaveAndExit, true, 0, true, 0, 0, 1, 1},
      {BoardAction::SaveAndReset, true, 0, true, 1, 0, 1, 1},
      {BoardAction::SaveValues, true, 0, false, 0, 1, 1, 1},
      {BoardAction::ExitWithoutSaving, true, 0, true, 0, 0, 0, 0},
      // An earlier save keeps its reset through an exit without saving.
      {BoardAction::ExitWithoutSaving, true, 1, true, 1, 0, 0, 0},
      {BoardAction::ResetWithoutSaving, true, 0, true, 1, 0, 0, 1},
      {BoardAction::LoadPreviousValues, true, 0, false, 0, 0, 0, 0},
      {BoardAction::LoadOptimizedDefaults, false, 0, false, 1, 0, 0, 1},
      // No front page to return to: Esc's exit ends the setup.
      {BoardAction::LeaveToFrontPage, true, 0, true, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(ActionCode(c.action));
    // A case can leave the loop flagged to quit, a reset requested or a 1 in storage, so each one
    // starts over.
    Fresh();
    // One table value sets both marks, as a save followed by a reset request would. For the second
    // ExitWithoutSaving both start at 1; the reset stays 1 while the saved mark drops to 0.
    gChangesSaved = c.savedBefore;
    gResetRequested = c.savedBefore;
    // The edit goes to the cache alone: offset 0, one byte, value 1. Storage still holds 0 until
    // the action writes it.
    if (c.edit) SetCurrent(*Control(kMode), 0, 1, 1);
    EXPECT_EQ(ConfirmationOk(ActionCode(c.action)), EFI_SUCCESS);
    EXPECT_EQ(GetEventLoop()->Quit, c.endsSetup);
    EXPECT_EQ(gResetRequested, c.reset);
    EXPECT_EQ(gChangesSaved, c.saved);
    EXPECT_EQ(Stored()[0], c.stored);
    EXPECT_EQ(Mode(), c.current);
  }
  // Any other code boots the shell, and says when it could not.
  EXPECT_TRUE(EFI_ERROR(ConfirmationOk(99)));
}

TEST_F(ConfirmActionsTest, ARefusedSaveStaysInSetupAndIsNotCountedAsSaved) {
  BoxRecorder boxes;
  boxes.Protocol.DisplayMessageBox = &BoxRecorder::Show;
  // A null handle makes InstallProtocolInterface create a new one for the protocol.
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gPostManagerProtocolGuid, EFI_NATIVE_INTERFACE, &boxes.Protocol),
            EFI_SUCCESS);
  for (BoardAction action : {BoardAction::SaveAndExit, BoardAction::SaveAndReset, BoardAction::SaveValues}) {
    SCOPED_TRACE(ActionCode(action));
    Fresh();
    // Mode gets an acceptable value and Level a refused one. Storage must stay all zeros
    // afterwards, which shows that one refused question also keeps the valid edit from being
    // written.
    SetCurrent(*Control(kMode), 0, 1, 1);
    SetCurrent(*Control(kLevel), 1, 1, 6);
    gLastShownPageNode = gMessagePopupNode;
    ConfirmationOk(ActionCode(action));
    EXPECT_FALSE(GetEventLoop()->Quit);
    // SaveAndReset would set this to 1 had its save gone through.
    EXPECT_EQ(gResetRequested, 0);
    EXPECT_EQ(gChangesSaved, 0);
    EXPECT_EQ(Stored(), std::vector<UINT8>(16, 0));
    // The pop-up is gone: the form page is in front again.
    EXPECT_EQ(gLastShownPageNode, &formPage_);
  }
}

TEST_F(ConfirmActionsTest, CancelReturnsToThePageAndChangesNothing) {
  // The edit is made once and nothing is reset inside the loop, so a change made by any of the
  // cancelled actions is still visible in the checks after it.
  SetCurrent(*Control(kMode), 0, 1, 1);
  for (BoardAction action :
       {BoardAction::SaveAndExit, BoardAction::ExitWithoutSaving, BoardAction::SaveValues,
        BoardAction::LoadPreviousValues, BoardAction::LoadOptimizedDefaults, BoardAction::SaveAndReset,
        BoardAction::ResetWithoutSaving, BoardAction::LeaveToFrontPage, BoardAction::Information}) {
    SCOPED_TRACE(ActionCode(action));
    gLastShownPageNode = gMessagePopupNode;
    ConfirmationCancel(ActionCode(action));
    EXPECT_EQ(gLastShownPageNode, &formPage_);
  }
  EXPECT_FALSE(GetEventLoop()->Quit);
  EXPECT_EQ(gResetRequested, 0);
  // The edit is still pending: 1 in the cache, 0 in storage. Cancel neither saves nor drops it.
  EXPECT_EQ(Mode(), 1u);
  EXPECT_EQ(Stored(), std::vector<UINT8>(16, 0));
}

// The easy mode in front of the setup; its performance mode is byte 607 of
// the platform's "Setup", whose standard default is Normal (1).
class EasyModeDefaultsTest : public FormEngineTest {
 protected:
  static constexpr UINT16 kPerformance = 0x710;
  // Has to stay above kModeOffset, because byte 607 must lie inside the variable: its offsets run
  // from 0 to 620.
  static constexpr UINT16 kSetupSize = 621;
  static constexpr UINT16 kModeOffset = 607;

  void SetUp() override {
    FormEngineTest::SetUp();
    RegisterBoardActions();
    forms::FormSet formSet = NewFormSet(kBoardSetupFormSetGuid, 16);
    formSet.VarStoreEfi(2, kPlatformSetupGuid, "Setup", kStoreAttributes, kSetupSize);
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.OneOf({.Prompt = strings_.Add(u"Performance"), .Id = kPerformance, .VarStore = 2, .VarOffset = kModeOffset},
               NumericSize::U8,
               {{strings_.Add(u"Power Saving"), 0},
                {strings_.Add(u"Normal"), 1},
                {strings_.Add(u"Optimal"), 2},
                {strings_.Add(u"Customized"), 3}},
               {.StandardDefault = 1});
    Store(std::vector<UINT8>(16, 0));
    std::vector<UINT8> setup(kSetupSize, 0);
    // Starts at Optimal (2), which differs both from the default of 1 and from the zeros around
    // it, so each source of the value can be told apart.
    setup[kModeOffset] = 2;
    // The variable is written before Load, because this fixture does not read the cache again
    // afterwards.
    Machine().GetStore()->Set(u"Setup", kPlatformSetupGuid, kStoreAttributes, setup);
    Load(formSet);
    ASSERT_EQ(TakeEntryValueSnapshot(), EFI_SUCCESS);
    gSetupInterface = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&interface_, const_cast<EFI_GUID *>(&gSetupInterfaceProtocolGuid),
                                             EFI_NATIVE_INTERFACE, &gSetupInterfaceProtocol),
              EFI_SUCCESS);
    // The state is global and would otherwise carry the mode of an earlier test into this one.
    gEasyMode = EasyModeState{};
    // The easy page is both the easy mode's page and the current form page, which is how the setup
    // stands when the easy mode is in front.
    gLumoModePageNode = &easyPage_;
    gCurrentFormPageNode = &easyPage_;
    gRefreshPageNode = &frame_;
    gResetRequested = 0;
  }
  void TearDown() override {
    FreeEntryValueSnapshot();
    FreeMessagePopup();
    gLumoModePageNode = nullptr;
    gCurrentFormPageNode = nullptr;
    gRefreshPageNode = nullptr;
    gLastShownPageNode = nullptr;
    gSetupInterface = nullptr;
    FormEngineTest::TearDown();
  }
  UINT64 CachedMode() { return Current(*Control(kPerformance), kModeOffset, 1); }

  EFI_HANDLE interface_ = nullptr;
  SetupNode frame_;
  SetupNode easyPage_;
};

TEST_F(EasyModeDefaultsTest, OkOnTheEasyPageShowsTheDefaultModeAndItsNextStoreKeepsIt) {
  LoadLumoPerformanceMode();
  // Confirms that the page took over the stored 2, so that the 1 expected below can only come from
  // the defaults.
  ASSERT_EQ(gEasyMode.Mode, 2);
  EXPECT_EQ(ConfirmationOk(ActionCode(BoardAction::LoadOptimizedDefaults)), EFI_SUCCESS);
  EXPECT_EQ(CachedMode(), 1u);
  // The page keeps its own copy of the mode, apart from the cache. If it stayed at 2, the store
  // below would write 2 over the default that was just loaded.
  EXPECT_EQ(gEasyMode.Mode, 1) << "the page still shows the mode from before the defaults";
  EXPECT_EQ(gLastShownPageNode, &easyPage_);
  // F10 and F7 store the page's mode into the settings.
  StoreLumoPerformanceMode();
  EXPECT_EQ(CachedMode(), 1u);
}

}  // namespace
