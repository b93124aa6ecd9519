// The message box's buttons by type, and a board item's handler reached
// through the node callback: the box's buttons answer and end its loop.
#include <gtest/gtest.h>

#include "platform/services.h"
#include "resources/engine_strings.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/setup_node.h"

namespace {

class GraphicalMessageBoxTest : public FirmwareTest {
 protected:
  void SetUp() override { RecordImageServices(nullptr, ST()); }
};

TEST_F(GraphicalMessageBoxTest, TypesChooseTheirButtons) {
  struct Case {
    UINT8 code;
    MessageBoxType type;
    EngineString first;
    EngineString second;
  };
  const Case cases[] = {
      {1, MessageBoxType::Ok, EngineString::Ok, EngineString::Cancel},
      {3, MessageBoxType::YesNo, EngineString::Yes, EngineString::No},
      {0, MessageBoxType::OkCancel, EngineString::Ok, EngineString::Cancel},
      {2, MessageBoxType::OkCancel, EngineString::Ok, EngineString::Cancel},
      {0x7F, MessageBoxType::OkCancel, EngineString::Ok, EngineString::Cancel},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(MessageBoxTypeOf(c.code), c.type);
    EXPECT_EQ(MessageBoxButtonText(c.type, 0), static_cast<EFI_STRING_ID>(c.first));
    EXPECT_EQ(MessageBoxButtonText(c.type, 1), static_cast<EFI_STRING_ID>(c.second));
  }
}

int gHandled = 0;
void SecondButton(SetupNodeItem *, void *, UINT32, void *) {
  ++gHandled;
  AnswerMessageBox(kMessageBoxOtherAnswer);
}

TEST_F(GraphicalMessageBoxTest, AButtonsHandlerRunsOnActivationAndEndsTheLoop) {
  CEventLoop *loop = GetEventLoop();
  loop->ModalQuit = false;
  SetupNodeItem button{.Tag = ItemTag::Board, .Kind = 0x10015, .Handler = &SecondButton};
  WidgetEventRecord other{WidgetEvent::FocusGained};
  OnNodeWidgetEvent(&button, &other, nullptr);
  EXPECT_EQ(gHandled, 0);
  WidgetEventRecord activate{WidgetEvent::Activate};
  OnNodeWidgetEvent(&button, &activate, nullptr);
  EXPECT_EQ(gHandled, 1);
  EXPECT_TRUE(loop->ModalQuit);
  // An item without a handler is passed over.
  button.Handler = nullptr;
  OnNodeWidgetEvent(&button, &activate, nullptr);
  EXPECT_EQ(gHandled, 1);
}

}  // namespace
