#include "engine/forms/text_pages/page_control.h"

#include "engine/core/cached_values.h"
#include "engine/core/hook_table.h"
#include "engine/core/save/save_prompts.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/control_conditions.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/questions/question_reload.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "engine/forms/text_pages/application_object.h"
#include "engine/forms/text_pages/screen_layout.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace {

// Positions of the colour scheme, counted from 0.
enum SchemePosition : UINTN {
  kFocusBackground = 4,
  kFocusForeground = 5,
  kNormalBackground = 6,
  kNormalForeground = 7,
  kValueFocus = 9,
  kValueNormal = 10,
  kFieldBackground = 11,
  kFieldForeground = 12,
};

constexpr UINT8 kErrorBoxOk = 1;

}  // namespace

EFI_STATUS PageControl::Initialize(const void *source) {
  const EFI_STATUS status = ControlObject::Initialize(source);
  if (EFI_ERROR(status)) return status;
  ColorSchemeTargets targets;
  targets.Attribute[kFocusBackground] = &focusBackground_;
  targets.Attribute[kFocusForeground] = &focusForeground_;
  targets.Attribute[kNormalBackground] = &normalBackground_;
  targets.Attribute[kNormalForeground] = &normalForeground_;
  targets.Attribute[kValueFocus] = &valueFocusColour_;
  targets.Attribute[kValueNormal] = &valueColour_;
  targets.Attribute[kFieldBackground] = &fieldBackground_;
  targets.Attribute[kFieldForeground] = &fieldForeground_;
  HookGetColorScheme(targets);
  // The scheme gives whole attributes; the parts each one stands for.
  focusBackground_ &= 0xF0;
  normalBackground_ &= 0xF0;
  fieldBackground_ &= 0xF0;
  focusForeground_ &= 0x0F;
  normalForeground_ &= 0x0F;
  fieldForeground_ &= 0x0F;
  valueFocusColour_ &= 0x0F;
  valueColour_ &= 0x0F;
  helpId_ = info_.Help != 0 ? info_.Help : GetHelpToken(QuestionOf(info_));
  labelColumn_ = gLabelColumn;
  refreshCountdown_ = RefreshInterval();
  return EFI_SUCCESS;
}

EFI_STATUS PageControl::GetControlHeight(UINT16 frameWidth, UINT16 *rows) {
  if (rows == nullptr) return EFI_INVALID_PARAMETER;
  const UINT16 width = frameWidth > 2 ? static_cast<UINT16>(frameWidth - 2) : 1;
  *rows = PromptRows(width);
  return EFI_SUCCESS;
}

void PageControl::Refind() {
  const ControlInfo *found = FindControlByQuestion(info_);
  if (found != nullptr && found != &info_) CopyMem(&info_, found, sizeof(info_));
}

bool PageControl::ClickInside(const ClickData &click) const {
  return click.Column >= column_ && click.Column < UINT32{column_} + width_ && click.Row >= row_ &&
         click.Row < UINT32{row_} + (height_ != 0 ? height_ : 1);
}

KeyAction PageControl::ActionOf(const ActionObject &action) const {
  if (action.EventType == ActionEventType::Key) return static_cast<KeyAction>(HookTranslateKey(action.Key));
  if (action.EventType == ActionEventType::Click) {
    if (static_cast<KeyAction>(HookTranslateClick(&action.Click)) == KeyAction::Enter && ClickInside(action.Click))
      return KeyAction::Enter;
  }
  return KeyAction::None;
}

CHAR16 *PageControl::PromptText() const {
  UINT16 id = GetPromptToken(QuestionOf(info_));
  if (id == 0) id = info_.Prompt;
  CHAR16 *text = id != 0 ? GetHiiStringCopy(info_.Handle(), id, nullptr) : nullptr;
  return text != nullptr ? text : StrDuplicate(u"");
}

UINT16 PageControl::PromptRows(UINT16 width) const {
  PoolPtr<CHAR16> prompt(PromptText());
  const UINT16 rows = WrappedLineCount(prompt.get(), width != 0 ? width : 1);
  return rows != 0 ? rows : 1;
}

void PageControl::DrawPrompt(const CHAR16 *prompt, UINT16 width, UINT8 attribute) const {
  if (prompt == nullptr || width == 0) return;
  if (height_ < 2) {
    PoolPtr<CHAR16> cut(StrDuplicate(prompt));
    if (!cut) return;
    const UINT16 fits = CharsFittingWidth(cut.get(), width);
    cut[fits] = 0;
    DrawStringAt(column_, row_, cut.get(), attribute);
  } else {
    DrawTextBlock(column_, row_, width, height_, prompt, attribute);
  }
}

bool PageControl::CountDown() {
  if (RefreshInterval() == 0) return false;
  if (refreshCountdown_ > 0) --refreshCountdown_;
  if (refreshCountdown_ != 0) return false;
  refreshCountdown_ = RefreshInterval();
  return true;
}

EFI_STATUS PageControl::RefreshTick() {
  if (HoldsInput() || RefreshInterval() == 0 || CurrentPageHoldsInput()) return EFI_UNSUPPORTED;
  if (!CountDown()) return EFI_UNSUPPORTED;
  return LoadControlDefaultValue(info_);
}

const ControlInfo *FindControlByQuestion(const ControlInfo &control) {
  UINT32 count = 0;
  if (EFI_ERROR(GetPageControlCount(control.PageIndex, &count))) return &control;
  for (UINT32 i = 0; i < count; ++i) {
    ControlInfo *candidate = nullptr;
    if (EFI_ERROR(GetPageControl(control.PageIndex, i, &candidate)) || candidate == nullptr) continue;
    if (candidate->QuestionId == control.QuestionId && candidate->HiiHandle == control.HiiHandle &&
        candidate->Type() == control.Type() && candidate->QuestionOpcode != nullptr)
      return candidate;
  }
  return &control;
}

void ShowEngineError(UINT16 message) {
  const MessageBoxRecord record{0, static_cast<UINT16>(EngineString::ErrorTitle), 0, kEngineStringsHandle, message, {}};
  ShowMessageBoxRecord(record, kErrorBoxOk);
}

bool PageControl::Drawable(bool *greyed) const {
  const ControlConditionState state = CheckControlCondition(info_);
  *greyed = state == ControlConditionState::Greyed;
  return state == ControlConditionState::Active || *greyed;
}

CHAR16 *CutWithEllipsis(const CHAR16 *text, UINTN cells) {
  static constexpr CHAR16 kEllipsis[] = u"...";
  constexpr UINTN kEllipsisCells = 3;
  if (text == nullptr) return StrDuplicate(u"");
  if (StringCells(text) <= cells) return StrDuplicate(text);
  const UINTN keep = cells > kEllipsisCells ? CharsFittingWidth(text, cells - kEllipsisCells) : 0;
  auto *cut = static_cast<CHAR16 *>(AllocateZeroPool((keep + kEllipsisCells + 1) * sizeof(CHAR16)));
  if (cut == nullptr) return nullptr;
  CopyMem(cut, text, keep * sizeof(CHAR16));
  if (cells >= kEllipsisCells) StrCatS(cut, keep + kEllipsisCells + 1, kEllipsis);
  return cut;
}

UINT64 ReadCurrentValue(const ControlInfo &control, UINT16 width) {
  UINT64 value = 0;
  GetVariableValue(control.VariableIndex, GetQuestionVarOffset(control), width > 8 ? 8 : width, &value, FALSE);
  return value;
}

EFI_STATUS PageControl::DrawPromptOnly() {
  bool greyed = false;
  if (!Drawable(&greyed)) return EFI_UNSUPPORTED;
  PoolPtr<CHAR16> prompt(PromptText());
  const UINT8 attribute = PromptAttribute(greyed);
  DrawPrompt(prompt.get(), width_, attribute);
  MarkRowsDirty(row_, UINTN{row_} + (height_ != 0 ? height_ - 1 : 0));
  return greyed ? kDrawnGreyed : EFI_SUCCESS;
}
