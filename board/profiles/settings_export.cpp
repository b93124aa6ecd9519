#include "board/profiles/settings_export.h"

#include <vector>

#include "board/advanced_mode/tool_forms.h"
#include "board/change_log/entry_text.h"
#include "engine/core/cached_values.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/ifr/ifr_opcodes.h"
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/questions/control_conditions.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/questions/question_options.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/memory.h"
#include "platform/print.h"
#include "platform/strings.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/setup/page_lookup.h"

namespace {

// NUMERIC flags: the display in bits 4-5.
constexpr UINT8 kNumericDisplayMask = 0x30;
constexpr UINT32 kMaxNumberWidth = sizeof(UINT64);
// An ordinary control: not a copy made per entry of a list.
constexpr UINT16 kOrdinaryControl = 0xFFFE;

constexpr CHAR16 kByteOrderMark = 0xFEFF;
constexpr CHAR16 kLineEnd[] = u"\r\n";
constexpr CHAR16 kStampFormat[] = u"[%02d/%02d/%02d %02d:%02d:%02d]";
constexpr UINTN kStampChars = 32;
constexpr CHAR16 kLineFormat[] = u"%s [%s]";

bool Exported(const PageInfo &page) {
  if (!page.HasHandle() || page.FormId == 0 || (page.Flags & page_flags::kDynamicTop) != 0) return false;
  if (IsFrameToolForm(page.FormId) || page.FormId == setup_form::kWideText || page.FormId == setup_form::kSlots)
    return false;
  return IsBoardSetupPage(page);
}

bool ExportedControl(const ControlInfo &control) {
  const UINT16 type = control.Type();
  if (type != control_type::kOneOf && type != control_type::kCheckBox && type != control_type::kNumeric &&
      type != control_type::kString)
    return false;
  if (control.VariableIndex == kNoVariable || !QuestionOf(control).Valid()) return false;
  const ControlConditionState state = CheckControlCondition(control);
  if (state != ControlConditionState::Active && state != ControlConditionState::Greyed) return false;
  return GetConditionCompareValue(control, nullptr) == kOrdinaryControl;
}

UINT64 CurrentNumber(const ControlInfo &control, UINT32 width) {
  UINT64 value = 0;
  GetVariableValue(control.VariableIndex, GetQuestionVarOffset(control), width, &value, FALSE);
  return value;
}

PoolPtr<CHAR16> OptionValueText(const ControlInfo &control, UINT32 width) {
  EFI_HII_HANDLE handle = control.Handle();
  PoolPtr<UINT16> ids;
  PoolPtr<UINT64> values;
  UINT16 count = 0;
  UINT16 callbackFlag = 0;
  UINT16 questionId = 0;
  if (EFI_ERROR(GetQuestionOptions(control, &handle, ids.out(), values.out(), &count, &callbackFlag, &questionId)) ||
      count == 0)
    return {};
  // The first option when none has the value.
  const UINT64 value = CurrentNumber(control, width);
  UINT16 chosen = 0;
  for (UINT16 index = 0; index < count; ++index) {
    if (values[index] == value) {
      chosen = index;
      break;
    }
  }
  return PoolPtr<CHAR16>(GetHiiStringCopy(handle, ids[chosen], nullptr));
}

PoolPtr<CHAR16> StringValueText(const ControlInfo &control, UINT32 width) {
  const UINT32 bytes = (width / 2) * 2 + sizeof(CHAR16);
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero(bytes);
  if (text) GetVariableValue(control.VariableIndex, GetQuestionVarOffset(control), width, text.get(), FALSE);
  return text;
}

PoolPtr<CHAR16> ValueText(const ControlInfo &control) {
  const IfrOpcode question = QuestionOf(control);
  const UINT32 width = GetQuestionWidth(question);
  if (width == 0) return {};
  PoolPtr<CHAR16> raw;
  switch (control.Type()) {
    case control_type::kOneOf:
    case control_type::kCheckBox:
      if (width <= kMaxNumberWidth) raw = OptionValueText(control, width);
      break;
    case control_type::kNumeric:
      // The whole width of the question, unsigned unless it shows a sign.
      if (width <= kMaxNumberWidth)
        raw =
            FormatNumericValue(CurrentNumber(control, width), width,
                               static_cast<NumericDisplay>(question.U8(ifr_offset::kKindFlags) & kNumericDisplayMask));
      break;
    default:
      raw = StringValueText(control, width);
      break;
  }
  if (!raw) return raw;
  return PoolPtr<CHAR16>(StripEscapeSequences(raw.get()));
}

PoolPtr<CHAR16> LineOf(const ControlInfo &control) {
  PoolPtr<CHAR16> value = ValueText(control);
  if (!value) return {};
  PoolPtr<CHAR16> prompt(GetHiiStringCopy(control.Handle(), GetPromptToken(QuestionOf(control)), nullptr));
  if (!prompt) return {};
  TrimSpaces(prompt.get());
  const UINTN chars = StrLen(prompt.get()) + StrLen(value.get()) + 4;
  PoolPtr<CHAR16> line = PoolPtr<CHAR16>::AllocateZero(chars * sizeof(CHAR16));
  if (line) UnicodeSPrint(line.get(), chars, kLineFormat, prompt.get(), value.get());
  return line;
}

std::vector<PoolPtr<CHAR16>> CollectLines() {
  std::vector<PoolPtr<CHAR16>> lines;
  const UINT32 pages = GetPageCount();
  for (UINT32 pageIndex = 0; pageIndex < pages; ++pageIndex) {
    PageInfo *page = nullptr;
    if (GetPageInfo(pageIndex, &page) != EFI_SUCCESS || page == nullptr || !Exported(*page)) continue;
    UINT32 count = 0;
    if (GetPageControlCount(pageIndex, &count) != EFI_SUCCESS) continue;
    for (UINT32 index = 0; index < count; ++index) {
      ControlInfo *control = nullptr;
      if (GetPageControl(pageIndex, index, &control) != EFI_SUCCESS || control == nullptr || !ExportedControl(*control))
        continue;
      if (PoolPtr<CHAR16> line = LineOf(*control)) lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace

EFI_STATUS BuildSettingsTextExport(SettingsTextExport &out, const EFI_TIME &time) {
  out = SettingsTextExport{};
  std::vector<PoolPtr<CHAR16>> lines = CollectLines();
  if (lines.empty()) return EFI_NOT_FOUND;
  CHAR16 stamp[kStampChars] = {};
  UnicodeSPrint(stamp, kStampChars, kStampFormat, static_cast<INT32>(time.Year), static_cast<INT32>(time.Month),
                static_cast<INT32>(time.Day), static_cast<INT32>(time.Hour), static_cast<INT32>(time.Minute),
                static_cast<INT32>(time.Second));
  const UINTN endChars = StrLen(kLineEnd);
  // Each line sized as it is: the text takes exactly what it holds.
  UINTN chars = 1 + StrLen(stamp) + endChars;
  for (const PoolPtr<CHAR16> &line : lines) chars += StrLen(line.get()) + endChars;
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero((chars + 1) * sizeof(CHAR16));
  if (!text) return EFI_OUT_OF_RESOURCES;
  text[0] = kByteOrderMark;
  text[1] = 0;
  StrCatS(text.get(), chars + 1, stamp);
  StrCatS(text.get(), chars + 1, kLineEnd);
  for (const PoolPtr<CHAR16> &line : lines) {
    StrCatS(text.get(), chars + 1, line.get());
    StrCatS(text.get(), chars + 1, kLineEnd);
  }
  out.Text = std::move(text);
  out.Size = chars * sizeof(CHAR16);
  out.LineCount = static_cast<UINT32>(lines.size());
  return EFI_SUCCESS;
}
