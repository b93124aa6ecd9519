// The save summary and the change log on a board formset: which settings
// are listed and how, what "Ok" stores and records, and what a refused
// save leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/actions/confirm_actions.h"
#include "board/actions/confirmations.h"
#include "board/change_log/bios_event_log.h"
#include "board/change_log/change_log_page.h"
#include "board/change_log/change_popup.h"
#include "board/change_log/changed_settings.h"
#include "board/change_log/save_summary_page.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/reset_request.h"
#include "engine/core/save/save_changes.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/ifr/ifr_opcodes.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_items.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup_main/entry_snapshot.h"

namespace {

using forms::Expr;
using forms::NumericSize;

// The offsets given for these questions must match those in BuildBoardForms and in the calls of
// Set, which take the offset and width again and do not look them up.
constexpr UINT16 kFastBoot = 0x500;  // one-of at byte 0
constexpr UINT16 kWake = 0x501;      // checkbox at byte 1
constexpr UINT16 kIoBase = 0x502;    // hexadecimal u16 at bytes 2-3
constexpr UINT16 kOffset = 0x503;    // signed u8 at byte 4
constexpr UINT16 kLimit = 0x504;     // unsigned u32 at bytes 8-11
constexpr UINT16 kOwner = 0x505;     // string of up to 4 characters at bytes 12-19
constexpr UINT16 kDelay = 0x506;     // one-of at byte 20, hidden while Wake is set
constexpr UINT16 kToolRow = 0x507;   // one-of at byte 24 on a form of the frame's tools
constexpr UINT16 kLevel = 0x508;     // u8 at byte 28 that no save accepts above 5
constexpr UINT16 kStack = 0x509;     // checkbox shown as a switch at byte 29
constexpr UINT16 kToolForm = 10004;

// The post manager's message box, answering every box at once.
struct BoxRecorder {
  POST_MANAGER_PROTOCOL Protocol{};
  // Static with the EFIAPI convention, so it can serve as the protocol's function pointer. It
  // returns at once, so a box raised during a save does not wait for a key.
  static EFI_STATUS EFIAPI Show(CHAR16 *, CHAR16 *, UINT8, UINT8 *selection) {
    *selection = 0;
    return EFI_SUCCESS;
  }
};

class SaveSummaryTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    // These flags are globals that outlive a test, and an earlier OK leaves them set. They are
    // cleared so that each test sees only its own reset and quit.
    gResetRequested = 0;
    gChangesSaved = 0;
    GetEventLoop()->Quit = false;
    // A fixed clock makes the stamp in the log predictable: 2026/03/07 09:05:01 until a test moves
    // the time on.
    EFI_TIME time{};
    time.Year = 2026;
    time.Month = 3;
    time.Day = 7;
    time.Hour = 9;
    time.Minute = 5;
    time.Second = 1;
    // EFI_UNSPECIFIED_TIMEZONE, so the time counts as local and no offset is applied.
    time.TimeZone = 2047;
    ASSERT_EQ(RT()->SetTime(&time), EFI_SUCCESS);
  }
  // The node tree goes first, then the data of the two pages and the snapshot, and the engine
  // underneath them last. A test that never built a page leaves page_ null.
  void TearDown() override {
    if (page_ != nullptr) FreeNodeTree(page_);
    ReleaseSaveSummaryPage();
    ReleaseChangeLogPage();
    FreeEntryValueSnapshot();
    FormEngineTest::TearDown();
  }

  // Loads one form set with a question of each kind, all starting at 0, and takes the entry
  // snapshot. The GUID is a parameter so that the same questions can also be loaded as a form set
  // that is not the board's.
  void BuildBoardForms(const EFI_GUID &guid = kBoardSetupFormSetGuid) {
    forms::FormSet formSet = NewFormSet(guid, 32);
    forms::Form &main = formSet.AddForm(1, strings_.Add(u"Main"));
    const EFI_STRING_ID disabled = strings_.Add(u"Disabled");
    // The text carries a display escape sequence in front. The summary is expected to show only
    // "Enabled", just as the prompt below must lose its outer spaces.
    const EFI_STRING_ID enabled = strings_.Add(u"\x1b[;33;mEnabled");
    main.OneOf({.Prompt = strings_.Add(u"  Fast Boot "), .Id = kFastBoot, .VarStore = 1, .VarOffset = 0},
               NumericSize::U8, {{disabled, 0}, {enabled, 1}});
    main.CheckBox({.Prompt = strings_.Add(u"Wake on LAN"), .Id = kWake, .VarStore = 1, .VarOffset = 1});
    // The mark is a GUID opcode nested in the checkbox. The question must still be listed with
    // Disabled and Enabled like the plain checkbox above.
    forms::Bytes switchMark;
    forms::PutGuid(switchMark, kCheckboxSwitchGuid);
    main.CheckBox({.Prompt = strings_.Add(u"Network Stack"), .Id = kStack, .VarStore = 1, .VarOffset = 29}, 0,
                  {.Opcodes = {forms::Opcode(forms::Op::Guid, switchMark)}});
    main.Numeric({.Prompt = strings_.Add(u"IO Base"), .Id = kIoBase, .VarStore = 1, .VarOffset = 2}, NumericSize::U16,
                 0, 0xFFFF, 1, forms::numeric_flags::kDisplayHex);
    // No display flag is passed, which in IFR means signed decimal. The byte 0xFF is therefore
    // expected as -1, although the question's range is written as 0 to 0xFF.
    main.Numeric({.Prompt = strings_.Add(u"Offset"), .Id = kOffset, .VarStore = 1, .VarOffset = 4}, NumericSize::U8, 0,
                 0xFF, 1);
    main.Numeric({.Prompt = strings_.Add(u"Limit"), .Id = kLimit, .VarStore = 1, .VarOffset = 8}, NumericSize::U32, 0,
                 0xFFFFFFFF, 1, forms::numeric_flags::kDisplayUnsignedDecimal);
    // Four characters of two bytes each fill the eight bytes from offset 12 to 19.
    main.String({.Prompt = strings_.Add(u"Owner"), .Id = kOwner, .VarStore = 1, .VarOffset = 12}, 0, 4);
    // Setting Wake hides the delay without touching its value, so a changed delay can be present
    // and still not be listed.
    main.SuppressIf(Expr::IdEquals(kWake, 1), [&] {
      main.OneOf({.Prompt = strings_.Add(u"Boot Delay"), .Id = kDelay, .VarStore = 1, .VarOffset = 20}, NumericSize::U8,
                 {{strings_.Add(u"Short"), 0}, {strings_.Add(u"Long"), 1}});
    });
    const EFI_STRING_ID error = strings_.Add(u"Level must not exceed 5");
    // The range allows up to 9, so a value of 6 can be entered. The condition refuses it only when
    // the form is submitted.
    main.Numeric({.Prompt = strings_.Add(u"Level"), .Id = kLevel, .VarStore = 1, .VarOffset = 28}, NumericSize::U8, 0,
                 9, 1, 0, {.NoSubmitIf = {{error, Expr::Question(kLevel) > Expr::Constant(5)}}});
    forms::Form &tools = formSet.AddForm(kToolForm, strings_.Add(u"Tools"));
    tools.OneOf({.Prompt = strings_.Add(u"Tool Row"), .Id = kToolRow, .VarStore = 1, .VarOffset = 24}, NumericSize::U8,
                {{disabled, 0}, {enabled, 1}});
    // The zeros have to be stored before the form set is loaded, as they are the values the
    // questions start from.
    Store(std::vector<UINT8>(32, 0));
    Load(formSet);
    AsPrebuilt();
    // Taken last, before a test changes a value. The snapshot is the "before" side of each listed
    // change, so a later one would hide changes already made.
    ASSERT_EQ(TakeEntryValueSnapshot(), EFI_SUCCESS);
  }

  // The board's formset comes prebuilt in the setup data; a formset the
  // engine parsed itself has its pages marked as such.
  static void AsPrebuilt() {
    // Clears the mark on each page whose information can be read, so that the board's pages look
    // prebuilt to the code under test.
    for (UINT32 index = 0; index < GetPageCount(); ++index) {
      PageInfo *page = nullptr;
      if (GetPageInfo(index, &page) == EFI_SUCCESS) page->Flags &= ~page_flags::kDynamicTop;
    }
  }

  void Set(UINT16 question, UINT16 offset, UINT16 width, UINT64 value) {
    // Changes only the current value. The stored variable keeps the old one until a save, which
    // the tests read through Stored(). The question must exist, since the control is dereferenced.
    SetCurrent(*Control(question), offset, width, value);
  }
  void SetOwner(std::u16string_view text) {
    // Starts as eight zero bytes, so a shorter name ends in NULs and leaves nothing of an earlier
    // one: "Bob" fills six bytes. The text may have at most four characters, the size of the
    // buffer.
    std::vector<UINT8> bytes(8, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    ASSERT_EQ(SetVariableValue(Control(kOwner)->VariableIndex, 12, 8, bytes.data()), EFI_SUCCESS);
  }

  std::vector<std::u16string> Collected() {
    ChangeEntries entries;
    // Collects anew on each call, so the result reflects the values at this moment. The texts are
    // copied because the entries end with this function.
    CollectChangedSettings(entries);
    std::vector<std::u16string> texts;
    for (UINT32 i = 0; i < entries.Count(); ++i) texts.emplace_back(entries.At(i));
    return texts;
  }

  // The texts of a pop-up's list as its widget receives them.
  std::vector<std::u16string> ListOf(SetupNode *(*build)()) {
    // Only the latest page is kept. It stays alive after this function, so that PressOk acts on an
    // open page as it would in setup.
    if (page_ != nullptr) FreeNodeTree(page_);
    page_ = build();
    EXPECT_NE(page_, nullptr);
    std::vector<std::u16string> texts;
    ForEachNode(page_, [&](SetupNode *node) {
      // Picks the list by its sub-id; the other nodes of the pop-up hold no rows of interest.
      if (node->SubId != change_popup::kList) return;
      // The payload is built just for this look at it, so it is freed here once the texts have
      // been copied.
      auto *list = static_cast<OptionListPayload *>(BuildNodePayload(*node));
      if (list == nullptr) return;
      for (UINT32 i = 0; i < list->Count; ++i) texts.emplace_back(list->Entries[i].Text);
      FreeNodePayload(list);
    });
    return texts;
  }

  // "BiosEventLog" split at its NULs; empty when it is missing.
  std::vector<std::u16string> Logged() {
    const std::vector<UINT8> bytes = UtilMachineTest::Stored(kBiosEventLogName, kBoardVariableGuid);
    std::vector<std::u16string> lines;
    std::u16string line;
    // Steps over whole two-byte characters, low byte first. A single byte left at the end is
    // ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
      if (c == 0) {
        // An empty string between two NULs is kept as a line, so an extra terminator in the log
        // would show up as a difference.
        lines.push_back(line);
        line.clear();
      } else {
        line.push_back(c);
      }
    }
    // The last string counts even when the data ends without a NUL.
    if (!line.empty()) lines.push_back(line);
    return lines;
  }
  // Takes a string object and not a pointer, because its length has to cover the NULs inside the
  // text.
  void Log(const std::u16string &bytesWithNuls) {
    // Attributes 7 are non-volatile, boot service and runtime access together.
    Machine().GetStore()->Set(
        kBiosEventLogName, kBoardVariableGuid, 7,
        std::vector<UINT8>(reinterpret_cast<const UINT8 *>(bytesWithNuls.data()),
                           reinterpret_cast<const UINT8 *>(bytesWithNuls.data() + bytesWithNuls.size())));
  }

  void PressOk() { SaveSummaryOkButton(nullptr, nullptr, 0, nullptr); }

  // Owns the tree of the last page built, or is null. ListOf replaces it and TearDown frees it.
  SetupNode *page_ = nullptr;
};

// Each question differs from the snapshot in its own way, so one list covers the options, both
// kinds of checkbox, the three number displays and the string.
TEST_F(SaveSummaryTest, ListsEachShownChangedSettingAsTheUserSeesIt) {
  BuildBoardForms();
  Set(kFastBoot, 0, 1, 1);
  Set(kWake, 1, 1, 1);
  Set(kStack, 29, 1, 1);
  Set(kIoBase, 2, 2, 0x3F8);
  Set(kOffset, 4, 1, 0xFF);
  // Above the largest signed 32-bit value, so a signed display would show it as negative.
  Set(kLimit, 8, 4, 4000000000u);
  SetOwner(u"Bob");
  // Hidden while Wake is set, and a row of a tool form: neither is listed.
  Set(kDelay, 20, 1, 1);
  Set(kToolRow, 24, 1, 1);
  EXPECT_EQ(Collected(), (std::vector<std::u16string>{
                             u"Fast Boot [Disabled]->[Enabled]",
                             u"Wake on LAN [Disabled]->[Enabled]",
                             u"Network Stack [Disabled]->[Enabled]",
                             u"IO Base [0]->[3f8]",
                             u"Offset [0]->[-1]",
                             u"Limit [0]->[4000000000]",
                             u"Owner []->[Bob]",
                         }));

  // Changed and changed back is no change.
  Set(kFastBoot, 0, 1, 0);
  // Clearing Wake also shows the delay again. Its value and that of the tool row are left at 1, so
  // the second list tells a question hidden for now from one that is not listed at all.
  Set(kWake, 1, 1, 0);
  Set(kStack, 29, 1, 0);
  Set(kIoBase, 2, 2, 0);
  Set(kOffset, 4, 1, 0);
  Set(kLimit, 8, 4, 0);
  SetOwner(u"");
  // The delay shows again, so its change is listed now.
  EXPECT_EQ(Collected(), (std::vector<std::u16string>{u"Boot Delay [Short]->[Long]"}));
}

TEST_F(SaveSummaryTest, ASaveWithoutExitCountsLaterChangesFromTheValuesSaved) {
  BuildBoardForms();
  Set(kFastBoot, 0, 1, 1);
  // Saves without leaving setup. The saved values become the new starting point, so nothing counts
  // as changed straight afterwards.
  ConfirmationOk(ActionCode(BoardAction::SaveValues));
  EXPECT_EQ(Stored()[0], 1);
  EXPECT_TRUE(Collected().empty());
  Set(kFastBoot, 0, 1, 0);
  // The value is back to what it was on entry, yet it is listed, because it now differs from the
  // saved 1.
  EXPECT_EQ(Collected(), (std::vector<std::u16string>{u"Fast Boot [Enabled]->[Disabled]"}));
}

// Same questions and same change as on the board's form set; only the GUID differs, so the empty
// list comes from that alone.
TEST_F(SaveSummaryTest, OtherFormsetsAreNotTheBoardsSettings) {
  BuildBoardForms(kListGuid);
  Set(kFastBoot, 0, 1, 1);
  EXPECT_TRUE(Collected().empty());
}

TEST_F(SaveSummaryTest, OkStoresTheValuesRecordsTheLastCollectionAndResets) {
  BuildBoardForms();
  // The length is given because the text holds NULs: 21 characters of stamp, 12 of entry and a NUL
  // after each make 35.
  Log(std::u16string(u"[2025/01/01 00:00:00]\0Old [A]->[B]\0", 35));
  Set(kFastBoot, 0, 1, 1);
  EXPECT_EQ(ListOf(&BuildSaveSummaryPage), (std::vector<std::u16string>{u"Fast Boot [Disabled]->[Enabled]"}));
  // Cancelled, changed further and opened again an hour later: the second
  // collection is the one recorded.
  Machine().AdvanceTime(36000000000ull);
  Set(kIoBase, 2, 2, 0x1F);
  // Opening the summary again replaces the first collection; the Fast Boot change is not listed
  // twice.
  EXPECT_EQ(ListOf(&BuildSaveSummaryPage),
            (std::vector<std::u16string>{u"Fast Boot [Disabled]->[Enabled]", u"IO Base [0]->[1f]"}));
  PressOk();
  EXPECT_EQ(Stored()[0], 1);
  EXPECT_EQ(Stored()[2], 0x1F);
  // 36000000000 units of 100 ns are 3600 seconds, so the stamp reads 10:05:01 and not the 09:05:01
  // of the first opening. The old entry of 2025 is gone: a new record replaces the log and is not
  // appended to it.
  EXPECT_EQ(Logged(), (std::vector<std::u16string>{u"[2026/03/07 10:05:01]", u"Fast Boot [Disabled]->[Enabled]",
                                                   u"IO Base [0]->[1f]"}));
  // The reset is only requested here. Leaving the event loop is the other half of the exit, so
  // both are checked.
  EXPECT_EQ(gResetRequested, 1);
  EXPECT_TRUE(GetEventLoop()->Quit);
}

// The page then has one row with a message. That row is no change and must not reach the log.
TEST_F(SaveSummaryTest, OkWithNothingChangedStillSavesAndResetsAndKeepsTheLog) {
  BuildBoardForms();
  const std::u16string before(u"[2025/01/01 00:00:00]\0Old [A]->[B]\0", 35);
  Log(before);
  EXPECT_EQ(ListOf(&BuildSaveSummaryPage), (std::vector<std::u16string>{kNoChangesText}));
  // Forgets the calls made while the forms were set up, so the count below covers only what OK
  // does.
  Machine().ResetCalls();
  PressOk();
  EXPECT_GT(Machine().Calls("SetVariable"), 0u);
  // Still the older stamp and entry, since an empty collection does not overwrite the last real
  // record.
  EXPECT_EQ(Logged(), (std::vector<std::u16string>{u"[2025/01/01 00:00:00]", u"Old [A]->[B]"}));
  EXPECT_EQ(gResetRequested, 1);
  EXPECT_TRUE(GetEventLoop()->Quit);
}

TEST_F(SaveSummaryTest, ARefusedSaveStaysInSetupAndRecordsNothing) {
  BuildBoardForms();
  BoxRecorder boxes;
  boxes.Protocol.DisplayMessageBox = &BoxRecorder::Show;
  EFI_HANDLE handle = nullptr;
  // Installed as a protocol so that code looking up the post manager finds this box, which answers
  // immediately.
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gPostManagerProtocolGuid, EFI_NATIVE_INTERFACE, &boxes.Protocol),
            EFI_SUCCESS);
  Set(kFastBoot, 0, 1, 1);
  // One above the limit of 5, so the condition on Level refuses the submit.
  Set(kLevel, 28, 1, 6);
  // The refused value is listed as well: the summary shows what changed and does not check whether
  // it can be saved.
  EXPECT_EQ(ListOf(&BuildSaveSummaryPage).size(), 2u);
  Machine().ResetCalls();
  PressOk();
  // Nothing at all is written, not even the valid Fast Boot change, so a refusal cannot leave the
  // settings half saved.
  EXPECT_EQ(Machine().Calls("SetVariable"), 0u);
  EXPECT_EQ(Stored(), std::vector<UINT8>(32, 0));
  EXPECT_TRUE(Logged().empty());
  // Without a reset and with the loop still running, the user stays in setup and can correct the
  // value.
  EXPECT_EQ(gResetRequested, 0);
  EXPECT_FALSE(GetEventLoop()->Quit);
}

TEST_F(SaveSummaryTest, TheListShowsTheFirst255ChangesAndTheLogKeepsAll) {
  // More than the 255 rows the list can show, so that the list and the log have to differ.
  constexpr UINT16 kQuestions = 300;
  forms::FormSet formSet = NewFormSet(kBoardSetupFormSetGuid, kQuestions);
  forms::Form &form = formSet.AddForm(1, strings_.Add(u"Many"));
  for (UINT16 i = 0; i < kQuestions; ++i) {
    // Two letters number the prompts: index 254 gives 9 and 20, so QJu, and index 299 gives 11 and
    // 13, so QLn.
    const std::u16string prompt = u"Q" + std::u16string(1, u'A' + i / 26 % 26) + std::u16string(1, u'a' + i % 26);
    form.Numeric(
        {.Prompt = strings_.Add(prompt), .Id = static_cast<EFI_QUESTION_ID>(0x600 + i), .VarStore = 1, .VarOffset = i},
        NumericSize::U8, 0, 9, 1);
  }
  Store(std::vector<UINT8>(kQuestions, 0));
  Load(formSet);
  AsPrebuilt();
  ASSERT_EQ(TakeEntryValueSnapshot(), EFI_SUCCESS);
  // Question i lives at offset i with a width of one byte, so each gets a change of its own from 0
  // to 7.
  for (UINT16 i = 0; i < kQuestions; ++i) Set(static_cast<UINT16>(0x600 + i), i, 1, 7);

  const std::vector<std::u16string> listed = ListOf(&BuildSaveSummaryPage);
  ASSERT_EQ(listed.size(), kMaxListedChanges);
  EXPECT_EQ(listed[0], u"QAa [0]->[7]");
  // Index 254 is the last row shown; the 45 changes after it are in the log only.
  EXPECT_EQ(listed[254], u"QJu [0]->[7]");
  PressOk();
  const std::vector<std::u16string> logged = Logged();
  // One line for the stamp and one for each of the 300 changes. The stamp is at index 0, so the
  // last change is at index 300.
  ASSERT_EQ(logged.size(), 1u + kQuestions);
  EXPECT_EQ(logged[kQuestions], u"QLn [0]->[7]");
}

TEST_F(SaveSummaryTest, TheChangeLogListsTheVariableOrSaysNothingChanged) {
  BuildBoardForms();
  // No log variable exists yet at this point.
  EXPECT_EQ(ListOf(&BuildChangeLogPage), (std::vector<std::u16string>{kNoChangesText}));
  // The last string may end with the data.
  Log(std::u16string(u"[2026/03/07 09:05:01]\0Fast Boot [Disabled]->[Enabled]\0IO Base [0]->[1f]", 71));
  // The 71 characters are 22 and 32 for the first two strings with their NULs and 17 for the last
  // one without. That last string must be listed whole.
  EXPECT_EQ(ListOf(&BuildChangeLogPage),
            (std::vector<std::u16string>{u"[2026/03/07 09:05:01]", u"Fast Boot [Disabled]->[Enabled]",
                                         u"IO Base [0]->[1f]"}));
  Log(std::u16string());
  // A log without any bytes gives the same single row as a log that does not exist.
  EXPECT_EQ(ListOf(&BuildChangeLogPage), (std::vector<std::u16string>{kNoChangesText}));
}

}  // namespace
