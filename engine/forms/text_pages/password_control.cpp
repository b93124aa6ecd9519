#include "engine/forms/text_pages/password_control.h"

#include "engine/core/cached_values.h"
#include "engine/core/password_value.h"
#include "engine/core/save/save_prompts.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text_pages/popup_edit_run.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"

namespace {

// The engine's password variables: 6 keeps its passwords where only the
// form's driver can compare them.
constexpr UINT32 kUserPasswords = setup_index::kEngineSetup;
constexpr UINT32 kDriverPasswords = 6;
constexpr UINT8 kErrorBox = 1;
constexpr UINT8 kYesNoBox = 3;

void UpperCase(CHAR16 *text) {
  for (; text != nullptr && *text != 0; ++text) {
    if (*text >= u'a' && *text <= u'z') *text = static_cast<CHAR16>(*text - u'a' + u'A');
  }
}

CHAR16 *EngineText(EngineString id) { return GetHiiStringCopy(kEngineStrings, static_cast<UINT16>(id), nullptr); }

UINT8 AskEngine(EngineString title, EngineString message, UINT8 type) {
  return ShowMessageBoxRecord(EngineQuestion(title, message), type);
}

// Typed texts never stay readable in pool.
struct TypedText {
  CHAR16 *Text = nullptr;
  ~TypedText() { Wipe(); }
  void Wipe() {
    if (Text != nullptr) WipeAndFreeString(Text);
  }
};

}  // namespace

PasswordControl::~PasswordControl() {
  if (value_ != nullptr) WipeAndFreeString(value_);
}

EFI_STATUS PasswordControl::HandleAction(ActionObject &action) {
  if (action.EventType == ActionEventType::Timer) return EFI_UNSUPPORTED;
  if (!Focused() || ActionOf(action) != KeyAction::Enter) return EFI_UNSUPPORTED;
  action.ClearAction();
  return RunPasswordDialogue();
}

bool PasswordControl::MatchesStored(const CHAR16 *typed) const {
  const UINT16 width = GetQuestionWidth(QuestionOf(info_));
  PoolPtr<UINT8> stored(static_cast<UINT8 *>(AllocateZeroPool(UINTN{width} + sizeof(CHAR16))));
  auto *padded = static_cast<CHAR16 *>(AllocateZeroPool(UINTN{width} + sizeof(CHAR16)));
  if (!stored || padded == nullptr) {
    FreePoolAndNull(padded);
    return false;
  }
  GetVariableValue(info_.VariableIndex, GetQuestionVarOffset(info_), width, stored.get(), FALSE);
  const UINTN characters = width / sizeof(CHAR16);
  for (UINTN i = 0; i < characters && typed[i] != 0; ++i) padded[i] = typed[i];
  const CHAR16 *compared = padded;
  CHAR16 *encoded = nullptr;
  if (IsPasswordEncoded(info_) && padded[0] != 0) {
    encoded = CopyAndEncodePassword(padded, width);
    if (encoded != nullptr) compared = encoded;
  }
  const bool same = compared != nullptr && CompareMem(stored.get(), compared, width) == 0;
  if (encoded != nullptr && encoded != padded) {
    ZeroMem(encoded, width);
    FreePool(encoded);
  }
  ZeroMem(stored.get(), width);
  ZeroMem(padded, width);
  FreePool(padded);
  return same;
}

bool PasswordControl::ConfirmCurrentPassword(UINT16 maxLength) {
  PoolPtr<CHAR16> title(EngineText(EngineString::EnterCurrentPassword));
  for (;;) {
    TypedText current;
    if (EFI_ERROR(PromptPasswordText(info_, title.get(), maxLength, &current.Text))) return false;
    if (info_.VariableIndex == kUserPasswords || info_.VariableIndex == kDriverPasswords) UpperCase(current.Text);
    // The driver of variable 6 checks its own passwords.
    if (info_.VariableIndex == kDriverPasswords || MatchesStored(current.Text)) return true;
    if (AskEngine(EngineString::ErrorTitle, EngineString::InvalidCurrentPasswordRetry, kYesNoBox) != ConfirmActionOk)
      return false;
  }
}

EFI_STATUS PasswordControl::Accept(const CHAR16 *text, UINT16 maxLength) {
  // As wide as the question's storage, the end zeros: the callbacks and
  // the store read all of it.
  const UINTN characters = UINTN{maxLength} > StrLen(text) ? UINTN{maxLength} : StrLen(text);
  const UINTN width = GetQuestionWidth(QuestionOf(info_));
  const UINTN bytes = (characters + 1) * sizeof(CHAR16) > width ? (characters + 1) * sizeof(CHAR16) : width;
  auto *copy = static_cast<CHAR16 *>(AllocateZeroPool(bytes + sizeof(CHAR16)));
  if (copy == nullptr) return EFI_OUT_OF_RESOURCES;
  StrCpyS(copy, characters + 1, text);
  if (value_ != nullptr) WipeAndFreeString(value_);
  value_ = copy;
  SaveControlOldValue(&info_);
  SaveControlNewValue(info_, value_);
  if (auto *cookie = static_cast<CallbackCookie *>(Cookie())) {
    cookie->VariableIndex = info_.VariableIndex;
    cookie->Offset = GetQuestionVarOffset(info_);
    cookie->Width = UINT32{maxLength} * sizeof(CHAR16);
    cookie->Data = value_;
    RaiseCallback(cookie);
  }
  if (Interactive()) {
    CallFormCallback(info_, info_.QuestionId, nullptr, EngineAction::Changing);
    Refind();
  }
  editing_ = 0;
  return EFI_SUCCESS;
}

EFI_STATUS PasswordControl::RunPasswordDialogue() {
  const IfrOpcode opcode = QuestionOf(info_);
  const auto maxLength = static_cast<UINT16>(GetQuestionMaximum(opcode));
  const auto minLength = static_cast<UINT16>(GetQuestionMinimum(opcode));
  const UINT32 variable = info_.VariableIndex;
  const bool upper = variable == kUserPasswords || variable == kDriverPasswords;
  const bool set = IsPasswordControlSet(info_);
  if ((set || variable == kDriverPasswords) && !ConfirmCurrentPassword(maxLength)) return EFI_SUCCESS;
  PoolPtr<CHAR16> createTitle(EngineText(EngineString::CreateNewPassword));
  PoolPtr<CHAR16> confirmTitle(EngineText(EngineString::ConfirmNewPassword));
  TypedText created;
  TypedText confirmed;
  bool clearing = false;
  for (;;) {
    created.Wipe();
    if (EFI_ERROR(PromptPasswordText(info_, createTitle.get(), maxLength, &created.Text))) return EFI_SUCCESS;
    if (upper) UpperCase(created.Text);
    if (variable == kDriverPasswords || created.Text[0] != 0 || !set) break;
    if (AskEngine(EngineString::WarningTitle, EngineString::ClearOldPasswordQuestion, kYesNoBox) == ConfirmActionOk) {
      clearing = true;
      break;
    }
  }
  const UINTN length = StrLen(created.Text);
  if (length != 0 && (length < minLength || length > maxLength)) {
    AskEngine(EngineString::ErrorTitle, EngineString::InvalidInputRange, kErrorBox);
    return EFI_SUCCESS;
  }
  if (clearing) {
    confirmed.Text = StrDuplicate(u"");
  } else if (length != 0 || variable == kDriverPasswords) {
    if (EFI_ERROR(PromptPasswordText(info_, confirmTitle.get(), maxLength, &confirmed.Text))) confirmed.Text = nullptr;
    if (upper) UpperCase(confirmed.Text);
  }
  if (confirmed.Text == nullptr || StrCmp(created.Text, confirmed.Text) != 0) {
    AskEngine(EngineString::ErrorTitle, EngineString::InvalidPassword, kErrorBox);
    return EFI_SUCCESS;
  }
  return Accept(created.Text, maxLength);
}
