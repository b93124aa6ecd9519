#include "engine/forms/text_pages/action_button_control.h"

#include "engine/core/reset_request.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/pool.h"

namespace {

constexpr UINTN kQuestionConfigAt = 13;  // after the question header
constexpr UINT16 kRefreshingSuppressValue = 11;

void RouteQuestionConfig(const ControlInfo &info) {
  const IfrOpcode opcode = QuestionOf(info);
  if (!opcode.Has(kQuestionConfigAt, 2) || gHiiConfigRouting == nullptr) return;
  const UINT16 id = opcode.U16(kQuestionConfigAt);
  if (id == 0) return;
  PoolPtr<CHAR16> config(GetHiiStringCopy(info.Handle(), id, nullptr));
  if (!config || config[0] == 0) return;
  CHAR16 *progress = nullptr;
  gHiiConfigRouting->RouteConfig(gHiiConfigRouting, config.get(), &progress);
}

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
  RouteQuestionConfig(info_);
  if (Interactive()) {
    SaveControlOldValue(&info_);
    CallFormCallback(info_, info_.QuestionId, nullptr, EngineAction::Changing);
  }
  return EFI_SUCCESS;
}
