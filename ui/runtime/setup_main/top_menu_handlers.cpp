/*
 * Turns the top menu's commands into page changes or questions. The back handler asks the board
 * first, then looks up the current page by gCurrentPageId and either opens its parent or shows the
 * exit question. The three confirmations only pair a title and a text with a menu action and hand
 * them to ShowConfirmation.
 */
#include "ui/runtime/setup_main/top_menu_handlers.h"

#include "engine/forms/action_tables.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/text/message_box_control.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"

namespace {

// Pages at or below this index are the top pages of the frame.
constexpr UINT16 kTopPageIndex = 1;
// Stored as the record's HiiHandle when its title and message are EngineString numbers and not
// strings of a formset.
constexpr UINT64 kEngineStrings = ~UINT64{0};

MessageBoxRecord Question(EngineString title, EngineString text) {
  MessageBoxRecord record{};
  record.Title = static_cast<UINT16>(title);
  record.HiiHandle = kEngineStrings;
  record.Message = static_cast<UINT16>(text);
  return record;
}

// Searches the engine's node list first and the board's pages second. Null means that neither
// knows the current page, or that the board's node carries no data.
const PageInfo *CurrentFormPage() {
  for (SetupNode *node = gFormPageNodes; node != nullptr; node = node->Next) {
    if (node->Item == nullptr || node->Item->Kind != item_kind::kFormPageNode || node->Item->Data == nullptr) continue;
    const auto *page = static_cast<const PageInfo *>(node->Item->Data);
    if (page->HasHandle() && page->PageIndex == gCurrentPageId) return page;
  }
  // The board's form pages, when it has them.
  SetupNode *node =
      gBoardPages.FindFormPageByPageId != nullptr ? gBoardPages.FindFormPageByPageId(gCurrentPageId) : nullptr;
  return node != nullptr && node->Item != nullptr ? static_cast<const PageInfo *>(node->Item->Data) : nullptr;
}

// The 0 says nothing about the user's answer; the action number travels with the question.
UINTN Confirm(EngineString title, EngineString text, MenuAction action) {
  ShowConfirmation(Question(title, text), static_cast<UINT32>(action));
  return 0;
}

}  // namespace

EFI_STATUS TopMenuBackHandler(void *) {
  // The board's pages know the way back first (the favourites' lead).
  if (gBoardPages.GoBackFromFormPage != nullptr && gBoardPages.GoBackFromFormPage()) return EFI_UNSUPPORTED;
  const PageInfo *page = CurrentFormPage();
  if (page == nullptr) return EFI_UNSUPPORTED;
  // A parent of 0 or 1 leads to the exit question, while a parent of 5 opens page 5, through the
  // board if it can.
  if (page->ParentPage > kTopPageIndex) {
    if (gBoardPages.OpenAdvancedFormPage != nullptr)
      gBoardPages.OpenAdvancedFormPage(page->ParentPage);
    else
      OpenFormPageById(page->ParentPage);
    return EFI_UNSUPPORTED;
  }
  ShowConfirmation(Question(EngineString::ExitWithoutSaving, EngineString::QuitWithoutSavingQuestion),
                   kExitConfirmAction);
  return EFI_SUCCESS;
}

UINTN ConfirmLoadPreviousValues() {
  return Confirm(EngineString::LoadPreviousValues, EngineString::LoadPreviousValuesQuestion, MenuAction::LoadPrevious);
}

UINTN ConfirmLoadOptimizedDefaults() {
  return Confirm(EngineString::LoadOptimizedDefaults, EngineString::LoadOptimizedDefaultsQuestion,
                 MenuAction::LoadDefaults);
}

UINTN ConfirmSaveAndExit() {
  return Confirm(EngineString::SaveAndExitSetup, EngineString::SaveAndExitQuestion, MenuAction::SaveAndExit);
}
