// Dialogs shown one after another on the simulated machine: each showing
// builds its pop-up again, with the widgets of the last one released, so
// the page layer holds only the pop-up that runs and nothing is left once
// it has closed; a box's buttons reach the board's handlers with the code
// the pop-up was filled with.
#include <gtest/gtest.h>

#include <functional>

#include "engine/forms/text/message_box_control.h"
#include "platform/services.h"
#include "resources/engine_strings.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/dialogs/edit_box.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/dialogs/option_list_popup.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/timing/deferred_call.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

// Runs a look at the dialog from inside its loop, then ends the loop.
class InsideLoop : public CDeferredCall {
 public:
  std::function<void()> Look;
  void Run() override {
    if (Look) Look();
    GetEventLoop()->ModalQuit = true;
  }
};

int ChildCount(CView *view) {
  int count = 0;
  for (CView *child = view->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) ++count;
  return count;
}

class DialogRebuildTest : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(nullptr, ST());
    CRootController *controller = GetRootController();
    controller->AddRef();  // the page layer's reference
    pageLayer_->SetController(controller);
    controller->RootView = nullptr;
  }
  void TearDown() override {
    FreeMessagePopup();
    ResetShownPages();
    GetRootController()->SetView(nullptr);
    gBoardPages = BoardPages{};
    FirmwareTest::TearDown();
  }
  // Every node of the tree has its widget, inside the page layer.
  void ExpectBuiltInLayer(SetupNode *root) {
    ForEachNode(root, [&](SetupNode *node) {
      ASSERT_NE(node->Widget, nullptr) << node->NodeId;
      CView *view = node->Widget->GetView();
      while (view != nullptr && view->GetParent() != pageLayer_) view = view->GetParent();
      EXPECT_NE(view, nullptr) << node->NodeId;
    });
  }

  CView root_{nullptr};
  CView *pageLayer_ = new CView(&root_);
};

TEST_F(DialogRebuildTest, MessageBoxesOneAfterAnotherLeaveOnlyTheRunningOne) {
  const MessageBoxType types[] = {MessageBoxType::Ok, MessageBoxType::OkCancel, MessageBoxType::YesNo};
  int looks = 0;
  for (MessageBoxType type : types) {
    auto *inside = new InsideLoop();
    inside->Look = [&] {
      ++looks;
      EXPECT_EQ(ChildCount(pageLayer_), 1) << "the last box's widgets are gone";
      ExpectBuiltInLayer(gMessagePopupNode);
      const bool single = type == MessageBoxType::Ok;
      EXPECT_EQ(MessagePopupButtonItem(1) == nullptr, single);
      EXPECT_EQ(MessagePopupShown().ActionCode, kMessageBoxAnswerAction);
    };
    inside->Post();
    EXPECT_EQ(ShowMessageBox(static_cast<EFI_STRING_ID>(EngineString::ErrorTitle),
                             static_cast<EFI_STRING_ID>(EngineString::InvalidPassword), type),
              kMessageBoxOtherAnswer)
        << "ended without a button";
    inside->Release();
    EXPECT_EQ(ChildCount(pageLayer_), 0) << "nothing stays after the box";
  }
  EXPECT_EQ(looks, 3);
}

TEST_F(DialogRebuildTest, EditBoxesOneAfterAnotherLeaveOnlyTheRunningOne) {
  CHAR16 buffer[8] = {};
  for (int round = 0; round < 2; ++round) {
    auto *inside = new InsideLoop();
    inside->Look = [&] {
      EXPECT_EQ(ChildCount(pageLayer_), 1);
      ExpectBuiltInLayer(EditBoxNode());
    };
    inside->Post();
    ShowEditBox(nullptr, 0, 0, buffer, 8);
    inside->Release();
    EXPECT_EQ(ChildCount(pageLayer_), 0);
  }
}

TEST_F(DialogRebuildTest, OptionListsOneAfterAnotherLeaveOnlyTheRunningOne) {
  PostMenuItem items[3] = {};
  items[0].Text = static_cast<UINT16>(EngineString::Yes);
  items[0].Kind = static_cast<UINT8>(PostMenuItemKind::Hidden);
  items[1].Text = static_cast<UINT16>(EngineString::No);
  items[2].Text = static_cast<UINT16>(EngineString::Ok);
  struct Round {
    std::function<void()> press;
    EFI_STATUS status;
    UINT16 selection;
  };
  WidgetEventRecord activate{WidgetEvent::Activate};
  SetupNodeItem *list = nullptr;
  SetupNodeItem *ok = nullptr;
  const Round rounds[] = {
      {[&] { OnNodeWidgetEvent(ok, &activate, nullptr); }, EFI_UNSUPPORTED, 9},
      {[&] {
         UINT32 row = 1;  // the second row shown: the caller's third item
         OnNodeWidgetEvent(list, &activate, &row);
       },
       EFI_SUCCESS, 2},
  };
  for (const Round &round : rounds) {
    auto *inside = new InsideLoop();
    inside->Look = [&] {
      EXPECT_EQ(ChildCount(pageLayer_), 1);
      SetupNode *root = OptionListPopupNode();
      ExpectBuiltInLayer(root);
      ForEachNode(root, [&](SetupNode *node) {
        if (node->SubId == 21) list = node->Item;
        if (node->SubId == 22) ok = node->Item;
      });
      ASSERT_NE(list, nullptr);
      ASSERT_NE(ok, nullptr);
      round.press();
    };
    inside->Post();
    UINT16 selection = 9;
    EXPECT_EQ(ShowOptionListPopup(nullptr, 0xFFFF, 0xFFFF, items, 3, &selection), round.status);
    inside->Release();
    EXPECT_EQ(selection, round.selection);
    EXPECT_EQ(ChildCount(pageLayer_), 0);
  }
}

UINT32 gFirst = 0;
UINT32 gSecond = 0;

TEST_F(DialogRebuildTest, AConfirmationsButtonsReachTheBoardWithItsCode) {
  gBoardPages.MessagePopupFirstButton = [](UINT32 code) { gFirst = code; };
  gBoardPages.MessagePopupSecondButton = [](UINT32 code) { gSecond = code; };
  MessageBoxRecord record{};
  record.Title = static_cast<UINT16>(EngineString::ExitWithoutSaving);
  record.Message = static_cast<UINT16>(EngineString::QuitWithoutSavingQuestion);
  ShowConfirmation(record, 2);
  EXPECT_EQ(gLastShownPageNode, gMessagePopupNode);
  ShowConfirmation(record, 16);
  EXPECT_EQ(ChildCount(pageLayer_), 1) << "filled again, not stacked";
  WidgetEventRecord activate{WidgetEvent::Activate};
  OnNodeWidgetEvent(MessagePopupButtonItem(0), &activate, nullptr);
  OnNodeWidgetEvent(MessagePopupButtonItem(1), &activate, nullptr);
  EXPECT_EQ(gFirst, 16u);
  EXPECT_EQ(gSecond, 16u);
}

}  // namespace
