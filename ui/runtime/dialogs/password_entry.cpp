// Password entry. Texts are copied into buffers of the question's width,
// so the stored form is compared and written whole.
#include "ui/runtime/dialogs/password_entry.h"

#include "engine/core/cached_values.h"
#include "engine/core/password_value.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "resources/setup_variables.h"

namespace {

// The engine's own password variables: stored upper-case; the second is
// checked by its storage rather than compared here.
constexpr UINT32 kUserPasswordVariable = static_cast<UINT32>(SetupVariableIndex::EngineSetup);
constexpr UINT32 kStorageCheckedPasswordVariable = 6;

bool IsUpperCaseStorage(const ControlInfo &control) {
  return control.VariableIndex == kUserPasswordVariable || control.VariableIndex == kStorageCheckedPasswordVariable;
}

// A zeroed buffer of width bytes holding text cut to it, upper-cased for
// the engine's variables.
PoolPtr<CHAR16> WidthCopy(const ControlInfo &control, const CHAR16 *text, UINT32 width) {
  PoolPtr<CHAR16> copy = PoolPtr<CHAR16>::AllocateZero(width + sizeof(CHAR16));
  if (!copy || text == nullptr) return copy;
  const UINTN capacity = width / sizeof(CHAR16);
  for (UINTN index = 0; index < capacity && text[index] != 0; ++index) {
    CHAR16 c = text[index];
    if (IsUpperCaseStorage(control) && c >= u'a' && c <= u'z') c = static_cast<CHAR16>(c - u'a' + u'A');
    copy[index] = c;
  }
  return copy;
}

// The form a text is stored in: encoded where the question keeps it so.
// The result is a pool block of width bytes.
PoolPtr<CHAR16> StoredForm(const ControlInfo &control, PoolPtr<CHAR16> &typed, UINT32 width) {
  if (!IsPasswordEncoded(control) || typed[0] == 0) return std::move(typed);
  CHAR16 *encoded = CopyAndEncodePassword(typed.get(), width);
  if (encoded == typed.get()) return std::move(typed);
  return PoolPtr<CHAR16>(encoded);
}

bool LengthFits(const ControlInfo &control, UINTN length) {
  const IfrOpcode question = QuestionOf(control);
  return length >= GetQuestionMinimum(question) && length <= GetQuestionMaximum(question);
}

// Writes the new password and runs the callback. A refusal is no success:
// the engine has put the old value back, and the user is told.
PasswordEntryResult Store(ControlInfo &control, PoolPtr<CHAR16> &typed, UINT32 width) {
  SaveControlNewValue(control, typed.get());
  SaveControlOldValue(&control);
  PoolPtr<CHAR16> stored = StoredForm(control, typed, width);
  if (!stored || EFI_ERROR(SetVariableValue(control.VariableIndex, GetQuestionVarOffset(control), width, stored.get())))
    return PasswordEntryResult::Invalid;
  if ((control.Flags & control_flags::kInteractive) != 0 &&
      EFI_ERROR(CallFormCallback(control, control.QuestionId, nullptr, EngineAction::Changing))) {
    return PasswordEntryResult::Invalid;
  }
  return PasswordEntryResult::Applied;
}

}  // namespace

bool IsCurrentPasswordRequired(const ControlInfo &control) {
  if (control.VariableIndex == kStorageCheckedPasswordVariable) return true;
  CHAR16 first = 0;
  if (GetQuestionWidth(QuestionOf(control)) < sizeof(first)) return false;
  if (EFI_ERROR(GetVariableValue(control.VariableIndex, GetQuestionVarOffset(control), sizeof(first), &first, FALSE)))
    return false;
  return first != 0;
}

PasswordEntryResult ApplyPasswordEntry(ControlInfo &control, const PasswordEntryTexts &texts) {
  const UINT32 width = GetQuestionWidth(QuestionOf(control));
  if (width == 0) return PasswordEntryResult::Invalid;
  PoolPtr<CHAR16> fresh = WidthCopy(control, texts.New, width);
  PoolPtr<CHAR16> confirm = WidthCopy(control, texts.Confirm, width);
  if (!fresh || !confirm) return PasswordEntryResult::Invalid;
  const bool currentTyped = texts.Current != nullptr && texts.Current[0] != 0;

  if (currentTyped && control.VariableIndex != kStorageCheckedPasswordVariable) {
    PoolPtr<CHAR16> current = WidthCopy(control, texts.Current, width);
    PoolPtr<UINT8> stored = PoolPtr<UINT8>::AllocateZero(width);
    if (!current || !stored ||
        EFI_ERROR(GetVariableValue(control.VariableIndex, GetQuestionVarOffset(control), width, stored.get(), FALSE)))
      return PasswordEntryResult::Invalid;
    PoolPtr<CHAR16> typedForm = StoredForm(control, current, width);
    if (!typedForm || CompareMem(typedForm.get(), stored.get(), width) != 0) return PasswordEntryResult::WrongCurrent;
  } else if (!currentTyped && IsCurrentPasswordRequired(control)) {
    return PasswordEntryResult::Invalid;
  }

  const UINTN newLength = StrLen(fresh.get());
  const UINTN confirmLength = StrLen(confirm.get());
  if (currentTyped && newLength == 0 && confirmLength == 0 &&
      control.VariableIndex != kStorageCheckedPasswordVariable) {
    return PasswordEntryResult::ConfirmClear;
  }
  if (!LengthFits(control, newLength) || !LengthFits(control, confirmLength) || newLength != confirmLength ||
      CompareMem(fresh.get(), confirm.get(), newLength * sizeof(CHAR16)) != 0) {
    return PasswordEntryResult::Invalid;
  }
  return Store(control, fresh, width);
}

EFI_STATUS ClearPassword(ControlInfo &control) {
  const UINT32 width = GetQuestionWidth(QuestionOf(control));
  PoolPtr<CHAR16> empty = PoolPtr<CHAR16>::AllocateZero(width + sizeof(CHAR16));
  if (width == 0 || !empty) return EFI_INVALID_PARAMETER;
  return Store(control, empty, width) == PasswordEntryResult::Applied ? EFI_SUCCESS : EFI_ACCESS_DENIED;
}
