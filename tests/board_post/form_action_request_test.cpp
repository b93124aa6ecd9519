// A formset callback's browser action request while the graphical setup
// runs: reset, submit and exit ask through the board's confirmation
// pop-up, the form requests act without asking, and every request empties
// the list of pages the action visited.
#include "board/post_hooks/form_action_request.h"

#include "board/actions/confirmations.h"
#include "engine/core/board_hooks.h"
#include "engine/core/graphical_setup.h"
#include "engine/forms/callbacks/browser_actions.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/pages/page_tree.h"
#include "resources/engine_strings.h"
#include "tests/engine_util/util_machine_test.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/setup/node_pages.h"

namespace {

class FormActionRequest : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    RegisterFormActionRequests();
    // The tests cover requests made while the graphical setup runs. TearDown clears the flag
    // again, so it does not reach later tests.
    gInGraphicalSetup = 1;
  }
  void TearDown() override {
    gInGraphicalSetup = 0;
    // The pop-up goes while the machine beneath it still exists. The discard test also relies on
    // this, since it expects gMessagePopupNode to be null.
    FreeMessagePopup();
    UtilMachineTest::TearDown();
  }
};

TEST_F(FormActionRequest, ResetSubmitAndExitAskThroughTheConfirmationPopUp) {
  struct Case {
    EFI_BROWSER_ACTION_REQUEST Request;
    EngineString Title;
    EngineString Text;
    UINT32 Action;
  };
  const Case cases[] = {
      {EFI_BROWSER_ACTION_REQUEST_RESET, EngineString::ResetWithoutSaving, EngineString::ResetWithoutSavingQuestion,
       ActionCode(BoardAction::ResetWithoutSaving)},
      {EFI_BROWSER_ACTION_REQUEST_SUBMIT, EngineString::SaveAndExitSetup, EngineString::SaveAndExitQuestion,
       ActionCode(BoardAction::SaveAndExit)},
      {EFI_BROWSER_ACTION_REQUEST_EXIT, EngineString::ExitWithoutSaving, EngineString::QuitWithoutSavingQuestion,
       ActionCode(BoardAction::ExitWithoutSaving)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Request);
    // Cleared in each round, so a node found afterwards was shown by this request and not by the
    // one before.
    gLastShownPageNode = nullptr;
    // The page number is arbitrary; one page has to be marked, or the check that the list was
    // emptied would pass with nothing done.
    MarkPageVisited(3);
    EXPECT_EQ(HandleFormActionRequest(c.Request), EFI_SUCCESS);
    const MessagePopupContent &shown = MessagePopupShown();
    EXPECT_EQ(shown.Title, static_cast<EFI_STRING_ID>(c.Title));
    EXPECT_EQ(shown.Text, static_cast<EFI_STRING_ID>(c.Text));
    EXPECT_EQ(shown.ActionCode, c.Action);
    EXPECT_NE(gLastShownPageNode, nullptr);
    // Two null pointers would also compare equal, which is why the check for a shown node comes
    // first.
    EXPECT_EQ(gLastShownPageNode, gMessagePopupNode) << "shown as the page";
    EXPECT_FALSE(IsPageVisited(3));
  }
}

// Both halves start from a cleared flag and a marked page, so the list is seen to be emptied by
// each request on its own, while the flag is raised by the discard alone.
TEST_F(FormActionRequest, DiscardsAskNothingAndUnknownRequestsOnlyEmptyTheList) {
  gDiscardRequested = false;
  MarkPageVisited(5);
  EXPECT_EQ(HandleFormActionRequest(EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD), EFI_SUCCESS);
  EXPECT_TRUE(gDiscardRequested);
  EXPECT_EQ(gMessagePopupNode, nullptr) << "no confirmation";
  EXPECT_FALSE(IsPageVisited(5));

  gDiscardRequested = false;
  MarkPageVisited(5);
  // No case above uses 99. It still returns success, so a caller can't learn from the status that
  // a request was unknown.
  EXPECT_EQ(HandleFormActionRequest(99), EFI_SUCCESS);
  EXPECT_FALSE(gDiscardRequested);
  EXPECT_EQ(gMessagePopupNode, nullptr);
  EXPECT_FALSE(IsPageVisited(5));
}

}  // namespace
