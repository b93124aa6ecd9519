// Entering the setup pages on a machine with one driver's formset and a
// board whose pages the test stands in for: the first entry's work runs
// once per run, every entry opens the frame on the start form (or without
// it, when the board has none), POST's requests are taken once, a load
// error shows nothing, and leaving puts back a language left unsaved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/cached_values.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/formsets/formset_loader.h"
#include "platform/memory.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/setup_main/entry_snapshot.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr EFI_GUID kBoardFlagsGuid = {0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
constexpr EFI_GUID kSecureEraseGuid = {0x97FF3BFE, 0x6AB4, 0x47A6, {0xB6, 0x64, 0xE1, 0x59, 0x6C, 0x18, 0x1E, 0x78}};
constexpr EFI_GUID kSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr UINT16 kStartForm = 10003;

std::vector<std::string> gLog;
SetupNodeItem gFrameItem{.Tag = ItemTag::Board, .Kind = item_kind::kBoardNothing};
SetupNodeItem gFormItem{.Tag = ItemTag::Engine, .Kind = item_kind::kFormPageNode};
SetupNodeItem gEraseItem{.Tag = ItemTag::Board, .Kind = item_kind::kBoardNothing};
SetupNode gFrame;
SetupNode gForm;
SetupNode gErase;
bool gHasStartForm = true;
UINT32 gStartPage = 0;

class SetupPagesEntryTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    gLog.clear();
    gHasStartForm = true;
    gFrame = SetupNode{.Item = &gFrameItem, .TypeCode = WidgetType::PageContainer};
    gForm = SetupNode{.Item = &gFormItem, .TypeCode = WidgetType::PageContainer};
    gErase = SetupNode{.Item = &gEraseItem, .TypeCode = WidgetType::PageContainer};
    gFrameItem.PageTag = gFormItem.PageTag = gEraseItem.PageTag = 0;
    AppendChildNode(&gFrame, &gForm);
    gSecureErasePageNode = &gErase;
    CRootController *controller = GetRootController();
    controller->AddRef();  // the page layer's reference
    pageLayer_->SetController(controller);
    controller->RootView = nullptr;

    gBoardPages = BoardPages{};
    gBoardPages.InitFanData = [] { gLog.push_back("fans"); };
    // The board binds its form pages to the page records just loaded.
    gBoardPages.BuildAdvancedModePages = [] {
      gLog.push_back("advanced");
      gRefreshPageNode = &gFrame;
      PageInfo *info = nullptr;
      gFormItem.Data = GetPageInfo(gStartPage, &info) == EFI_SUCCESS ? info : nullptr;
    };
    gBoardPages.AddDefaultPinlistItems = [] { gLog.push_back("default favourites"); };
    gBoardPages.BuildPinlistPage = [] { gLog.push_back("favourites"); };
    gBoardPages.FindFormPageByFormId = [](UINT16 form) -> SetupNode * {
      gLog.push_back("find " + std::to_string(form));
      return gHasStartForm ? &gForm : nullptr;
    };
    gBoardPages.HideAllFormPages = [] { gLog.push_back("hide"); };
    gBoardPages.FocusTopMenuEntry = [](UINT16 form) { gLog.push_back("tab " + std::to_string(form)); };
    gBoardPages.RefreshLumoModePage = [](void *) -> UINTN {
      gLog.push_back("easy");
      return 0;
    };
    gBoardPages.TuningWizardButtonHandler = [](SetupNodeItem *item, UINT16 *event) {
      gLog.push_back(item == nullptr && event == nullptr ? "wizard" : "wizard with item");
    };
  }
  void TearDown() override {
    for (SetupNode *node : {&gFrame, &gErase, gMainNode}) {
      if (node == nullptr) continue;
      ReleaseNodeWidgets(node);
      FreePropertyList(&node->Properties);
    }
    ResetShownPages();
    GetRootController()->SetView(nullptr);
    FreeEntryValueSnapshot();
    gBoardPages = BoardPages{};
    gRefreshPageNode = gAdvancedFormPageNode = gCurrentFormPageNode = nullptr;
    gSecureErasePageNode = nullptr;
    FormEngineTest::TearDown();
  }

  // One page of one checkbox in the driver's store.
  void LoadDriver() {
    forms::FormSet formSet = NewFormSet();
    forms::Form &form = formSet.AddForm(1, strings_.Add(u"Main"));
    form.CheckBox({.Prompt = strings_.Add(u"Flag"), .Id = 0x700, .VarStore = 1, .VarOffset = 0});
    Store({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Load(formSet);
    gStartPage = PageOfForm(1);
  }
  std::vector<std::string> Log() { return std::exchange(gLog, {}); }

  CView root_{nullptr};
  CView *pageLayer_ = new CView(&root_);
};

TEST_F(SetupPagesEntryTest, TheFirstEntryPreparesOnceAndEveryEntryOpensTheStartForm) {
  LoadDriver();
  gSetupPagesPrepared = 0;
  ASSERT_EQ(EnterGraphicalSetup(), EFI_SUCCESS);
  EXPECT_FALSE(gSetupPagesFailed);
  EXPECT_EQ(gSetupPagesPrepared, 1);
  // The engine publishes its setup interface once the pages are loaded;
  // with it the board fills its hardware caches first.
  ASSERT_NE(gSetupInterface, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"fans", "advanced", "default favourites", "favourites", "find 10003",
                                             "hide", "tab 10003"}));
  EXPECT_EQ(gCurrentFormPageNode, &gFrame);
  EXPECT_EQ(gLastShownPageNode, &gFrame);
  EXPECT_EQ(gAdvancedFormPageNode, &gForm);
  EXPECT_EQ(gCurrentPageId, gStartPage);
  EXPECT_EQ(gCurrentFormId, kStartForm);
  EXPECT_EQ(gEntryFocusItem, gFocusItem);
  // The values at entry are what changes are measured against.
  const VariableCacheEntry *entry = EntryValueOf(Control(0x700)->VariableIndex);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Buffer[0], 1);

  Machine().GetStore()->Set(u"CheckFavDelAll", kBoardFlagsGuid, 7, {1});
  ASSERT_EQ(EnterGraphicalSetup(), EFI_SUCCESS);
  EXPECT_EQ(Log(), (std::vector<std::string>{"find 10003", "hide", "tab 10003"})) << "prepared already";
}

TEST_F(SetupPagesEntryTest, AMissingStartFormLeavesTheFrameShown) {
  LoadDriver();
  gHasStartForm = false;
  gCurrentPageId = 77;
  gCurrentFormId = 0;
  gSetupPagesPrepared = 0;
  ASSERT_EQ(EnterGraphicalSetup(), EFI_SUCCESS);
  EXPECT_EQ(gLastShownPageNode, &gFrame);
  EXPECT_EQ(gAdvancedFormPageNode, nullptr);
  EXPECT_EQ(gCurrentPageId, 77) << "no page to take it from";
  EXPECT_EQ(gCurrentFormId, 0);
}

TEST_F(SetupPagesEntryTest, TheEasyModeByteOfASetupVariableTooShortReadsAsZero) {
  LoadDriver();
  struct Case {
    size_t size;
    UINT8 value;
    bool easy;
  };
  const Case cases[] = {{0, 0, false}, {606, 1, false}, {607, 0, false}, {607, 1, true}, {1024, 1, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<UINT8> setup(c.size, c.value);
    Machine().GetStore()->Set(u"Setup", kSetupGuid, c.size == 0 ? 0 : 7, setup);
    gSetupPagesPrepared = 1;
    gRefreshPageNode = &gFrame;
    Log();
    ASSERT_EQ(EnterGraphicalSetup(), EFI_SUCCESS);
    const std::vector<std::string> log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "easy"), c.easy ? 1 : 0);
  }
}

TEST_F(SetupPagesEntryTest, PostRequestsAreTakenOnce) {
  LoadDriver();
  Machine().GetStore()->Set(u"WizardRaidFlag", kBoardFlagsGuid, 3, {1});
  Machine().GetStore()->Set(u"SecureErase", kSecureEraseGuid, 7, {1});
  gWizardKind = 2;
  gSetupPagesPrepared = 1;
  gRefreshPageNode = &gFrame;
  ASSERT_EQ(EnterGraphicalSetup(), EFI_SUCCESS);
  const std::vector<std::string> log = Log();
  EXPECT_EQ(log.back(), "wizard");
  EXPECT_EQ(gWizardKind, 0);
  EXPECT_EQ(gLastShownPageNode, &gErase);
  const sim::StoredVariable *wizard = Machine().GetStore()->Find(u"WizardRaidFlag", kBoardFlagsGuid);
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(wizard->Attributes, 3u) << "written back with its own attributes";
  EXPECT_EQ(wizard->Data, std::vector<UINT8>{0});
  EXPECT_EQ(UtilMachineTest::Stored(u"SecureErase", kSecureEraseGuid), std::vector<UINT8>{0});

  ASSERT_EQ(EnterGraphicalSetup(), EFI_SUCCESS);
  const std::vector<std::string> again = Log();
  EXPECT_EQ(std::count(again.begin(), again.end(), "wizard"), 0);
  EXPECT_EQ(gLastShownPageNode, &gFrame);
}

TEST_F(SetupPagesEntryTest, ALoadErrorShowsNoPageAndPreparesNothing) {
  LoadDriver();
  gSetupPagesPrepared = 0;
  EFI_HII_DATABASE_PROTOCOL *database = std::exchange(gHiiDatabase, nullptr);  // the formsets cannot be read
  EXPECT_TRUE(EFI_ERROR(EnterGraphicalSetup()));
  EXPECT_TRUE(gSetupPagesFailed);
  EXPECT_EQ(gSetupPagesPrepared, 0);
  EXPECT_TRUE(Log().empty()) << "no board page is built";
  EXPECT_EQ(gLastShownPageNode, gMainNode);
  // A board that builds no frame leaves nothing to show either.
  gHiiDatabase = database;
  gBoardPages.BuildAdvancedModePages = nullptr;
  EXPECT_EQ(EnterGraphicalSetup(), EFI_NOT_FOUND);
  EXPECT_TRUE(gSetupPagesFailed);
}

TEST_F(SetupPagesEntryTest, LeavingPutsBackALanguageChangedWithoutSaving) {
  LoadDriver();
  gSetupPagesPrepared = 0;
  ASSERT_EQ(EnterGraphicalSetup(), EFI_SUCCESS);
  VariableCacheEntry *language = gVariableCache.Entry(setup_index::kPlatformLanguage);
  ASSERT_NE(language, nullptr);
  const char kept[] = "en-US";
  const char chosen[] = "fr-FR";
  CopyMem(gSavedPlatformLang, kept, sizeof(kept));
  FreePoolAndNull(language->Buffer);
  language->Buffer = static_cast<UINT8 *>(AllocateCopyPool(sizeof(chosen), chosen));
  language->Size = sizeof(chosen);
  ExitGraphicalSetupCleanup();
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(language->Buffer)), "en-US");
}

}  // namespace
