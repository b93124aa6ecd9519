#include "engine/forms/text/hot_objects.h"

#include "engine/forms/key_input.h"
#include "engine/forms/text/action_object.h"

EFI_STATUS HotKeyObject::Initialize(const void *source) {
  EFI_STATUS status = EngineObject::Initialize(source);
  if (EFI_ERROR(status)) return status;
  const auto *hotKey = static_cast<const HotKeySource *>(source);
  if (hotKey == nullptr) return EFI_INVALID_PARAMETER;
  key_ = hotKey->Key;
  shiftState_ = hotKey->ShiftState;
  value_ = hotKey->Value;
  return EFI_SUCCESS;
}

EFI_STATUS HotKeyObject::HandleAction(ActionObject &action) {
  if (action.EventType != ActionEventType::Key) return EFI_UNSUPPORTED;
  if (action.Key.ScanCode != key_.ScanCode || action.Key.UnicodeChar != key_.UnicodeChar) return EFI_UNSUPPORTED;
  if (!CompareKeyShiftState(action.Key.ShiftState, shiftState_)) return EFI_UNSUPPORTED;
  RaiseCallback(Cookie());
  action.ClearAction();
  return EFI_SUCCESS;
}

EFI_STATUS HotClickObject::Initialize(const void *source) {
  EFI_STATUS status = EngineObject::Initialize(source);
  if (EFI_ERROR(status)) return status;
  const auto *area = static_cast<const HotClickSource *>(source);
  if (area == nullptr) return EFI_INVALID_PARAMETER;
  left_ = area->Left;
  top_ = area->Top;
  right_ = area->Right;
  bottom_ = area->Bottom;
  value_ = area->Value;
  return EFI_SUCCESS;
}

EFI_STATUS HotClickObject::HandleAction(ActionObject &action) {
  if (action.EventType != ActionEventType::Click) return EFI_UNSUPPORTED;
  const UINT32 column = action.Click.Column;
  const UINT32 row = action.Click.Row;
  if (column < left_ || column > right_ || row < top_ || row > bottom_) return EFI_UNSUPPORTED;
  RaiseCallback(Cookie());
  action.ClearAction();
  return EFI_SUCCESS;
}
