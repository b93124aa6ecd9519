#include "engine/core/boot/priority_options.h"

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/legacy_order.h"
#include "engine/core/language_table.h"
#include "engine/core/order_markers.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/questions/package_strings.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"

namespace {

// Option flags: every option made here carries the first; the one at the
// question's own position is also the default.
constexpr UINT8 kBuiltOption = 0x01;
constexpr UINT8 kDefaultOption = 0x10;
constexpr UINTN kOptionTextOffset = 2;
constexpr UINTN kOptionFlagsOffset = 4;
constexpr UINTN kOptionValueOffset = 6;
// A one-byte question's options hold a one-byte value.
constexpr UINTN kMinimumTemplateLength = kOptionValueOffset + sizeof(UINT8);
constexpr UINT8 kEndLength = 2;
constexpr UINT8 kScopeBit = 0x80;
constexpr UINTN kPromptOffset = 2;
constexpr UINTN kHelpOffset = 4;
constexpr UINTN kVarStoreInfoOffset = 10;
constexpr UINTN kMaxTemplateLength = kClonedOptionSize;

void PutU16(UINT8 *at, UINT16 value) { CopyMem(at, &value, sizeof(value)); }
UINT16 GetU16(const UINT8 *at) { return static_cast<UINT16>(at[0] | at[1] << 8); }

// The question's first option, the pattern of every option written.
struct OptionTemplate {
  UINT8 Bytes[kMaxTemplateLength] = {};
  UINT8 Length = 0;
};

bool ReadTemplate(const ControlInfo &control, OptionTemplate *pattern) {
  const IfrOpcode question = QuestionOf(control);
  if (!question.Valid()) return false;
  const IfrOpcode first = question.Next();
  if (!first.Valid() || first.Op() != IfrOp::OneOfOption || first.Length() < kMinimumTemplateLength ||
      first.Length() > kMaxTemplateLength)
    return false;
  CopyMem(pattern->Bytes, first.Address(), first.Length());
  pattern->Length = first.Length();
  return true;
}

// Appends options after the cloned question and closes its scope.
class OptionWriter {
 public:
  OptionWriter(UINT8 *question, const OptionTemplate &pattern)
      : at_(question + OpcodeLength(question)), pattern_(pattern) {}

  void Add(EFI_STRING_ID text, UINT16 value, bool isDefault) {
    CopyMem(at_, pattern_.Bytes, pattern_.Length);
    PutU16(at_ + kOptionTextOffset, text);
    at_[kOptionFlagsOffset] = isDefault ? kBuiltOption | kDefaultOption : kBuiltOption;
    // The value at the option's width: one byte for a one-byte question; a
    // wider option keeps the pattern's upper bytes.
    const UINTN width = pattern_.Length - kOptionValueOffset;
    CopyMem(at_ + kOptionValueOffset, &value, width < sizeof(value) ? width : sizeof(value));
    at_ += pattern_.Length;
  }
  void End() {
    at_[0] = static_cast<UINT8>(IfrOp::End);
    at_[1] = static_cast<UINT8>(kEndLength | (at_[1] & kScopeBit));
  }

 private:
  static UINT8 OpcodeLength(const UINT8 *opcode) { return opcode[1] & ~kScopeBit; }
  UINT8 *at_ = nullptr;
  const OptionTemplate &pattern_;
};

// The string ids made for the options of one list, kept between builds of
// a page so that a rebuild reuses them.
struct OptionStrings {
  EFI_STRING_ID *Ids = nullptr;  // pool, one per option; kInvalidStringId none
  UINTN Count = 0;
  EFI_HII_HANDLE Handle = nullptr;
  EFI_STRING_ID Disabled = 0;
};
OptionStrings gBootOptionStrings;
OptionStrings gDriverOptionStrings;

// Ids of another package mean nothing here: the cache starts again.
bool PrepareStrings(OptionStrings &strings, UINTN count, EFI_HII_HANDLE handle) {
  if (strings.Handle != handle) {
    FreePoolAndNull(strings.Ids);
    strings.Count = 0;
    strings.Disabled = 0;
    strings.Handle = handle;
  }
  if (strings.Count >= count) return true;
  auto *ids = static_cast<EFI_STRING_ID *>(AllocatePool(count * sizeof(EFI_STRING_ID)));
  if (ids == nullptr) return false;
  for (UINTN i = 0; i < count; ++i) ids[i] = i < strings.Count ? strings.Ids[i] : kInvalidStringId;
  FreePool(strings.Ids);
  strings.Ids = ids;
  strings.Count = count;
  return true;
}

// A new string while values were changed (the page is built afresh);
// otherwise the kept one, set again when the name changed.
EFI_STRING_ID OptionStringId(OptionStrings &strings, UINTN index, const CHAR16 *name) {
  if (name == nullptr) name = u"";
  EFI_STRING_ID &id = strings.Ids[index];
  if (gValuesChanged == 0 && id != kInvalidStringId) {
    PoolPtr<CHAR16> shown(GetHiiStringCopy(strings.Handle, id, nullptr));
    if (!shown || StrCmp(shown.get(), name) != 0) HiiSetStringAllLanguages(strings.Handle, id, name);
    return id;
  }
  const EFI_STRING_ID added = AddStringInEveryLanguage(strings.Handle, name);
  if (added != 0) id = added;
  return added;
}

// The engine's "Disabled", copied into the formset's package once.
EFI_STRING_ID DisabledStringId(EFI_HII_HANDLE handle, EFI_STRING_ID *kept) {
  if (kept != nullptr && *kept != 0) return *kept;
  PoolPtr<CHAR16> text(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::Disabled), nullptr));
  const EFI_STRING_ID id = AddStringInEveryLanguage(handle, text ? text.get() : u"Disabled");
  if (kept != nullptr) *kept = id;
  return id;
}

// Options before the clone: the clone moves the control away from its package.
UINT8 *CloneWithTemplate(ControlInfo &control, UINTN options, OptionTemplate *pattern) {
  if (!ReadTemplate(control, pattern)) return nullptr;
  return CloneControlOpcodes(options, control);
}

void BuildOrderOptions(ControlInfo &control, UINT32 position, BootOption *list, UINTN count, UINT16 marker,
                       OptionStrings &strings, bool driver) {
  UINTN visible = 0;
  for (UINTN i = 0; i < count; ++i)
    if (!list[i].IsHidden()) ++visible;
  OptionTemplate pattern;
  UINT8 *question = CloneWithTemplate(control, visible + 1, &pattern);
  if (question == nullptr || !PrepareStrings(strings, count, control.Handle())) return;
  OptionWriter writer(question, pattern);
  for (UINTN i = 0; i < count; ++i) {
    if (list[i].IsHidden()) continue;
    const CHAR16 *name = driver ? list[i].Name : GetBootOptionName(list[i]);
    writer.Add(OptionStringId(strings, i, name), list[i].Number, i == position);
  }
  writer.Add(DisabledStringId(control.Handle(), &strings.Disabled), marker, false);
  writer.End();
  control.Help = GetHelpToken(QuestionOf(control));
}

// The question's text id, copied from its package into the engine's.
// Room for any code of the engine's languages and its NUL.
constexpr UINTN kLanguageCodeCapacity = 16;

// Each of the engine's languages gets the formset's text in that language
// (or the formset's fallback), so that the question reads right after the
// language changes.
void MoveStringToEngine(UINT8 *question, UINTN offset, EFI_HII_HANDLE from) {
  const EFI_STRING_ID source = GetU16(question + offset);
  PoolPtr<CHAR16> text(GetHiiStringCopy(from, source, nullptr));
  if (!text) return;
  const EFI_STRING_ID id = AddStringInEveryLanguage(gEngineHiiHandle, text.get());
  if (id == 0) return;
  PutU16(question + offset, id);
  for (const CHAR8 *code : kEngineStringLanguages) {
    CHAR16 language[kLanguageCodeCapacity] = {};
    AsciiToUnicode(code, language, kLanguageCodeCapacity);
    PoolPtr<CHAR16> translated(GetHiiStringCopy(from, source, language));
    if (translated) HiiSetStringForLanguage(gEngineHiiHandle, id, language, translated.get());
  }
}

}  // namespace

void BuildBootPriorityOptions(ControlInfo &control, UINT32 position) {
  BuildOrderOptions(control, position, gBootOptions, gBootOptionCount, gDisabledBootMarker, gBootOptionStrings, false);
}

void BuildDriverPriorityOptions(ControlInfo &control, UINT32 position) {
  BuildOrderOptions(control, position, gDriverOptions, gDriverOptionCount, gDisabledDriverMarker, gDriverOptionStrings,
                    true);
}

void BuildLegacyGroupOptions(ControlInfo &control, UINT32 position) {
  const BootOption *group = gCurrentLegacyGroup;
  const UINTN devices = group != nullptr ? group->DeviceCount : 0;
  OptionTemplate pattern;
  UINT8 *question = CloneWithTemplate(control, devices + 1, &pattern);
  if (question == nullptr) return;
  if (group != nullptr && question[0] == static_cast<UINT8>(IfrOp::OneOf))
    PutU16(question + kVarStoreInfoOffset,
           static_cast<UINT16>(GetU16(question + kVarStoreInfoOffset) + group->GroupOffset + kLegacyGroupHeaderSize));
  OptionWriter writer(question, pattern);
  for (UINTN d = 0; d < devices; ++d)
    writer.Add(AddStringInEveryLanguage(control.Handle(), group->Devices[d].Name), group->Devices[d].BbsIndex,
               d == position);
  writer.Add(DisabledStringId(control.Handle(), nullptr), gDisabledBootMarker, false);
  writer.End();
  control.Help = GetHelpToken(QuestionOf(control));
}

void FillLanguageQuestionOptions(ControlInfo &control) {
  OptionTemplate pattern;
  const EFI_HII_HANDLE formSet = control.Handle();
  UINT8 *question = CloneWithTemplate(control, gLanguageCount, &pattern);
  if (question == nullptr) return;
  OptionWriter writer(question, pattern);
  for (UINTN i = 0; i < gLanguageCount; ++i) {
    LanguageEntry &entry = gLanguages[i];
    if (entry.DisplayNameId == 0 && entry.DisplayName != nullptr)
      entry.DisplayNameId = AddStringInEveryLanguage(gEngineHiiHandle, entry.DisplayName);
    else if (entry.DisplayName != nullptr)
      HiiSetStringAllLanguages(gEngineHiiHandle, entry.DisplayNameId, entry.DisplayName);
    writer.Add(entry.DisplayNameId, static_cast<UINT16>(i), false);
  }
  writer.End();
  // The languages are named in the engine's languages, so the question is too.
  MoveStringToEngine(question, kPromptOffset, formSet);
  MoveStringToEngine(question, kHelpOffset, formSet);
  control.HiiHandle = reinterpret_cast<UINT64>(gEngineHiiHandle);
  control.Prompt = GetU16(question + kPromptOffset);
  control.Help = GetU16(question + kHelpOffset);
}

void FreePriorityOptionStrings() {
  for (OptionStrings *strings : {&gBootOptionStrings, &gDriverOptionStrings}) {
    FreePoolAndNull(strings->Ids);
    *strings = {};
  }
}

const UINT8 *GetControlConditionValue(const ControlInfo &control, UINT32 *variableIndex) {
  *variableIndex = GetConditionVariableIndex(control);
  std::optional<SpecialVariable> record;
  return FindConditionEqOpcode(control, variableIndex, &record);
}
