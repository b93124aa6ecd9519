// Back on the advanced mode's frame: from a page below a top page to its
// parent, from a top page to the leave-setup question (menu action 2),
// and nothing without a current form page.
#include <gtest/gtest.h>

#include <vector>

#include "engine/forms/formsets/dynamic_formsets.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup_main/top_menu_handlers.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

// Page indexes handed to the OpenAdvancedFormPage hook, in call order. It outlives a test, so
// SetUp clears it.
std::vector<UINT16> gOpened;

// Links form 1 to form 2 and form 2 to form 3, then gives only forms 2 and 3 a page node.
// pages_[0] is therefore the tab and pages_[1] the page below it.
class TopMenuHandlersTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    forms::FormSet formSet = NewFormSet();
    forms::Form &top = formSet.AddForm(1, strings_.Add(u"Top"));
    top.Ref({.Prompt = strings_.Add(u"Below"), .Id = 0x600}, 2);
    forms::Form &tab = formSet.AddForm(2, strings_.Add(u"Tab"));
    tab.Ref({.Prompt = strings_.Add(u"Deeper"), .Id = 0x601}, 3);
    forms::Form &below = formSet.AddForm(3, strings_.Add(u"Below"));
    below.CheckBox({.Prompt = strings_.Add(u"Flag"), .Id = 0x602, .VarStore = 1, .VarOffset = 0});
    Store(std::vector<UINT8>(16, 0));
    Load(formSet);
    for (UINT16 form : {UINT16{2}, UINT16{3}}) {
      PageInfo *page = nullptr;
      ASSERT_EQ(GetPageInfo(PageOfForm(form), &page), EFI_SUCCESS);
      pages_.push_back(page);
    }
    for (size_t i = 0; i < 2; ++i) {
      items_[i] = SetupNodeItem{.Tag = ItemTag::Engine, .Kind = item_kind::kFormPageNode, .Data = pages_[i]};
      nodes_[i] = SetupNode{.Item = &items_[i]};
    }
    nodes_[0].Next = &nodes_[1];
    gFormPageNodes = &nodes_[0];
    gOpened.clear();
    gBoardPages = BoardPages{};
    // The stub notes the page and returns no control, so a back step can be seen in gOpened while
    // the handler still answers EFI_UNSUPPORTED.
    gBoardPages.OpenAdvancedFormPage = [](UINT16 page) -> CControl * {
      gOpened.push_back(page);
      return nullptr;
    };
    CRootController *controller = GetRootController();
    // The controller is shared through GetRootController, so a reference is added for the view
    // about to hold it.
    controller->AddRef();
    pageLayer_->SetController(controller);
    controller->RootView = nullptr;
  }
  void TearDown() override {
    FreeMessagePopup();
    ResetShownPages();
    GetRootController()->SetView(nullptr);
    // The list points into nodes_, a member of this fixture, and must not outlive it.
    gFormPageNodes = nullptr;
    gBoardPages = BoardPages{};
    FormEngineTest::TearDown();
  }

  std::vector<PageInfo *> pages_;
  SetupNodeItem items_[2];
  SetupNode nodes_[2];
  CView root_{nullptr};
  // Takes the address of root_, which therefore has to be declared before it.
  CView *pageLayer_ = new CView(&root_);
};

TEST_F(TopMenuHandlersTest, BackGoesToTheParentPageAndFromATopPageAsksToLeave) {
  // The formset's first page holds the tabs; the tab's link leads below.
  ASSERT_EQ(pages_[1]->ParentPage, pages_[0]->PageIndex);
  // A parent index of 0 or 1 is what this test takes as the mark of a top page.
  ASSERT_LE(pages_[0]->ParentPage, 1);
  gCurrentPageId = pages_[1]->PageIndex;
  EXPECT_EQ(TopMenuBackHandler(nullptr), EFI_UNSUPPORTED);
  EXPECT_EQ(gOpened, std::vector<UINT16>{pages_[0]->PageIndex});
  EXPECT_TRUE(gMessagePopupNode == nullptr || gLastShownPageNode != gMessagePopupNode) << "no question yet";

  // The tab has no form page above it, so the same call now shows the question instead of opening
  // a page.
  gCurrentPageId = pages_[0]->PageIndex;
  EXPECT_EQ(TopMenuBackHandler(nullptr), EFI_SUCCESS);
  EXPECT_EQ(gLastShownPageNode, gMessagePopupNode);
  EXPECT_EQ(MessagePopupShown().ActionCode, kExitConfirmAction);
  EXPECT_EQ(kExitConfirmAction, 2u) << "leave setup, as the menu action";

  // This index belongs to neither node in the list, so there is no page to go back from.
  gCurrentPageId = 0xEEEE;
  EXPECT_EQ(TopMenuBackHandler(nullptr), EFI_UNSUPPORTED) << "no such form page";
}

}  // namespace
