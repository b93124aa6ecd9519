#include "engine/forms/text_pages/reset_button_control.h"

#include "engine/forms/ifr/ifr_opcodes.h"
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/text/action_object.h"

EFI_STATUS ResetButtonControl::HandleAction(ActionObject &action) {
  if (action.EventType == ActionEventType::Timer || ActionOf(action) != KeyAction::Enter) return EFI_UNSUPPORTED;
  const IfrOpcode opcode = QuestionOf(info_);
  if (opcode.Op() != IfrOp::ResetButton || !opcode.Has(offsetof(IfrResetButton, DefaultId), 2)) return EFI_UNSUPPORTED;
  return LoadResetButtonDefaults(info_, opcode.U16(offsetof(IfrResetButton, DefaultId)));
}
