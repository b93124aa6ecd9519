// The information pop-up that a link's callback shows its list in: filled
// with the link while the callback runs, so that a list given without help
// shows the link's; built again for the list with the last pop-up's widgets
// released; and free of the link once the callback has returned.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/forms/text/post_box_records.h"
#include "resources/engine_strings.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/dialogs/info_popup.h"
#include "ui/runtime/dialogs/option_list_popup.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_items.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/timing/deferred_call.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT16 kLoad = 0x600;

// Runs a look at the pop-up from inside its loop, then ends the loop.
class InsideLoop : public CDeferredCall {
 public:
  std::function<void()> Look;
  void Run() override {
    if (Look) Look();
    GetEventLoop()->ModalQuit = true;
  }
};

UINT16 gOpened = 0;

class InfoPopupTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    gScreenWidth = 1024;
    gScreenHeight = 768;
    CRootController *controller = GetRootController();
    controller->AddRef();  // the page layer's reference
    pageLayer_->SetController(controller);
    controller->RootView = nullptr;
    gOpened = 0;
    gOpenEnginePage = [](UINT16 page) { gOpened = page; };

    forms::FormSet formSet = NewFormSet(kListGuid, 16);
    forms::Form &main = formSet.AddForm(1, strings_.Add(u"Main"));
    main.Ref({.Prompt = strings_.Add(u"Load From File"),
              .Help = strings_.Add(u"Pick the file to load"),
              .Id = kLoad,
              .Flags = forms::question_flags::kCallback},
             2);
    formSet.AddForm(2, strings_.Add(u"Files"));
    Store(std::vector<UINT8>(16, 0));
    Load(formSet);
  }
  void TearDown() override {
    FreeInfoPopup();
    ResetShownPages();
    GetRootController()->SetView(nullptr);
    gOpenEnginePage = &OpenFormPageById;
    FormEngineTest::TearDown();
  }

  // Shows another driver's menu of two rows without help; what its help
  // line said while it was up.
  std::u16string MenuHelp() {
    std::u16string help = u"<not shown>";
    auto *inside = new InsideLoop();
    inside->Look = [&] {
      ForEachNode(gInfoPopupNode, [&](SetupNode *node) {
        if (node->SubId != 27) return;
        DisplayBlock text = GetItemDisplayData(node->Item);
        help = text.Data != nullptr ? std::u16string(reinterpret_cast<const char16_t *>(text.Data)) : u"";
        FreePool(text.Data);
      });
    };
    inside->Post();
    PostMenuItem items[2] = {};
    items[0].Text = static_cast<UINT16>(EngineString::Yes);
    items[1].Text = static_cast<UINT16>(EngineString::No);
    UINT16 selection = 0;
    EXPECT_EQ(ShowOptionListPopup(nullptr, 0xFFFF, 0xFFFF, items, 2, &selection), EFI_UNSUPPORTED);
    inside->Release();
    return help;
  }

  CView root_{nullptr};
  CView *pageLayer_ = new CView(&root_);
};

TEST_F(InfoPopupTest, ALinksCallbackShowsItsListUnderTheLinksHelp) {
  ControlInfo *control = Control(kLoad);
  ASSERT_NE(control, nullptr);
  SetupNodeItem link;
  link.Tag = ItemTag::Engine;
  link.Kind = item_kind::kPrompt;
  link.Data = control;

  std::u16string during;
  SetupNodeItem question;
  respond_ = [&](const CallbackCall &call, EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) {
    if (call.Action == EFI_BROWSER_ACTION_CHANGING && InfoPopupQuestion() != nullptr) {
      question = *InfoPopupQuestion();
      during = MenuHelp();
    }
    return EFI_SUCCESS;
  };
  WidgetEventRecord activate{WidgetEvent::Activate};
  OnNodeWidgetEvent(&link, &activate, nullptr);

  EXPECT_EQ(question.Data, control) << "filled before the callback";
  EXPECT_EQ(question.Kind, item_kind::kValue);
  EXPECT_EQ(during, u"Pick the file to load");
  EXPECT_EQ(gOpened, 2) << "the link's page opens after the callback";
  EXPECT_EQ(InfoPopupQuestion(), nullptr);
  // Another driver's menu shown on its own is nobody's.
  EXPECT_EQ(MenuHelp(), u"");
}

}  // namespace
