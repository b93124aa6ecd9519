#include "engine/forms/text_pages/action_button_control.h"

#include "engine/core/reset_request.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/config_routing.h"
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_screen_buffer.h"

namespace {

constexpr UINT16 kRefreshingSuppressValue = 11;

}  // namespace

EFI_STATUS ActionButtonControl::HandleAction(ActionObject &action) {
  if (action.EventType == ActionEventType::Timer) {
    if (!CountDown()) return EFI_UNSUPPORTED;
    if (Interactive() &&
        GetEnclosingSuppressIfValue(info_.ConditionOpcode, info_.QuestionOpcode) == kRefreshingSuppressValue)
      return CallFormCallbackRefresh(info_, info_.QuestionId);
    return EFI_UNSUPPORTED;
  }
  if (!Focused() || ActionOf(action) != KeyAction::Enter) return EFI_UNSUPPORTED;
  if ((info_.Flags & control_flags::kResetRequired) != 0) gResetRequested = 1;
  RouteActionQuestionConfig(&info_);
  if (Interactive()) {
    SaveControlOldValue(&info_);
    CallFormCallback(info_, info_.QuestionId, nullptr, EngineAction::Changing);
  }
  return EFI_SUCCESS;
}
