#include "engine/forms/text_pages/numeric_control.h"

#include "engine/core/cached_values.h"
#include "engine/core/hook_table.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/ifr/ifr_opcodes.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text_pages/alt_date_time_bindings.h"
#include "platform/memory.h"
#include "platform/print.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"

namespace {

constexpr UINT8 kDisplayMask = 0x30;
constexpr UINT8 kDisplayUnsigned = 0x10;
constexpr UINT8 kDisplayHex = 0x20;
constexpr UINTN kDigitsCapacity = 24;

// The value of its low width bytes as a signed number.
INT64 SignExtend(UINT64 value, UINT16 width) {
  if (width == 0 || width >= sizeof(UINT64)) return static_cast<INT64>(value);
  const unsigned shift = 64U - 8U * width;
  return static_cast<INT64>(value << shift) >> shift;
}

bool IsHexLetter(CHAR16 c) { return (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

}  // namespace

void FormatNumericValue(UINT64 value, UINT16 width, NumberBase base, CHAR16 *buffer, UINTN characters) {
  if (buffer == nullptr || characters == 0) return;
  if (base == NumberBase::Hexadecimal) {
    UnicodeSPrint(buffer, characters, u"%lx", value);
    return;
  }
  if (base == NumberBase::SignedDecimal) {
    UnicodeSPrint(buffer, characters, u"%ld", SignExtend(value, width == 1 || width == 2 || width == 4 ? width : 8));
    return;
  }
  // Unsigned: every bit counts, also above the signed range.
  CHAR16 digits[kDigitsCapacity] = {};
  UINTN count = 0;
  do {
    digits[count++] = static_cast<CHAR16>(u'0' + value % 10);
    value /= 10;
  } while (value != 0 && count < kDigitsCapacity);
  UINTN i = 0;
  for (; i < count && i + 1 < characters; ++i) buffer[i] = digits[count - 1 - i];
  buffer[i] = 0;
}

INT64 NumericControl::Signed(UINT64 value) const { return SignExtend(value, valueWidth_); }

bool NumericControl::InRange(UINT64 value) const {
  if (base_ == NumberBase::SignedDecimal) return Signed(value) >= Signed(minimum_) && Signed(value) <= Signed(maximum_);
  return value >= minimum_ && value <= maximum_;
}

UINT64 NumericControl::Clamp(UINT64 value) const {
  if (InRange(value)) return value;
  const bool below = base_ == NumberBase::SignedDecimal ? Signed(value) < Signed(minimum_) : value < minimum_;
  return below ? minimum_ : maximum_;
}

EFI_STATUS NumericControl::Initialize(const void *source) {
  const EFI_STATUS status = EditControl::Initialize(source);
  if (EFI_ERROR(status)) return status;
  const IfrOpcode opcode = QuestionOf(info_);
  minimum_ = GetQuestionMinimum(opcode);
  maximum_ = GetQuestionMaximum(opcode);
  step_ = GetQuestionStep(opcode);
  valueWidth_ = GetQuestionWidth(opcode);
  if (valueWidth_ > sizeof(UINT64)) valueWidth_ = sizeof(UINT64);
  base_ = NumberBase::Hexadecimal;
  if (opcode.Op() == IfrOp::Numeric && opcode.Has(offsetof(IfrFlaggedQuestion, Flags), 1)) {
    const UINT8 display = opcode.U8(offsetof(IfrFlaggedQuestion, Flags)) & kDisplayMask;
    if (display == 0) base_ = NumberBase::SignedDecimal;
    if (display == kDisplayUnsigned) base_ = NumberBase::Decimal;
    if (display == kDisplayHex) base_ = NumberBase::Hexadecimal;
  }
  ReadValue();
  Print();
  return EFI_SUCCESS;
}

void NumericControl::ReadValue() {
  UINT64 value = ReadCurrentValue(info_, valueWidth_);
  if (!InRange(value)) {
    value = 0;
    GetVariableValue(info_.VariableIndex, GetQuestionVarOffset(info_), valueWidth_, &value, TRUE);
  }
  value_ = Clamp(value);
}

void NumericControl::Print() {
  CHAR16 text[kDigitsCapacity] = {};
  FormatNumericValue(value_, valueWidth_, base_, text, kDigitsCapacity);
  SetBuffer(text);
}

EFI_STATUS NumericControl::Draw() {
  if (gAltDateTimeHandlers) return EFI_UNSUPPORTED;
  if (!Editing()) {
    ReadValue();
    Print();
  }
  return EditControl::Draw();
}

EFI_STATUS NumericControl::Commit() {
  const CHAR16 *text = Buffer();
  const bool lone = text[0] == 0 || (base_ == NumberBase::SignedDecimal && StrCmp(text, u"-") == 0);
  const UINT64 parsed = lone ? minimum_ : StrToNumber(text, base_);
  bool inside = false;
  UINT64 value = parsed;
  if (base_ == NumberBase::SignedDecimal) {
    const INT64 typed = lone ? Signed(minimum_) : static_cast<INT64>(parsed);
    inside = typed >= Signed(minimum_) && typed <= Signed(maximum_);
    if (valueWidth_ < sizeof(UINT64)) value &= (UINT64{1} << (8 * valueWidth_)) - 1;
  } else {
    inside = parsed >= minimum_ && parsed <= maximum_;
  }
  if (!inside) {
    ShowEngineError(static_cast<UINT16>(EngineString::InvalidInputRange));
    KeyRecord esc{};
    esc.ScanCode = SCAN_ESC;
    return EditKeyInput(KeyAction::Esc, esc);
  }
  value_ = value;
  SaveControlOldValue(&info_);
  if (auto *cookie = static_cast<CallbackCookie *>(Cookie())) {
    cookie->VariableIndex = info_.VariableIndex;
    cookie->Offset = GetQuestionVarOffset(info_);
    cookie->Width = valueWidth_;
    cookie->Data = &value_;
    RaiseCallback(cookie);
  }
  if (Interactive()) {
    CallFormCallback(info_, info_.QuestionId, nullptr, EngineAction::Changing);
    Refind();
  }
  editing_ = 0;
  return EFI_SUCCESS;
}

EFI_STATUS NumericControl::Step(bool up) {
  UINT64 next = 0;
  if (up) {
    if (value_ == maximum_) return Draw();
    next = value_ + step_;
  } else {
    if (value_ == minimum_) return Draw();
    next = value_ - step_;
  }
  const bool wrapped = base_ == NumberBase::SignedDecimal
                           ? (up ? Signed(next) < Signed(value_) : Signed(next) > Signed(value_))
                           : (up ? next < value_ : next > value_);
  if (wrapped || !InRange(next)) return Draw();
  value_ = next;
  Print();
  editing_ = 1;
  Commit();
  return Draw();
}

EFI_STATUS NumericControl::HandleAction(ActionObject &action) {
  if (action.EventType == ActionEventType::Timer) return RefreshTick();
  if (gAltDateTimeHandlers) return EFI_UNSUPPORTED;
  if (action.EventType != ActionEventType::Key && action.EventType != ActionEventType::Click) return EFI_UNSUPPORTED;
  if (!Focused() || ReadOnly()) return EFI_UNSUPPORTED;
  const KeyAction mapped = ActionOf(action);
  if (action.EventType == ActionEventType::Click) {
    // Only an accepted click commits; any other is refused.
    if (mapped != KeyAction::Enter) return EFI_UNSUPPORTED;
    return Commit();
  }
  const KeyRecord &key = action.Key;
  switch (mapped) {
    case KeyAction::Enter:
      return Commit();
    case KeyAction::Left:
    case KeyAction::Right:
    case KeyAction::Up:
    case KeyAction::Down:
      if (Editing()) Commit();
      return EFI_UNSUPPORTED;
    case KeyAction::Plus:
    case KeyAction::Minus:
      if (Editing()) {
        if (base_ != NumberBase::SignedDecimal) return EFI_UNSUPPORTED;
        return EditKeyInput(KeyAction::None, key);
      }
      if (step_ == 0) return EFI_UNSUPPORTED;
      return Step(mapped == KeyAction::Plus);
    case KeyAction::Backspace:
      return EditKeyInput(mapped, key);
    case KeyAction::Digit:
      return EditKeyInput(KeyAction::None, key);
    case KeyAction::Letter:
      if (base_ == NumberBase::Hexadecimal && IsHexLetter(key.UnicodeChar)) return EditKeyInput(KeyAction::None, key);
      return EFI_UNSUPPORTED;
    case KeyAction::Esc:
      return EditKeyInput(mapped, key);
    default:
      if (Editing()) Commit();
      if (key.ScanCode != 0) return EditKeyInput(mapped, key);
      return EFI_UNSUPPORTED;
  }
}
