#include "board/actions/confirmations.h"

#include "engine/core/save/save_prompts.h"
#include "engine/core/util/debug.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"

namespace {

inline constexpr MessageBoxRecord kGeneralHelpBox =
    EngineQuestion(EngineString::GeneralHelp, EngineString::GeneralHelpText);

constexpr EFI_STRING_ID Id(EngineString id) { return static_cast<EFI_STRING_ID>(id); }

bool IsPopupPage(const SetupNode *root) { return root->Item != nullptr && root->Item->Kind == item_kind::kDialogRoot; }

}  // namespace

const MessageBoxRecord *ConfirmationRecord(BoardAction action) {
  switch (action) {
    case BoardAction::SaveAndExit:
    case BoardAction::WriteBootOrder:
    case BoardAction::BackToFrontPage:
      return &kSaveAndExitBox;
    case BoardAction::ExitWithoutSaving:
    case BoardAction::LeaveToFrontPage:
      return &kExitWithoutSavingBox;
    case BoardAction::SaveValues:
      return &kSaveSetupValuesBox;
    case BoardAction::LoadPreviousValues:
      return &kLoadPreviousValuesBox;
    case BoardAction::LoadOptimizedDefaults:
      return &kLoadOptimizedDefaultsBox;
    case BoardAction::SaveUserDefaults:
      return &kSaveUserDefaultsBox;
    case BoardAction::RestoreUserDefaults:
      return &kRestoreUserDefaultsBox;
    case BoardAction::SaveAndReset:
      return &kSaveAndResetBox;
    case BoardAction::ResetWithoutSaving:
      return &kResetWithoutSavingBox;
    case BoardAction::Information:
      return &kGeneralHelpBox;
    default:
      return nullptr;
  }
}

void FillConfirmationPopup(const MessageBoxRecord *record, UINT32 actionCode) {
  if (record == nullptr) return;
  if (gMessagePopupNode != nullptr && !IsPopupPage(gMessagePopupNode)) return;
  BuildMessagePopup({.Title = record->Title,
                     .Text = record->Message,
                     .FirstButton = Id(EngineString::Ok),
                     .SecondButton = Id(EngineString::Cancel),
                     .ActionCode = actionCode});
}

void ShowBoardConfirmation(BoardAction action) {
  const MessageBoxRecord *record = ConfirmationRecord(action);
  if (record == nullptr) return;
  FillConfirmationPopup(record, ActionCode(action));
  ShowPageNode(gMessagePopupNode, MessagePopupButtonItem(0));
  DebugTrace(0, "Foyer: asked to confirm action %d\n", ActionCode(action));
}

void ShowGeneralHelp() {
  if (gMessagePopupNode != nullptr && !IsPopupPage(gMessagePopupNode)) return;
  BuildMessagePopup({.Title = kGeneralHelpBox.Title,
                     .Text = kGeneralHelpBox.Message,
                     .FirstButton = Id(EngineString::Ok),
                     .ActionCode = ActionCode(BoardAction::Information)});
  ShowPageNode(gMessagePopupNode, MessagePopupButtonItem(0));
  DebugTrace(0, "Foyer: general help shown\n");
}
