#include "engine/forms/text/engine_object.h"

#include "engine/forms/questions/control_conditions.h"
#include "platform/memory.h"

EFI_STATUS EngineObject::Initialize(const void *) { return EFI_SUCCESS; }
EFI_STATUS EngineObject::Draw() { return EFI_SUCCESS; }
EFI_STATUS EngineObject::HandleAction(ActionObject &) { return EFI_UNSUPPORTED; }

EFI_STATUS EngineObject::SetCallback(void *context, ObjectCallback callback, void *cookie) {
  callbackContext_ = context;
  callback_ = callback;
  callbackCookie_ = cookie;
  return EFI_SUCCESS;
}

EFI_STATUS ControlObject::Initialize(const void *source) {
  EFI_STATUS status = EngineObject::Initialize(source);
  if (EFI_ERROR(status)) return status;
  const auto *header = static_cast<const ControlInfoHeader *>(source);
  if (header == nullptr || header->QuestionOpcode == nullptr || (header->Flags & kControlValid) == 0) {
    return EFI_UNSUPPORTED;
  }
  CopyMem(&info_, header, sizeof(info_));
  return EFI_SUCCESS;
}

EFI_STATUS ControlObject::SetFocus(bool) { return EFI_UNSUPPORTED; }

EFI_STATUS ControlObject::SetFocusWhenActive(bool gain) {
  if (gain && CheckControlCondition(info_) != ControlConditionState::Active) return EFI_UNSUPPORTED;
  focus_ = gain ? 1 : 0;
  return EFI_SUCCESS;
}

EFI_STATUS ControlObject::SetPosition(UINT16 column, UINT16 row) {
  column_ = column;
  row_ = row;
  return EFI_SUCCESS;
}

EFI_STATUS ControlObject::SetDimensions(UINT16 width, UINT16 height) {
  width_ = width;
  height_ = height;
  return EFI_SUCCESS;
}

EFI_STATUS ControlObject::SetAttributes(UINT8 foreground, UINT8 background) {
  if (foreground != 0) foreground_ = foreground;
  if (background != 0) background_ = background;
  return EFI_SUCCESS;
}
