#include "engine/forms/questions/question_options.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/questions/control_conditions.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"

namespace {

constexpr UINT16 kOptionGrowth = 10;
constexpr UINTN kOptionType = offsetof(IfrOneOfOption, Type);
constexpr UINTN kOptionValue = sizeof(IfrOneOfOption);
constexpr UINTN kOptionText = offsetof(IfrOneOfOption, Option);

struct Option {
  UINT16 Text = 0;
  UINT64 Value = 0;
  UINT8 Type = 0;
};

UINT64 OptionValue(const IfrOpcode &option) {
  switch (static_cast<IfrType>(option.U8(kOptionType))) {
    case IfrType::Uint16:
      return option.U16(kOptionValue);
    case IfrType::Uint32:
      return option.U32(kOptionValue);
    case IfrType::Uint64:
      return option.U64(kOptionValue);
    default:
      return option.U8(kOptionValue);
  }
}

// Calls visit for each offered option in order; stops when visit says so.
template <typename Visit>
void ForEachOfferedOption(const ControlInfo &control, Visit visit) {
  const IfrOpcode question = QuestionOf(control);
  if (!question.Valid() || !question.Scope()) return;
  const UINTN end = IfrScopeEnd(question.Package(), question.Offset());
  if (end == 0) return;
  UINTN depth = 0;
  const UINT8 *outerCondition = nullptr;
  UINTN conditionDepth = 0;
  for (IfrOpcode opcode = question.Next(); opcode.Valid() && opcode.Offset() < end; opcode = opcode.Next()) {
    if (opcode.Op() == IfrOp::End) {
      if (depth == 0) break;
      if (--depth == conditionDepth && outerCondition != nullptr) outerCondition = nullptr;
      continue;
    }
    if (opcode.IsCondition() && outerCondition == nullptr && depth == 0) {
      outerCondition = opcode.Address();
      conditionDepth = depth;
    }
    if (opcode.Op() == IfrOp::OneOfOption) {
      const bool hidden =
          outerCondition != nullptr &&
          CheckOptionCondition(control, outerCondition, opcode.Address()) == ControlConditionState::Hidden;
      if (!hidden && !visit(Option{opcode.U16(kOptionText), OptionValue(opcode), opcode.U8(kOptionType)})) return;
    }
    if (opcode.Scope()) ++depth;
  }
}

}  // namespace

EFI_STATUS GetQuestionOptions(const ControlInfo &control, EFI_HII_HANDLE *textHandle, UINT16 **stringIds,
                              UINT64 **values, UINT16 *count, UINT16 *callbackFlag, UINT16 *questionId) {
  FreePoolAndNull(*stringIds);
  if (values != nullptr) FreePoolAndNull(*values);
  *count = 0;
  const IfrOpcode question = QuestionOf(control);
  if (callbackFlag != nullptr && (question.U8(ifr_offset::kQuestionFlags) & ifr_question_flags::kCallback) != 0) {
    *callbackFlag = 1;
    if (questionId != nullptr) *questionId = question.U16(ifr_offset::kQuestionId);
  }

  UINT16 capacity = kOptionGrowth;
  PoolPtr<UINT16> ids(static_cast<UINT16 *>(AllocateZeroPool(capacity * sizeof(UINT16))));
  PoolPtr<UINT64> numbers(static_cast<UINT64 *>(AllocateZeroPool(capacity * sizeof(UINT64))));
  if (!ids || !numbers) return EFI_OUT_OF_RESOURCES;
  UINT16 used = 0;
  auto add = [&](UINT16 text, UINT64 value) {
    if (used == capacity) {
      const UINT16 grown = static_cast<UINT16>(capacity + kOptionGrowth);
      auto *moreIds =
          static_cast<UINT16 *>(ReallocatePoolCopy(ids.get(), capacity * sizeof(UINT16), grown * sizeof(UINT16)));
      if (moreIds == nullptr) return false;
      ids.release();
      ids.reset(moreIds);
      auto *moreValues =
          static_cast<UINT64 *>(ReallocatePoolCopy(numbers.get(), capacity * sizeof(UINT64), grown * sizeof(UINT64)));
      if (moreValues == nullptr) return false;
      numbers.release();
      numbers.reset(moreValues);
      capacity = grown;
    }
    ids[used] = text;
    numbers[used] = value;
    ++used;
    return true;
  };

  if (question.Op() == IfrOp::CheckBox) {
    add(static_cast<UINT16>(EngineString::Disabled), 0);
    add(static_cast<UINT16>(EngineString::Enabled), 1);
    if (textHandle != nullptr) *textHandle = gEngineHiiHandle;
  } else if (question.Op() == IfrOp::OneOf || question.Op() == IfrOp::OrderedList) {
    ForEachOfferedOption(control, [&](const Option &option) { return add(option.Text, option.Value); });
  }
  *count = used;
  *stringIds = ids.release();
  if (values != nullptr) *values = numbers.release();
  return EFI_SUCCESS;
}

bool FirstOfferedOptionType(const ControlInfo &control, UINT8 *type) {
  bool found = false;
  ForEachOfferedOption(control, [&](const Option &option) {
    *type = option.Type;
    found = true;
    return false;
  });
  return found;
}
