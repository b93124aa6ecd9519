// The message and progress boxes of the post manager.
#include "engine/forms/hii_strings.h"
#include "engine/forms/key_input.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/application_tpl.h"
#include "engine/forms/text/message_box_control.h"
#include "engine/forms/text/post_boxes.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/pool.h"

namespace {

constexpr UINT32 kClearScreenStyle = 0x1000;

bool SameKey(const KeyRecord &key, const PostKeyRecord &hotKey) {
  return key.ScanCode == hotKey.ScanCode && key.UnicodeChar == hotKey.Character &&
         CompareKeyShiftState(key.ShiftState, hotKey.ShiftState);
}

void StoreChoice(void *, EngineObject *, void *) {}

}  // namespace

SharedActionScope::SharedActionScope() {
  if (gActionObject != nullptr) return;
  gActionObject = new (std::nothrow) ActionObject();
  if (gActionObject == nullptr) return;
  owned_ = true;
  gActionObject->Start();
}

SharedActionScope::~SharedActionScope() {
  if (!owned_) return;
  delete gActionObject;
  gActionObject = nullptr;
}

bool SharedActionScope::Ready() const { return gActionObject != nullptr; }

EFI_STATUS ShowTextMessageBox(const CHAR16 *title, const CHAR16 *message, UINT8 type, UINT8 *choice) {
  ApplicationTplScope level;
  SharedActionScope action;
  if (!action.Ready()) return EFI_OUT_OF_RESOURCES;
  const UINT8 answer = ShowMessageBox(title, message, type);
  if (choice != nullptr) *choice = answer;
  return EFI_SUCCESS;
}

EFI_STATUS ShowTextMessageBoxEx(const CHAR16 *title, const CHAR16 *message, const CHAR16 *legend, UINT32 style,
                                UINT8 type, const UINT16 *options, UINT16 optionCount, const PostKeyRecord *hotKeys,
                                UINT16 hotKeyCount, UINT8 *choice, PostKeyRecord *key) {
  if (gST == nullptr || gST->ConIn == nullptr) return EFI_NOT_READY;
  const bool optionBox = (type & kMessageBoxButtonMask) == static_cast<UINT8>(MessageBoxButtons::Options);
  if (title == nullptr || message == nullptr || (optionBox && options == nullptr) ||
      (optionCount != 0 && options == nullptr) || (hotKeyCount != 0 && hotKeys == nullptr))
    return EFI_INVALID_PARAMETER;
  if (optionBox && optionCount > kMessageBoxMaxOptions) return EFI_UNSUPPORTED;

  ApplicationTplScope level;
  SharedActionScope shared;
  if (!shared.Ready()) return EFI_OUT_OF_RESOURCES;
  ActionObject &action = *gActionObject;
  MessageBoxControl *box = nullptr;
  if (EFI_ERROR(CreateObject(&box))) return EFI_OUT_OF_RESOURCES;
  box->SetStyle(style & ~kClearScreenStyle);
  EFI_STATUS status = box->SetLegend(legend);
  PoolPtr<CHAR16> captions[kMessageBoxMaxOptions];
  const CHAR16 *captionTexts[kMessageBoxMaxOptions] = {};
  for (UINT16 i = 0; !EFI_ERROR(status) && i < optionCount && i < kMessageBoxMaxOptions; ++i) {
    captions[i].reset(GetHiiStringCopy(kEngineStrings, options[i], nullptr));
    captionTexts[i] = captions[i].get();
  }
  if (!EFI_ERROR(status) && optionCount != 0) status = box->SetOptions(captionTexts, optionCount);
  if (!EFI_ERROR(status)) status = box->Setup(title, message, type);
  if (EFI_ERROR(status)) {
    DestroyObject(box);
    return status;
  }
  if ((style & kClearScreenStyle) != 0) ResetTextScreen();

  MessageBoxCookie cookie;
  box->SetCallback(nullptr, StoreChoice, &cookie);
  for (;;) {
    action.ClearAction();
    box->Draw();
    if (EFI_ERROR(action.GetAction())) continue;
    const ActionEventType event = action.EventType;
    const KeyRecord pressed = action.Key;
    box->HandleAction(action);
    FlushScreenBuffer();
    if (event == ActionEventType::Key && hotKeyCount != 0) {
      const PostKeyRecord *hit = nullptr;
      for (UINT16 i = 0; i < hotKeyCount && hit == nullptr; ++i) {
        if (SameKey(pressed, hotKeys[i])) hit = &hotKeys[i];
      }
      if (hit != nullptr) {
        if (key != nullptr) *key = {pressed.ScanCode, pressed.UnicodeChar, pressed.ShiftState};
        break;
      }
    } else if (event == ActionEventType::Key && type == 0) {
      break;
    }
    if (cookie.Choice != kMessageBoxNotShown) {
      if (choice != nullptr) *choice = cookie.Choice;
      break;
    }
  }
  DestroyObject(box);
  return status;
}

EFI_STATUS ShowProgressBox(UINT8 action, const CHAR16 *title, const CHAR16 *message, const CHAR16 *legend,
                           UINT64 percent, void **handle, PostKeyRecord *key) {
  switch (static_cast<ProgressBoxAction>(action)) {
    case ProgressBoxAction::Open: {
      if (handle == nullptr) return EFI_INVALID_PARAMETER;
      MessageBoxControl *box = nullptr;
      if (EFI_ERROR(CreateObject(&box))) return EFI_UNSUPPORTED;
      EFI_STATUS status = box->SetLegend(legend);
      if (!EFI_ERROR(status)) status = box->Setup(title, message, static_cast<UINT8>(MessageBoxButtons::Progress));
      if (EFI_ERROR(status)) {
        DestroyObject(box);
        return status;
      }
      box->SetPercent(0);
      *handle = box;
      box->Draw();
      FlushScreenBuffer();
      return EFI_SUCCESS;
    }
    case ProgressBoxAction::Update: {
      if (handle == nullptr || *handle == nullptr) return EFI_UNSUPPORTED;
      auto *box = static_cast<MessageBoxControl *>(*handle);
      box->SetPercent(percent);
      if (message != nullptr) box->SetMessage(message);
      box->Draw();
      FlushScreenBuffer();
      ApplicationTplScope level;
      ActionObject poll;
      if (!EFI_ERROR(poll.GetAction()) && poll.EventType == ActionEventType::Key && key != nullptr) {
        *key = {poll.Key.ScanCode, poll.Key.UnicodeChar, poll.Key.ShiftState};
      }
      return EFI_SUCCESS;
    }
    case ProgressBoxAction::Close:
      if (handle == nullptr || *handle == nullptr) return EFI_UNSUPPORTED;
      DestroyObject(static_cast<MessageBoxControl *>(*handle));
      *handle = nullptr;
      return EFI_SUCCESS;
    default:
      return EFI_SUCCESS;
  }
}
