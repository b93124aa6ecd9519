#include "engine/core/save/load_defaults.h"

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/option_variables.h"
#include "engine/core/cached_values.h"
#include "engine/core/defaults/default_legacy_order.h"
#include "engine/core/hook_table.h"
#include "engine/core/reset_request.h"
#include "engine/core/save/legacy_group_memory.h"
#include "engine/core/save/password_keeper.h"
#include "engine/core/save/save_events.h"
#include "engine/core/save/save_prompts.h"
#include "engine/core/util/named_event.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"

namespace {

// The question whose default its driver alone decides.
constexpr UINT16 kDriverDefaultedQuestion = 0x3812;
constexpr UINT16 kNoOffset = 0xFFFF;

// Values no defaults set holds: the language, the user defaults, the
// counts and the defaults-loaded mark, and the platform's own records.
bool NeverDefaulted(UINT32 index) {
  constexpr UINT32 kKept[] = {1, 3, 6, 9, 10, 13, 15, 24, 25};
  for (UINT32 kept : kKept)
    if (index == kept) return true;
  return false;
}

// True when the driver set the default itself.
bool DriverSetDefault(const ControlInfo &control) {
  return CallFormCallback(control, control.QuestionId, nullptr, EngineAction::DefaultStandard) != EFI_UNSUPPORTED;
}

}  // namespace

void LoadDefaultOrder(UINT32 index, const VariableCacheEntry &source) {
  VariableCacheEntry *current = gVariableCache.Entry(index);
  const bool driver = index == setup_index::kDriverOrder;
  const BootOption *options = driver ? gDriverOptions : gBootOptions;
  const UINTN count = driver ? gDriverOptionCount : gBootOptionCount;
  if (current == nullptr || options == nullptr || count == 0) return;
  auto *order = static_cast<UINT16 *>(AllocatePool(count * sizeof(UINT16)));
  if (order == nullptr) return;
  UINTN placed = 0;
  auto place = [&](UINT16 number) {
    for (UINTN i = 0; i < placed; ++i)
      if (order[i] == number) return;
    if (placed < count) order[placed++] = number;
  };
  const OrderView defaults({source.Buffer, static_cast<UINTN>(source.Size)});
  for (UINTN i = 0; i < defaults.Count(); ++i) {
    const UINT16 number = defaults.At(i);
    for (UINTN o = 0; o < count; ++o)
      if (options[o].Number == number) place(number);
  }
  for (UINTN o = 0; o < count; ++o) place(options[o].Number);
  MoveHiddenLast(order, placed, options, count);
  FreePool(current->Buffer);
  current->Buffer = reinterpret_cast<UINT8 *>(order);
  current->Size = placed * sizeof(UINT16);
}

namespace {

void LoadControlDefault(const ControlInfo &control, const VariableCache &defaults) {
  if ((control.Flags & control_flags::kInteractive) != 0) {
    if (control.QuestionId == kDriverDefaultedQuestion || DriverSetDefault(control)) return;
  }
  if ((control.Flags & control_flags::kDefaultFromExpression) != 0) return;
  // Passwords are never reset to a default.
  if (control.Type() == control_type::kPassword) return;

  const UINT32 index = control.VariableIndex;
  const VariableCacheEntry *source = defaults.Entry(index);
  if (source == nullptr || source->Size == 0 || source->Buffer == nullptr || NeverDefaulted(index)) return;
  if (index == setup_index::kBootOrder || index == setup_index::kDriverOrder) return LoadDefaultOrder(index, *source);
  if (index == setup_index::kLegacyDevOrder) {
    if (VariableCacheEntry *current = gVariableCache.Entry(index)) RebuildLegacyOrderDefault(*current, *source);
    return;
  }
  const UINT16 width =
      control.Type() == control_type::kOrderedList ? control.ValueWidth : GetQuestionWidth(QuestionOf(control));
  const UINT16 offset = GetQuestionVarOffset(control);
  if (width == 0 || offset == kNoOffset || source->Size < UINT64{offset} + width) return;
  ReadWriteCachedValue(true, gVariableCache, index, offset, width, source->Buffer + offset);
}

void LoadPageDefaults(UINT32 pageIndex, const VariableCache &defaults) {
  PageInfo *page = nullptr;
  if (EFI_ERROR(GetPageInfo(pageIndex, &page)) || !page->HasHandle()) return;
  UINT32 count = 0;
  if (EFI_ERROR(GetPageControlCount(pageIndex, &count))) return;
  for (UINT32 i = 0; i < count; ++i) {
    ControlInfo *control = nullptr;
    if (EFI_ERROR(GetPageControl(pageIndex, i, &control)) || control == nullptr || control->QuestionOpcode == nullptr)
      continue;
    LoadControlDefault(*control, defaults);
  }
}

}  // namespace

void LoadDefaultValues(VariableCache *defaults, const MessageBoxRecord *record) {
  if (defaults == nullptr || !defaults->Exists()) return;
  if (record != nullptr && AskConfirmation(*record) != ConfirmActionOk) return;
  const RememberedLegacyGroup group = RememberLegacyGroup();
  gCallingAllCallbacks = true;
  {
    PasswordKeeper passwords;
    const UINT32 pages = GetPageCount();
    for (UINT32 page = 0; page < pages; ++page) LoadPageDefaults(page, *defaults);
  }
  SignalNamedEvent(kDefaultsLoadedEventGuid);
  gCallingAllCallbacks = false;
  RestoreLegacyGroup(group);
  gResetRequested = 1;
  HookAfterLoadDefaults();
}
