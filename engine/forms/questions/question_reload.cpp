#include "engine/forms/questions/question_reload.h"

#include "engine/core/variable_cache.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"
#include "platform/pool.h"

namespace {

bool HasStoredValue(UINT16 type) {
  switch (type) {
    case control_type::kDate:
    case control_type::kTime:
    case control_type::kOneOf:
    case control_type::kCheckBox:
    case control_type::kSwitch:
    case control_type::kNumeric:
    case control_type::kPassword:
    case control_type::kOrderedList:
    case control_type::kString:
      return true;
    default:
      return false;
  }
}

// A date or time kept by the clock or as the wake-up time, not in a variable.
bool KeptByTheClock(const ControlInfo &control, const IfrOpcode &question) {
  if (control.Type() != control_type::kDate && control.Type() != control_type::kTime) return false;
  const UINTN flagsAt = question.Op() == IfrOp::Ref ? ifr_offset::kQuestionFlags : ifr_offset::kKindFlags;
  return (question.U8(flagsAt) & kIfrDateTimeStorageMask) != 0;
}

}  // namespace

EFI_STATUS LoadControlDefaultValue(const ControlInfo &control) {
  if (!HasStoredValue(control.Type())) return EFI_UNSUPPORTED;
  const IfrOpcode question = QuestionOf(control);
  if (!question.Valid()) return EFI_UNSUPPORTED;
  if (KeptByTheClock(control, question)) return EFI_SUCCESS;
  VariableCacheEntry *current = gVariableCache.Entry(control.VariableIndex);
  if (current == nullptr || current->Buffer == nullptr || current->Size == 0) return EFI_NOT_FOUND;

  const UINT64 offset = GetQuestionVarOffset(control);
  const UINT64 width = GetQuestionWidth(question);
  UINT64 size = 0;
  const PoolPtr<UINT8> stored(ReadVariableByIndex(control.VariableIndex, &size));
  if (!stored || size < offset + width || current->Size < offset + width) return EFI_UNSUPPORTED;
  if (CompareMem(stored.get() + offset, current->Buffer + offset, width) != 0) {
    CopyMem(current->Buffer + offset, stored.get() + offset, width);
    return EFI_SUCCESS;
  }
  if ((control.Flags & control_flags::kInteractive) != 0)
    return CallFormCallback(control, control.QuestionId, nullptr, EngineAction::Retrieve);
  return EFI_SUCCESS;
}
