/*
 * Walks the setup engine's pages and appends a line for questions whose displayed value has
 * changed. Whole pages are filtered first, then each control passes a chain of checks on its type,
 * variable and visibility. What remains is read twice, from the entry snapshot and from the
 * current values, and both readings go through the same formatting for the question's type. The
 * two resulting texts decide whether there is a change, not the raw bytes.
 */
#include "board/change_log/changed_settings.h"

#include "board/advanced_mode/tool_forms.h"
#include "board/change_log/entry_text.h"
#include "engine/core/cached_values.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/ifr_opcodes.h"
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/questions/control_conditions.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/questions/question_options.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/memory.h"
#include "platform/strings.h"
#include "ui/runtime/setup/page_lookup.h"
#include "ui/runtime/setup_main/entry_snapshot.h"

namespace {

// Forms beside the frame's tools whose rows the summary passes over too.
constexpr EFI_FORM_ID kNotSummarised[] = {setup_form::kWideText, setup_form::kSlots, 10457, 10040};
// NUMERIC flags: the display in bits 4-5.
constexpr UINT8 kNumericDisplayMask = 0x30;
// The number readers fill a single UINT64, so TextsOf must turn away wider questions before
// calling them.
constexpr UINT32 kMaxNumberWidth = sizeof(UINT64);

bool IsToolForm(UINT16 formId) {
  if (IsFrameToolForm(formId)) return true;
  for (EFI_FORM_ID form : kNotSummarised) {
    if (form == formId) return true;
  }
  return false;
}

bool ListsSettings(const PageInfo &page) {
  return page.FormId != 0 && (page.Flags & page_flags::kDynamicTop) == 0 && !IsToolForm(page.FormId) &&
         IsBoardSetupPage(page);
}

bool IsListedType(UINT16 type) {
  return type == control_type::kOneOf || type == control_type::kCheckBox || type == control_type::kSwitch ||
         type == control_type::kNumeric || type == control_type::kString;
}

// A greyed question counts as shown: the user cannot edit it, but can still see its value change.
bool IsShown(const ControlInfo &control) {
  const ControlConditionState state = CheckControlCondition(control);
  return state == ControlConditionState::Active || state == ControlConditionState::Greyed;
}

// Where a question keeps its value.
struct ValuePlace {
  UINT32 Variable = kNoVariable;
  UINT32 Offset = 0;
  UINT32 Width = 0;
};

// The two texts of one question, as the user sees them.
struct ValueTexts {
  PoolPtr<CHAR16> Stored;
  PoolPtr<CHAR16> Current;
};

// The bytes of the question in the snapshot; zeros past its end.
void ReadStored(const ValuePlace &place, void *out) {
  // The whole width is cleared first, so a missing entry or one that ends early reads as zeros
  // instead of leftovers.
  ZeroMem(out, place.Width);
  const VariableCacheEntry *entry = EntryValueOf(place.Variable);
  // The offset check also keeps the subtraction below from wrapping round.
  if (entry == nullptr || entry->Buffer == nullptr || place.Offset >= entry->Size) return;
  const UINT64 available = entry->Size - place.Offset;
  // With an entry of 10 bytes, offset 8 and width 4, two bytes are available; they are copied and
  // the other two stay zero.
  CopyMem(out, entry->Buffer + place.Offset, available < place.Width ? available : place.Width);
}

// Needs a width of at most 8. Narrower values fill the low bytes, and the zeros above them let the
// result be compared with option values directly.
UINT64 StoredNumber(const ValuePlace &place) {
  UINT64 value = 0;
  ReadStored(place, &value);
  return value;
}

UINT64 CurrentNumber(const ValuePlace &place) {
  UINT64 value = 0;
  GetVariableValue(place.Variable, place.Offset, place.Width, &value, FALSE);
  return value;
}

// The index of the first option of the value; 0 when none has it.
UINT16 OptionIndexOf(UINT64 value, const UINT64 *values, UINT16 count) {
  for (UINT16 index = 0; index < count; ++index) {
    if (values[index] == value) return index;
  }
  return 0;
}

// The stripped text gets its own owner while the raw string is freed on return. A missing string
// gives an empty pointer, which makes CollectControl drop the question.
PoolPtr<CHAR16> OptionText(EFI_HII_HANDLE handle, UINT16 stringId) {
  PoolPtr<CHAR16> raw(GetHiiStringCopy(handle, stringId, nullptr));
  if (!raw) return raw;
  return PoolPtr<CHAR16>(StripEscapeSequences(raw.get()));
}

ValueTexts OptionTexts(const ControlInfo &control, const ValuePlace &place) {
  // Passed by address below, so the option texts must be looked up with this handle as it stands
  // after GetQuestionOptions.
  EFI_HII_HANDLE handle = control.Handle();
  PoolPtr<UINT16> ids;
  PoolPtr<UINT64> values;
  UINT16 count = 0;
  UINT16 callbackFlag = 0;
  UINT16 questionId = 0;
  if (EFI_ERROR(GetQuestionOptions(control, &handle, ids.out(), values.out(), &count, &callbackFlag, &questionId)) ||
      count == 0) {
    return {};
  }
  // A value that matches no option shows as the first one. With values 0, 1 and 3, a stored 2
  // gives index 0 and a current 3 gives index 2; two different unmatched values give the same text
  // and no line.
  const UINT16 current = OptionIndexOf(CurrentNumber(place), values.get(), count);
  const UINT16 before = OptionIndexOf(StoredNumber(place), values.get(), count);
  // The order follows ValueTexts, stored before current; swapping them would reverse the arrow in
  // the line.
  return {OptionText(handle, ids[before]), OptionText(handle, ids[current])};
}

ValueTexts NumberTexts(const ControlInfo &control, const ValuePlace &place) {
  const auto display =
      static_cast<NumericDisplay>(QuestionOf(control).U8(ifr_offset::kKindFlags) & kNumericDisplayMask);
  return {FormatNumericValue(StoredNumber(place), place.Width, display),
          FormatNumericValue(CurrentNumber(place), place.Width, display)};
}

// Both strings read whole, with room for a terminator past an odd width.
ValueTexts StringTexts(const ValuePlace &place) {
  const UINT32 bytes = (place.Width / 2) * 2 + sizeof(CHAR16);
  ValueTexts texts{PoolPtr<CHAR16>::AllocateZero(bytes), PoolPtr<CHAR16>::AllocateZero(bytes)};
  // One failed allocation gives up both texts, so the caller never compares half a pair.
  if (!texts.Stored || !texts.Current) return {};
  ReadStored(place, texts.Stored.get());
  GetVariableValue(place.Variable, place.Offset, place.Width, texts.Current.get(), FALSE);
  return texts;
}

// Too wide a number gives empty texts, which CollectControl takes as nothing to list.
ValueTexts TextsOf(const ControlInfo &control, const ValuePlace &place) {
  switch (control.Type()) {
    case control_type::kOneOf:
    case control_type::kCheckBox:
    case control_type::kSwitch:
      return place.Width <= kMaxNumberWidth ? OptionTexts(control, place) : ValueTexts{};
    case control_type::kNumeric:
      return place.Width <= kMaxNumberWidth ? NumberTexts(control, place) : ValueTexts{};
    // Only strings get here, because CollectControl lets through no types but those of
    // IsListedType. A type added there needs its own case here unless it is text.
    default:
      return StringTexts(place);
  }
}

void CollectControl(const ControlInfo &control, ChangeEntries &entries) {
  if (!IsListedType(control.Type()) || control.VariableIndex == kNoVariable) return;
  const IfrOpcode question = QuestionOf(control);
  if (!question.Valid() || !IsShown(control)) return;
  // Rows copied per boot or driver entry belong to their lists.
  if (GetConditionCompareValue(control, nullptr) != kNoCompareValue) return;
  const ValuePlace place{control.VariableIndex, GetQuestionVarOffset(control), GetQuestionWidth(question)};
  // Besides having nothing to compare, a width of 0 would make SignExtend shift by all 64 bits,
  // which C++ leaves undefined.
  if (place.Width == 0) return;
  const ValueTexts texts = TextsOf(control, place);
  // Comparing what the user sees hides differences that would print as "X [A]->[A]". An empty
  // pointer means a text could not be made.
  if (!texts.Stored || !texts.Current || StrCmp(texts.Stored.get(), texts.Current.get()) == 0) return;
  PoolPtr<CHAR16> prompt(GetHiiStringCopy(control.Handle(), GetPromptToken(question), nullptr));
  // A prompt that was not found stays null here, and FormatChangeEntry then writes an empty one.
  TrimSpaces(prompt.get());
  entries.Append(FormatChangeEntry(prompt.get(), texts.Stored.get(), texts.Current.get()));
}

}  // namespace

// Appends without clearing, so a caller that wants a new list must empty entries first, as
// CollectChanges does.
void CollectChangedSettings(ChangeEntries &entries) {
  const UINT32 pages = GetPageCount();
  for (UINT32 pageIndex = 0; pageIndex < pages; ++pageIndex) {
    PageInfo *page = nullptr;
    // A page or control that cannot be read is passed over and the walk goes on with the next.
    if (GetPageInfo(pageIndex, &page) != EFI_SUCCESS || page == nullptr || !ListsSettings(*page)) continue;
    UINT32 count = 0;
    if (GetPageControlCount(pageIndex, &count) != EFI_SUCCESS) continue;
    for (UINT32 index = 0; index < count; ++index) {
      ControlInfo *control = nullptr;
      if (GetPageControl(pageIndex, index, &control) == EFI_SUCCESS && control != nullptr)
        CollectControl(*control, entries);
    }
  }
}
