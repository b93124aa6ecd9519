// The favourites page over a small board formset: the forms that get a
// tab, the settings tree with a link's page below it, and the list that
// the tree's and the favourites' handlers change: an add made twice, a
// removal from the middle, delete-all and the defaults again, and a
// favourite that opens its own page.
#include <gtest/gtest.h>

#include <vector>

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_mode.h"
#include "board/advanced_mode/advanced_state.h"
#include "board/advanced_mode/default_pinlist.h"
#include "board/advanced_mode/form_page_stack.h"
#include "board/advanced_mode/top_menu.h"
#include "board/favourites/pinlist_layout.h"
#include "board/favourites/pinlist_page.h"
#include "board/favourites/pinlist_store.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/timing/deferred_queue.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr EFI_GUID kBoardFormSet = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr UINT16 kSub = 10040;  // under Main, and back

using pinlist_layout::Look;

// The event value a favourite's widget sends for Delete.
constexpr UINT32 kRemove = 0;
constexpr UINT32 kOpen = 3;

class PinlistPageTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    FreePinlist();
    forms::FormSet set = NewFormSet(kBoardFormSet, 16);
    forms::Form &root = set.AddForm(advanced_form::kRoot, strings_.Add(u"Root"));
    for (UINT16 form : {advanced_form::kPinlist, advanced_form::kMain, advanced_form::kAdvanced})
      root.Ref({.Prompt = strings_.Add(u"Tab"), .Id = NextId()}, form);
    set.AddForm(advanced_form::kPinlist, strings_.Add(u"Favourites")).Text(strings_.Add(u"Pinned"));
    forms::Form &main = set.AddForm(advanced_form::kMain, strings_.Add(u"Main"));
    main.CheckBox({.Prompt = strings_.Add(u"One"), .Id = NextId(), .VarStore = 1, .VarOffset = 0});
    main.CheckBox({.Prompt = strings_.Add(u"Two"), .Id = NextId(), .VarStore = 1, .VarOffset = 1});
    main.Ref({.Prompt = strings_.Add(u"More"), .Id = NextId()}, kSub);
    forms::Form &sub = set.AddForm(kSub, strings_.Add(u"Sub"));
    sub.CheckBox({.Prompt = strings_.Add(u"Three"), .Id = NextId(), .VarStore = 1, .VarOffset = 2});
    sub.Ref({.Prompt = strings_.Add(u"Back"), .Id = NextId()}, advanced_form::kMain);
    set.AddForm(advanced_form::kAdvanced, strings_.Add(u"Advanced"))
        .CheckBox({.Prompt = strings_.Add(u"Four"), .Id = NextId(), .VarStore = 1, .VarOffset = 3});
    Store(std::vector<UINT8>(16, 0));
    Load(set);
    OpenAdvancedModeSetup();
    BuildAdvancedModePages();
    ASSERT_NE(gRefreshPageNode, nullptr);
    BuildPinlistPage();
    ASSERT_NE(gPinlistPage, nullptr);
  }
  void TearDown() override {
    ReleasePinlistPage();
    FreeNodeTree(gRefreshPageNode);
    gRefreshPageNode = nullptr;
    FreePinlist();
    FormEngineTest::TearDown();
  }
  UINT16 NextId() { return nextId_++; }

  std::u16string TextOf(const SetupNode *node) {
    PoolPtr<CHAR16> text(PinlistEntryText(*node->Item));
    return text ? std::u16string(text.get()) : std::u16string();
  }
  // The tree of the form, as prompts with their depth below the tree.
  std::vector<std::u16string> Tree(UINT16 formId) {
    OpenPinlistTreeForm(formId);
    std::vector<std::u16string> seen;
    SetupNode *area = FindNodeById(gPinlistPage, static_cast<INT32>(Look::TreeArea));
    SetupNode *tree = nullptr;
    for (SetupNode *node = area->FirstChild; node != nullptr; node = node->Next)
      if (node->Item->FormId == formId) tree = node;
    if (tree == nullptr) return seen;
    ForEachNode(tree, [&](SetupNode *node) {
      if (node == tree) return;
      std::u16string depth;
      for (SetupNode *up = node->Parent; up != tree; up = up->Parent) depth += u'>';
      seen.push_back(depth + TextOf(node));
    });
    return seen;
  }
  SetupNode *TreeItem(UINT16 formId, const char16_t *prompt) {
    OpenPinlistTreeForm(formId);
    SetupNode *found = nullptr;
    ForEachNode(FindNodeById(gPinlistPage, static_cast<INT32>(Look::TreeArea)), [&](SetupNode *node) {
      if (found == nullptr && node->Item->Kind == item_kind::kPinlistEntry &&
          ReadPinlistEntry(*node->Item).Role == PinlistEntryRole::TreeItem && TextOf(node) == prompt)
        found = node;
    });
    EXPECT_NE(found, nullptr) << "no tree item";
    return found;
  }
  void Add(UINT16 formId, const char16_t *prompt) {
    SetupNodeItem *item = TreeItem(formId, prompt)->Item;
    item->Handler(item, nullptr, item->Kind, nullptr);
  }
  std::vector<SetupNode *> FavouriteNodes() {
    std::vector<SetupNode *> nodes;
    SetupNode *list = FindNodeById(gPinlistPage, static_cast<INT32>(Look::Favourites));
    for (SetupNode *node = list->FirstChild; node != nullptr; node = node->Next) nodes.push_back(node);
    return nodes;
  }
  std::vector<std::u16string> Favourites() {
    std::vector<std::u16string> texts;
    for (SetupNode *node : FavouriteNodes()) texts.push_back(TextOf(node));
    return texts;
  }
  std::vector<std::u16string> Tabs() {
    std::vector<std::u16string> texts;
    SetupNode *tabs = FindNodeById(gPinlistPage, static_cast<INT32>(Look::Tabs));
    for (SetupNode *node = tabs->FirstChild; node != nullptr; node = node->Next) texts.push_back(TextOf(node));
    return texts;
  }
  void Send(SetupNode *favourite, UINT32 value) {
    favourite->Item->Handler(favourite->Item, &value, favourite->Item->Kind, nullptr);
  }
  std::vector<UINT8> DeletedAll() { return UtilMachineTest::Stored(u"CheckFavDelAll", kBoardVariableGuid); }

  UINT16 nextId_ = 0x2000;
};

TEST_F(PinlistPageTest, TabsAndTreesShowTheFormsAndALinksPageOnceBelowIt) {
  // Neither the root nor the favourites form gets a tab.
  EXPECT_EQ(Tabs(), (std::vector<std::u16string>{u"Main", u"Advanced"}));
  // The link back to Main from Sub is listed but not opened again.
  EXPECT_EQ(Tree(advanced_form::kMain), (std::vector<std::u16string>{u"One", u"Two", u"More", u">Three", u">Back"}));
  EXPECT_EQ(Tree(advanced_form::kAdvanced), (std::vector<std::u16string>{u"Four"}));
  // A tab shows its form's tree.
  SetupNode *tabs = FindNodeById(gPinlistPage, static_cast<INT32>(Look::Tabs));
  SetupNodeItem *advanced = tabs->FirstChild->Next->Item;
  advanced->Handler(advanced, nullptr, advanced->Kind, nullptr);
  EXPECT_EQ(Tree(advanced_form::kAdvanced).size(), 1u);
}

TEST_F(PinlistPageTest, TheTreeAddsEachSettingOnceAndDeleteRemovesOneKeepingTheOrder) {
  Add(advanced_form::kMain, u"One");
  Add(advanced_form::kMain, u"Three");
  Add(advanced_form::kMain, u"One");
  Add(advanced_form::kAdvanced, u"Four");
  EXPECT_EQ(Favourites(), (std::vector<std::u16string>{u"One", u"Three", u"Four"}));
  EXPECT_EQ(gPinlistCount, 3u);
  EXPECT_EQ(DeletedAll(), std::vector<UINT8>{0});
  // A favourite from the sub page names that page's form.
  EXPECT_EQ(gPinlistRecords[1].FormId, kSub);

  Send(FavouriteNodes()[1], kRemove);
  // The row goes at the end of the turn, after the click that chose it.
  GetDeferredQueue()->Run();
  EXPECT_EQ(Favourites(), (std::vector<std::u16string>{u"One", u"Four"}));
  ASSERT_EQ(gPinlistCount, 2u);
  EXPECT_EQ(gPinlistRecords[0].FormId, advanced_form::kMain);
  EXPECT_EQ(gPinlistRecords[1].FormId, advanced_form::kAdvanced);
}

TEST_F(PinlistPageTest, DeleteAllEmptiesPageAndListAndTheDefaultsReturn) {
  Add(advanced_form::kMain, u"Two");
  Add(advanced_form::kAdvanced, u"Four");
  DeleteAllPinlistItems(nullptr, nullptr, 0, nullptr);
  EXPECT_TRUE(Favourites().empty());
  EXPECT_EQ(gPinlistCount, 0u);
  EXPECT_EQ(DeletedAll(), std::vector<UINT8>{1});
  // A new run reads no stored list (none was saved) and keeps it empty.
  EXPECT_TRUE(PinlistDeletedAllByUser());

  // The board's defaults name controls this formset lacks: none return,
  // but the choice to delete everything is withdrawn.
  RecoverDefaultPinlistItems(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(Favourites().size(), gPinlistCount);
  EXPECT_EQ(DeletedAll(), std::vector<UINT8>{0});
}

TEST_F(PinlistPageTest, AFavouriteOpensThePageOfItsSetting) {
  Add(advanced_form::kMain, u"Three");
  Send(FavouriteNodes()[0], kOpen);
  EXPECT_EQ(gCurrentFormId, kSub);
  // Opening is no removal.
  EXPECT_EQ(gPinlistCount, 1u);
}

TEST_F(PinlistPageTest, TheFavouritesTabLeadsBackToItselfFromTheFirstPageOpened) {
  SetupNodeItem *favourites = FindTopMenuEntry(advanced_form::kPinlist)->Item;
  auto choose = [](SetupNodeItem *tab) { tab->Handler(tab, nullptr, tab->Kind, nullptr); };
  choose(favourites);
  EXPECT_EQ(gCurrentFormId, advanced_form::kPinlist);
  EXPECT_TRUE(gFavouritesNavigation);
  OpenAdvancedFormPage(static_cast<UINT16>(PageOfForm(kSub)));
  EXPECT_EQ(gFavouritesDepth, 1);
  EXPECT_TRUE(GoBackFromFormPage());
  EXPECT_EQ(gCurrentFormId, advanced_form::kPinlist);
  // Whatever page a favourite led to last, the tab opens the favourites.
  OpenAdvancedFormPage(static_cast<UINT16>(PageOfForm(kSub)));
  choose(FindTopMenuEntry(advanced_form::kMain)->Item);
  EXPECT_FALSE(gFavouritesNavigation);
  choose(favourites);
  EXPECT_EQ(gCurrentFormId, advanced_form::kPinlist);
}

TEST_F(PinlistPageTest, TheStoredListIsShownAfterASaveAndARestart) {
  Add(advanced_form::kMain, u"Two");
  Add(advanced_form::kAdvanced, u"Four");
  ASSERT_EQ(SavePinlist(), EFI_SUCCESS);
  FreePinlist();
  BuildPinlistPage();
  EXPECT_EQ(Favourites(), (std::vector<std::u16string>{u"Two", u"Four"}));
}

}  // namespace

// The expand-all button offers what it does next: the expand pictures
// (522-524) and "expand all" while the trees are collapsed, the collapse
// pictures (525-527) and "collapse all" once they are expanded, and back.
TEST_F(PinlistPageTest, TheExpandToggleShowsThePicturesAndTextOfItsNextStep) {
  CView root(nullptr);
  CView *layer = new CView(&root);
  CRootController *controller = GetRootController();
  controller->AddRef();  // the page layer's reference
  layer->SetController(controller);
  controller->RootView = nullptr;
  CreateNodeWidgets(gPinlistPage);
  InitNodeWidgets(gPinlistPage, NodeInitStep::Bind);
  SetupNode *toggle = FindNodeById(gPinlistPage, static_cast<INT32>(Look::Toggle));
  SetupNode *label = FindNodeById(gPinlistPage, static_cast<INT32>(Look::ToggleLabel));
  ASSERT_NE(toggle->Widget, nullptr);
  struct Seen {
    UINT16 Normal, Hover, Focus, HoverFocus, Text;
    bool operator==(const Seen &) const = default;
  };
  auto seen = [&] {
    const ControlImage *images = toggle->Widget->images;
    UINT16 text = 0;
    CopyMem(&text, label->Item->BoardData, sizeof(text));
    return Seen{images[0].ImageId, images[3].ImageId, images[1].ImageId, images[4].ImageId, text};
  };
  const Seen collapsed{522, 523, 524, 524, 186};
  const Seen expanded{525, 526, 527, 527, 188};
  EXPECT_EQ(seen(), collapsed);
  OpenPinlistTreeForm(advanced_form::kMain);
  for (const Seen &next : {expanded, collapsed, expanded}) {
    toggle->Item->Handler(toggle->Item, nullptr, toggle->Item->Kind, nullptr);
    EXPECT_EQ(seen(), next);
  }
  EXPECT_TRUE(gTreesExpanded);
  ReleaseNodeWidgets(gPinlistPage);
  controller->SetView(nullptr);
}
