#include "engine/forms/special/template_copies.h"

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/priority_options.h"
#include "engine/core/cached_values.h"
#include "engine/core/language_table.h"
#include "engine/core/setup_data.h"
#include "engine/core/util/hii_strings.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/driver_health/driver_health_list.h"
#include "engine/forms/driver_health/driver_health_names.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/ifr_reader.h"
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/questions/package_strings.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"
#include "resources/setup_variables.h"

namespace {

// Room after a copy's opcodes, as the priority builders may need it.
constexpr UINTN kOpcodeSpare = 256;
constexpr UINTN kEqValueOffset = 4;      // EQ_ID_VAL: the value
constexpr UINTN kEqListValueOffset = 6;  // EQ_ID_VAL_LIST: the first value
constexpr UINTN kPromptOffset = 2;
constexpr UINTN kVarStoreInfoOffset = 10;
constexpr UINTN kPromptCapacity = 128;
constexpr UINTN kLanguageCodeCapacity = 16;  // any code of a formset's languages
constexpr UINT32 kMenuEntriesVariable = 4;
constexpr CHAR16 kLanguageCodesName[] = u"PlatformLangCodes";

void PutU16(UINT8 *at, UINT16 value) { CopyMem(at, &value, sizeof(value)); }

bool IsVariableNamed(UINT32 index, const CHAR16 *name) {
  const VariableInfo *info = SetupVariableInfo(index);
  if (info == nullptr) return false;
  CHAR16 own[sizeof(info->Name) / sizeof(CHAR16) + 1] = {};
  CopyMem(own, info->Name, sizeof(info->Name));
  return StrCmp(own, name) == 0;
}

// Entry i of a list of boot or driver options that the setup does not show.
bool IsHiddenEntry(UINT32 countVariable, UINT32 storage, UINT16 entry) {
  const bool bootList = countVariable == static_cast<UINT32>(SetupVariableIndex::BootOptionCount) ||
                        countVariable == static_cast<UINT32>(SetupVariableIndex::BootableEntryCount);
  const bool driverList = countVariable == static_cast<UINT32>(SetupVariableIndex::DriverOptionCount);
  constexpr UINT32 kShowsHidden[] = {9, 10, 24, 25};
  for (UINT32 index : kShowsHidden)
    if (storage == index) return false;
  if (bootList) return entry < gBootOptionCount && gBootOptions[entry].IsHidden();
  if (driverList) return entry < gDriverOptionCount && gDriverOptions[entry].IsHidden();
  return false;
}

// The template's bytes from its first condition to the end of its scope.
std::span<const UINT8> TemplateBytes(const ControlInfo &control) {
  const IfrOpcode question = QuestionOf(control);
  if (!question.Valid()) return {};
  const UINT8 *start = control.Condition() != nullptr && control.Condition() < question.Address() ? control.Condition()
                                                                                                  : question.Address();
  const UINTN end = question.Scope() ? IfrScopeEnd(question.Package(), question.Offset()) : question.NextOffset();
  if (end == 0) return {};
  return {start, static_cast<UINTN>(question.Package().data() + end - start)};
}

void SetCompareValue(ControlInfo &copy, UINT16 entry) {
  UINT32 variable = GetConditionVariableIndex(copy);
  std::optional<SpecialVariable> record;
  auto *eq = const_cast<UINT8 *>(FindConditionEqOpcode(copy, &variable, &record));
  if (eq == nullptr) return;
  if (eq[0] == static_cast<UINT8>(IfrOp::EqIdVal)) PutU16(eq + kEqValueOffset, entry);
  if (eq[0] == static_cast<UINT8>(IfrOp::EqIdValList)) PutU16(eq + kEqListValueOffset, entry);
}

// The template's prompt with the copy's position, as a string of its own,
// numbered in each language of the formset from that language's prompt, so
// that the row reads right after the language changes.
void NumberPrompt(ControlInfo &copy, UINT8 *question, UINT16 position) {
  const EFI_STRING_ID source = GetPromptToken(QuestionOf(copy));
  PoolPtr<CHAR16> format(GetHiiStringCopy(copy.Handle(), source, nullptr));
  CHAR16 prompt[kPromptCapacity] = {};
  UnicodeSPrint(prompt, kPromptCapacity, format && format[0] != 0 ? format.get() : u" ", position);
  // The copy at this position of this template is made again on each
  // opening of its page: it gets the string made the first time.
  const EFI_STRING_ID id = MadeStringInEveryLanguage(copy.Handle(), {.Source = source, .First = position}, prompt);
  if (id == 0) return;
  PoolPtr<CHAR8> languages(GetSupportedLanguages(copy.Handle()));
  for (CHAR8 *start = languages.get(); start != nullptr && *start != 0;) {
    CHAR8 *end = start;
    while (*end != 0 && *end != ';') ++end;
    const bool last = *end == 0;
    *end = 0;
    CHAR16 language[kLanguageCodeCapacity] = {};
    AsciiToUnicode(start, language, kLanguageCodeCapacity);
    PoolPtr<CHAR16> own(GetHiiStringCopy(copy.Handle(), source, language));
    if (own && own[0] != 0) {
      UnicodeSPrint(prompt, kPromptCapacity, own.get(), position);
      HiiSetStringForLanguage(copy.Handle(), id, language, prompt);
    }
    if (last) break;
    start = end + 1;
  }
  PutU16(question + kPromptOffset, id);
  copy.Prompt = id;
}

void SetPrompt(ControlInfo &copy, UINT8 *question, const CHAR16 *text) {
  if (text == nullptr || text[0] == 0) return;
  const EFI_STRING_ID id = AddStringInEveryLanguage(copy.Handle(), text);
  if (id == 0) return;
  PutU16(question + kPromptOffset, id);
  copy.Prompt = id;
}

// The n-th top page of the formsets that the setup data does not cover.
PageInfo *DynamicTopPage(UINT16 n) {
  UINT16 seen = 0;
  const UINT32 count = GetPageCount();
  for (UINT32 index = 0; index < count; ++index) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(index, &page)) || page == nullptr || !page->HasHandle()) continue;
    if ((page->Flags & page_flags::kDynamicTop) == 0) continue;
    if (seen++ == n) return page;
  }
  return nullptr;
}

// A link copy names what its entry stands for; without a text the
// template's prompt stays.
void FillSpecialLinkText(ControlInfo &copy, UINT8 *question, const SpecialVariable &record, UINT16 entry) {
  switch (record.Kind) {
    case SpecialKind::BootEntries:
      SetPrompt(copy, question, GetBootNowOptionName(entry, 0, TRUE));
      break;
    case SpecialKind::DynamicPageLinks: {
      PageInfo *page = DynamicTopPage(entry);
      if (page == nullptr) return;
      PoolPtr<CHAR16> title(GetHiiStringCopy(page->Handle(), page->Title, nullptr));
      SetPrompt(copy, question, title.get());
      copy.DestinationPage = page->PageIndex;
      // The driver's page leads back to the page of its link, also after a
      // driver's update has parsed its formset again.
      page->ParentPage = copy.PageIndex;
      gDynamicFormSetParentPage = copy.PageIndex;
      break;
    }
    case SpecialKind::DriverHealthDrivers: {
      PoolPtr<CHAR16> name(GetDriverHealthDriverName(entry));
      SetPrompt(copy, question, name.get());
      break;
    }
    case SpecialKind::DriverHealthControllers: {
      PoolPtr<CHAR16> name(GetDriverHealthControllerName(DriverHealthNodeAt(entry)));
      SetPrompt(copy, question, name.get());
      break;
    }
    default:
      break;
  }
}

void BuildOptions(ControlInfo &copy, const SpecialVariable &record, UINT16 entry) {
  const UINT32 storage = copy.VariableIndex;
  switch (record.Kind) {
    case SpecialKind::BootEntries:
      if (storage == setup_index::kBootOrder) BuildBootPriorityOptions(copy, entry);
      break;
    case SpecialKind::Languages:
      if (gLanguageCount != 0) FillLanguageQuestionOptions(copy);
      break;
    case SpecialKind::LegacyGroups:
      BuildLegacyGroupOptions(copy, entry);
      break;
    case SpecialKind::DriverOrder:
      if (storage == setup_index::kDriverOrder) BuildDriverPriorityOptions(copy, entry);
      break;
    default:
      break;
  }
}

}  // namespace

std::optional<SpecialVariable> TemplateRecord(const ControlInfo &control) {
  std::optional<SpecialVariable> record;
  if (GetConditionCompareValue(control, &record) != kTemplateCompareValue) return std::nullopt;
  return record;
}

UINT16 TemplateEntryCount(const ControlInfo &control) {
  const UINT32 variable = GetConditionVariableIndex(control);
  if (variable == kMenuEntriesVariable) RefreshCachedVariable(variable);
  if (IsVariableNamed(variable, kLanguageCodesName)) return 1;
  // The Driver Health counts change while setup runs: the drivers' when one
  // loads, the controllers' each time a driver is chosen.
  if (std::optional<SpecialVariable> record = TemplateRecord(control)) {
    if (record->Kind == SpecialKind::DriverHealthDrivers) PublishDriverHealthDriverCount();
    if (record->Kind == SpecialKind::DriverHealthDrivers || record->Kind == SpecialKind::DriverHealthControllers)
      RefreshCachedVariable(variable);
  }
  UINT16 count = 0;
  if (EFI_ERROR(GetVariableValue(variable, 0, sizeof(count), &count, FALSE))) return 0;
  return count;
}

void AnnounceTemplateExpansion(const ControlInfo &control, const SpecialVariable &record) {
  if (record.Has(special_flags::kAnnounceExpansion)) CallFormCallbackChanged(control.Handle(), kExpansionQuestionId, 0);
}

TemplateCopy CopyTemplateForEntry(const ControlInfo &control, const SpecialVariable &record, UINT16 entry,
                                  UINT16 visiblePosition) {
  TemplateCopy copy;
  if (IsHiddenEntry(GetConditionVariableIndex(control), control.VariableIndex, entry)) return copy;
  const std::span<const UINT8> bytes = TemplateBytes(control);
  if (bytes.empty()) return copy;
  const UINTN recordSize = ControlRecordSize(control.ValueWidthCopy, control.DefaultCount);
  copy.Control = static_cast<ControlInfo *>(AllocateCopyPool(recordSize, &control));
  copy.Opcodes = static_cast<UINT8 *>(AllocateZeroPool(bytes.size() + kOpcodeSpare));
  if (copy.Control == nullptr || copy.Opcodes == nullptr) {
    FreeTemplateCopy(copy);
    return copy;
  }
  CopyMem(copy.Opcodes, bytes.data(), bytes.size());
  RememberOpcodeBlock({copy.Opcodes, bytes.size() + kOpcodeSpare});
  const UINTN questionAt = static_cast<UINTN>(control.Question() - bytes.data());
  UINT8 *question = copy.Opcodes + questionAt;
  copy.Control->ConditionOpcode = questionAt != 0 ? copy.Opcodes : nullptr;
  copy.Control->QuestionOpcode = question;

  SetCompareValue(*copy.Control, entry);
  if (question[0] == static_cast<UINT8>(IfrOp::OneOf)) {
    NumberPrompt(*copy.Control, question, visiblePosition);
    PutU16(question + kVarStoreInfoOffset, static_cast<UINT16>(entry * sizeof(UINT16)));
  }
  BuildOptions(*copy.Control, record, entry);
  if (question[0] == static_cast<UINT8>(IfrOp::Ref)) FillSpecialLinkText(*copy.Control, question, record, entry);
  return copy;
}

void FreeTemplateCopy(TemplateCopy &copy) {
  if (copy.Opcodes != nullptr) ForgetOpcodeBlock(copy.Opcodes);
  // A builder may have moved the question into a block of its own.
  if (copy.Control != nullptr && !OpcodeBytesOf(copy.Control->QuestionOpcode).empty()) {
    const UINT8 *block = OpcodeBytesOf(copy.Control->QuestionOpcode).data();
    if (block != copy.Opcodes && FindPackageOfOpcode(block).empty()) {
      ForgetOpcodeBlock(block);
      FreePool(const_cast<UINT8 *>(block));
    }
  }
  FreePoolAndNull(copy.Opcodes);
  FreePoolAndNull(copy.Control);
}
