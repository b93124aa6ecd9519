#include "engine/forms/text_pages/date_time_control.h"

#include "engine/core/hook_table.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/ifr/ifr_opcodes.h"
#include "engine/forms/questions/control_conditions.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_conversions.h"
#include "engine/forms/text_pages/alt_date_time_bindings.h"
#include "platform/pool.h"

namespace {

constexpr UINTN kStorageFlagsAt = offsetof(IfrFlaggedQuestion, Flags);

bool StoredInVariable(const ControlInfo &info) {
  const IfrOpcode opcode = QuestionOf(info);
  if (!opcode.Has(kStorageFlagsAt, 1)) return true;
  return (opcode.U8(kStorageFlagsAt) & kIfrDateTimeStorageMask) == 0;
}

}  // namespace

EFI_STATUS DateTimeControl::Initialize(const void *source) {
  const EFI_STATUS status = PageControl::Initialize(source);
  if (EFI_ERROR(status)) return status;
  selectedField_ = 0;
  focus_ = 0;
  editing_ = 0;
  return EFI_SUCCESS;
}

EFI_STATUS DateTimeControl::SetFocus(bool gain) {
  if (gain && CheckControlCondition(info_) != ControlConditionState::Active) return EFI_UNSUPPORTED;
  if (gain && Focused()) return EFI_SUCCESS;
  focus_ = gain ? 1 : 0;
  selectedField_ = 0;
  return EFI_SUCCESS;
}

EFI_STATUS DateTimeControl::GetControlHeight(UINT16, UINT16 *rows) {
  if (rows == nullptr) return EFI_INVALID_PARAMETER;
  *rows = PromptRows(labelColumn_ != 0 ? labelColumn_ : 1);
  return EFI_SUCCESS;
}

EFI_STATUS DateTimeControl::ReadValue(EFI_TIME *time) const {
  *time = EFI_TIME{};
  return GetDateTimeValue(info_, time);
}

void DateTimeControl::Commit() {
  if (!Editing()) return;
  EFI_TIME time{};
  ReadValue(&time);
  SetFieldValue(time, static_cast<UINT32>(StrToNumber(Digits(), NumberBase::Decimal)));
  SaveControlOldValue(&info_);
  SetDateTimeValue(info_, time);
  if (Interactive() && StoredInVariable(info_))
    CallFormCallback(info_, info_.QuestionId, nullptr, EngineAction::Changing);
  editing_ = 0;
}

bool DateTimeControl::DrawLabel(bool *greyed) {
  if (!Drawable(greyed)) return false;
  PoolPtr<CHAR16> prompt(PromptText());
  const UINT8 attribute = PromptAttribute(*greyed);
  DrawPrompt(prompt.get(), labelColumn_ < width_ ? labelColumn_ : width_, attribute);
  return true;
}

UINT8 DateTimeControl::FieldAttribute(bool greyed) const {
  if (greyed || !Focused()) return ValueAttribute(greyed);
  return static_cast<UINT8>(fieldForeground_ | fieldBackground_);
}

EFI_STATUS DateTimeControl::HandleAction(ActionObject &action) {
  if (action.EventType == ActionEventType::Timer) return RefreshTick();
  if (action.EventType != ActionEventType::Key && action.EventType != ActionEventType::Click) return EFI_UNSUPPORTED;
  if (!Focused() || ReadOnly()) return EFI_UNSUPPORTED;
  KeyAction mapped = ActionOf(action);
  const bool keep = KeepsTypedDigits();
  // The other handlers take a click anywhere on the row as Enter.
  if (gAltDateTimeHandlers && action.EventType == ActionEventType::Click)
    mapped = static_cast<KeyAction>(HookTranslateClick(&action.Click)) == KeyAction::Enter && action.Click.Row == row_
                 ? KeyAction::Enter
                 : KeyAction::None;
  auto commit = [this, keep] {
    if (!keep) Commit();
  };
  if (action.EventType == ActionEventType::Click && mapped != KeyAction::Enter) {
    commit();
    return EFI_UNSUPPORTED;
  }
  switch (mapped) {
    case KeyAction::Tab:
    case KeyAction::Enter:
      commit();
      selectedField_ = static_cast<UINT8>((selectedField_ + 1) % kDateTimeFields);
      return EFI_SUCCESS;
    case KeyAction::ShiftTab:
      commit();
      selectedField_ = static_cast<UINT8>((selectedField_ + kDateTimeFields - 1) % kDateTimeFields);
      return EFI_SUCCESS;
    case KeyAction::Plus:
    case KeyAction::Minus:
      commit();
      StepField(mapped == KeyAction::Plus);
      editing_ = 1;
      return EFI_SUCCESS;
    case KeyAction::Esc:
      if (!Editing()) return EFI_UNSUPPORTED;
      editing_ = 0;
      return EFI_SUCCESS;
    case KeyAction::Digit: {
      if (!Editing()) {
        EFI_TIME time{};
        ReadValue(&time);
        FillDigits(FieldValue(time));
        editing_ = 1;
      }
      TypeDigit(action.Key.UnicodeChar);
      return Draw();
    }
    default:
      commit();
      return EFI_UNSUPPORTED;
  }
}
