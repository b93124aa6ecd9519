// The reference board's forms in the text-mode setup: its pages in frames
// on both screen sizes, the menu bar, moving through a page and between
// pages, and the hot keys and hot-click areas.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/setup_data.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/action_tables.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/text_pages/password_control.h"
#include "tests/engine/forms/text_pages/text_pages_test.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

class BoardPages : public TextPagesTest<UtilMachineTest> {
 protected:
  void SetUp() override {
    TextPagesTest::SetUp();
    const std::vector<UINT8> section = hii_packages::ReadFile(FOYER_SETUP_DATA_BIN);
    ASSERT_GT(section.size(), sizeof(EFI_GUID));
    gSetupDataSectionSize = section.size();
    gSetupDataSection = static_cast<UINT8 *>(AllocateCopyPool(section.size(), section.data()));
    gSetupDataBlob = gSetupDataSection + sizeof(EFI_GUID);
    ASSERT_EQ(ParseSetupDataHeader(), EFI_SUCCESS);
    ASSERT_NE(hii_packages::Register(BS(), hii_packages::ReadFile(FOYER_BOARD_FORMS_HPK)), nullptr);
    ASSERT_EQ(LoadAllHiiFormSets(), EFI_SUCCESS);
    ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
  }
  void TearDown() override {
    DestroyApplication();
    FreeHiiFormData();
    ReleaseSetupDataBlob();
    for (VariableCache *cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) FreeVariableCache(*cache);
    FreeNvramSnapshot();
    ReleaseOpcodeBlocks();
    TextPagesTest::TearDown();
  }
  static UINT32 PageOfForm(UINT16 formId) {
    for (UINT32 p = 1; p < GetPageCount(); ++p) {
      PageInfo *page = nullptr;
      if (GetPageInfo(p, &page) == EFI_SUCCESS && page->HasHandle() && page->FormId == formId) return p;
    }
    return 0;
  }
};

constexpr UINT16 kRootForm = 10001;  // the page of links to the board's tabs
constexpr UINT16 kMainForm = 10003;  // texts, the clock's date and time, a number and a one-of
constexpr UINTN kPromptColumn = 3;   // controls frame left 1, indent 2

// Where the frames of a page land on each screen.
struct ScreenCase {
  UINTN Columns;
  UINTN Rows;
  UINTN LabelColumn;
  UINTN HelpLeft;
  UINTN KeyHelpTop;
  UINTN StatusRow;
};
constexpr ScreenCase kScreens[] = {{100, 31, 37, 67, 16, 30}, {80, 24, 24, 54, 13, 23}};

INT32 RowOf(const std::function<std::u16string(UINTN)> &row, UINTN rows, const std::u16string &text) {
  for (UINTN r = 0; r < rows; ++r) {
    if (row(r).find(text) != std::u16string::npos) return static_cast<INT32>(r);
  }
  return -1;
}

TEST_F(BoardPages, ShowsAPageInItsSixFramesOnBothScreens) {
  for (const ScreenCase &c : kScreens) {
    SCOPED_TRACE(testing::Message() << c.Columns << "x" << c.Rows);
    DestroyApplication();
    UseScreen(c.Columns, c.Rows);
    StartApplication(PageOfForm(kMainForm));
    auto row = [this](UINTN r) { return ScreenRow(r); };
    EXPECT_NE(ScreenRow(0).find(u"Setup Utility"), std::u16string::npos);
    EXPECT_EQ(ScreenRow(1, 2, 7), u" Setup ") << "the top-level page above the tab, marked";
    EXPECT_EQ(ScreenAttribute(3, 1), 0x7F);
    // Texts and values from the label column; the clock's date (the
    // simulated clock starts on Monday 1 January 2024) has the focus.
    const INT32 version = RowOf(row, c.Rows, u"Firmware Version");
    ASSERT_GE(version, 3);
    EXPECT_EQ(ScreenRow(version, kPromptColumn + c.LabelColumn, 4), u"1.00");
    const INT32 date = RowOf(row, c.Rows, u"System Date");
    ASSERT_GT(date, version);
    EXPECT_EQ(ScreenRow(date, kPromptColumn + c.LabelColumn, 19), u"[Monday 01/01/2024]");
    EXPECT_EQ(ScreenAttribute(kPromptColumn, date), 0x7F) << "focused prompt";
    EXPECT_EQ(ScreenAttribute(kPromptColumn, version), 0x78) << "texts are grey";
    EXPECT_EQ(ScreenRow(3, c.HelpLeft, 10), u"Month, day") << "the focused control's help";
    EXPECT_EQ(ScreenRow(c.KeyHelpTop + 4, c.HelpLeft, 16), u"F1: General Help");
    EXPECT_EQ(ScreenRow(c.KeyHelpTop + 8, c.HelpLeft, 9), u"ESC: Exit");
    EXPECT_NE(ScreenRow(c.StatusRow).find(u"Version"), std::u16string::npos);
    EXPECT_EQ(ScreenAttribute(0, c.StatusRow), 0x17);
    FrameObject *controls = gApplication->CurrentPage()->Frame(FrameType::Controls);
    EXPECT_FALSE(controls->ScrollBarShown());
    EXPECT_EQ(controls->FirstVisible(), 0u);
  }
}

TEST_F(BoardPages, FocusWrapsAndLinksOpenPagesThatEscLeavesAgain) {
  ApplicationObject &application = StartApplication(PageOfForm(kRootForm));
  FrameObject *links = application.CurrentPage()->Frame(FrameType::Controls);
  const UINT32 count = links->ControlCount();
  ASSERT_GT(count, 2u);
  EXPECT_EQ(links->FocusedIndex(), 0);
  Press({kUpKey});
  EXPECT_EQ(links->FocusedIndex(), static_cast<INT32>(count - 1)) << "Up on the first wraps to the last";
  Press({kDownKey});
  EXPECT_EQ(links->FocusedIndex(), 0) << "Down on the last wraps to the first";
  Press({kDownKey});
  const UINT16 target = links->Control(1)->Info().DestinationPage;
  Press({kEnterKey});
  EXPECT_EQ(application.CurrentPageIndex(), target);
  EXPECT_EQ(application.HistoryCount(), 1u);
  Press({kEscKey});
  EXPECT_EQ(application.CurrentPageIndex(), PageOfForm(kRootForm));
  EXPECT_EQ(application.HistoryCount(), 0u);
  // The root of the board's pages has no parent and no history: Esc is
  // left to others and nothing moves.
  gApplication->Action().SetKey(KeyRecord{SCAN_ESC, 0, 0, 0, {}});
  EXPECT_EQ(application.CurrentPage()->HandleAction(application.Action()), EFI_UNSUPPORTED);
}

TEST_F(BoardPages, TheRootPageShowsTheExitEntries) {
  ApplicationObject &application = StartApplication(0);
  ASSERT_NE(application.CurrentPage(), nullptr);
  const std::u16string entries[] = {u"Load Fail-Safe Defaults",
                                    u"Load Optimized Defaults",
                                    u"Save & Exit Setup",
                                    u"Exit Without Saving",
                                    u"Save & reset",
                                    u"Reset Without Saving"};
  for (UINTN i = 0; i < 6; ++i) EXPECT_EQ(ScreenRow(3 + i, kPromptColumn, entries[i].size()), entries[i]);
  EXPECT_EQ(ScreenRow(3, 67, 23), u"Load Fail-Safe Defaults") << "the first entry's help";
  Press({kDownKey, kDownKey});
  EXPECT_EQ(ScreenRow(3, 67, 18), u"Save Data to NVRAM");
}

// The clean-up ends the application and frees the loaded forms, but the
// setup data stays: the page base and the tables are the blob's own again,
// as the boot flow's page choice reads them after a setup session.
TEST_F(BoardPages, TheEnginesCleanupTakesTheApplicationAndFormsDownAndKeepsTheSetupData) {
  StartApplication(PageOfForm(kMainForm));
  ASSERT_NE(gApplication, nullptr);
  EXPECT_EQ(gActionObject, &gApplication->Action());
  UINT8 *const section = gSetupDataSection;
  EXPECT_EQ(SetupEngineStartCleanup(EFI_SUCCESS), EFI_SUCCESS);
  EXPECT_EQ(gApplication, nullptr);
  EXPECT_EQ(gActionObject, nullptr);

  EXPECT_EQ(gPageList, nullptr);
  EXPECT_EQ(gSetupDataSection, section);
  EXPECT_EQ(gSetupDataBlob, section + sizeof(EFI_GUID));
  EXPECT_EQ(GetPageCount(), SetupDataPageCount());
  PageInfo *root = nullptr;
  ASSERT_EQ(GetPageInfo(0, &root), EFI_SUCCESS);
  EXPECT_GE(reinterpret_cast<UINT8 *>(root), gSetupDataBlob);
  EXPECT_LT(reinterpret_cast<UINT8 *>(root), section + gSetupDataSectionSize);
  EXPECT_EQ(SetupVariableCount(), kSetupVariableCount);
}

struct HotKeyCall {
  void *Application = nullptr;
  void *Object = nullptr;
  void *Third = reinterpret_cast<void *>(1);
  int Count = 0;
};
HotKeyCall gHotKeyCall;

TEST_F(BoardPages, HotKeysAndHotClickAreasRunTheirHandlers) {
  HotKeyActionRecord &help = HotKeyRow(HotKeyAction::GeneralHelp);
  const HotKeyHandler saved = help.Handler;
  gHotKeyCall = HotKeyCall{};
  help.Handler = [](void *application, void *object, void *third) {
    gHotKeyCall = {application, object, third, gHotKeyCall.Count + 1};
  };
  ApplicationObject &application = StartApplication(PageOfForm(kMainForm));
  Press({{SCAN_F1, 0}});
  help.Handler = saved;
  EXPECT_EQ(gHotKeyCall.Count, 1);
  EXPECT_EQ(gHotKeyCall.Application, &application);
  EXPECT_EQ(gHotKeyCall.Object, application.HotKey(static_cast<UINTN>(HotKeyAction::GeneralHelp)));
  EXPECT_EQ(gHotKeyCall.Third, nullptr);

  // 80x24: a click on the key help's line "F1: General Help" (row 13 + 4)
  // shows the general help; Enter closes it.
  DestroyApplication();
  UseScreen(80, 24);
  StartApplication(PageOfForm(kMainForm));
  console_.ForgetWrites();
  Queue({kEnterKey});
  gApplication->Action().SetClick(ClickData{17, 60, 4, {}});
  Turn();
  EXPECT_EQ(PendingKeys(), 0u) << "the box took the Enter";
  std::u16string written;
  for (const ConsoleWrite &write : console_.Writes()) written += write.Text;
  EXPECT_NE(written.find(u"General Help"), std::u16string::npos);
  EXPECT_EQ(gApplication->ExitRequest, 0);

  // 100x31: a click of kind 1 in the controls area asks to exit without
  // saving; agreeing sets the exit request.
  DestroyApplication();
  UseScreen(100, 31);
  StartApplication(PageOfForm(kRootForm));
  Queue({kEnterKey});
  gApplication->Action().SetClick(ClickData{5, 10, 1, {}});
  Turn();
  EXPECT_EQ(gApplication->ExitRequest, 1);
}

}  // namespace
namespace {

// The screens as they were read and approved, character for character.
TEST_F(BoardPages, DrawsTheMainPageAsItsApprovedScreens) {
  for (const ScreenCase &c : kScreens) {
    const std::string name = "main_" + std::to_string(c.Columns) + "x" + std::to_string(c.Rows) + ".txt";
    SCOPED_TRACE(name);
    DestroyApplication();
    UseScreen(c.Columns, c.Rows);
    StartApplication(PageOfForm(kMainForm));
    const std::vector<UINT8> approved = hii_packages::ReadFile((std::string(FOYER_TEXT_SCREENS) + "/" + name).c_str());
    EXPECT_EQ(ScreenDump(), std::string(approved.begin(), approved.end()));
  }
}

}  // namespace

namespace {

// The board's passwords live in the engine's setup variable, whose typed
// letters are upper-cased. The question is interactive: storing it is the
// board's driver's part, which this machine does not run.
TEST_F(BoardPages, APasswordOfTheEnginesVariableIsTakenUpperCased) {
  constexpr UINT16 kSecurityForm = 10016;
  ApplicationObject &application = StartApplication(PageOfForm(kSecurityForm));
  const auto *password =
      static_cast<const PasswordControl *>(application.CurrentPage()->Frame(FrameType::Controls)->Focused());
  ASSERT_NE(password, nullptr);
  ASSERT_EQ(password->Info().Type(), control_type::kPassword);
  ASSERT_EQ(password->Info().VariableIndex, setup_index::kEngineSetup);
  QueueText(u"abc");
  Queue({kEnterKey});
  QueueText(u"abc");
  Queue({kEnterKey});
  Press({kEnterKey});
  EXPECT_EQ(PendingKeys(), 0u);
  EXPECT_EQ(std::u16string(password->Value()), u"ABC");
}

}  // namespace
