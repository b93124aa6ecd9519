#include "engine/forms/questions/question_accessors.h"

#include "engine/core/cached_values.h"
#include "engine/core/setup_data.h"
#include "engine/forms/questions/question_options.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"

namespace {

// Where NUMERIC keeps its minimum, maximum and step, by value size.
struct NumericLayout {
  UINTN Minimum;
  UINTN Maximum;
  UINTN Step;
};
constexpr UINTN kNumericRanges = sizeof(IfrFlaggedQuestion);
constexpr NumericLayout kNumericLayouts[] = {
    {kNumericRanges, kNumericRanges + 1, kNumericRanges + 2},
    {kNumericRanges, kNumericRanges + 2, kNumericRanges + 4},
    {kNumericRanges, kNumericRanges + 4, kNumericRanges + 8},
    {kNumericRanges, kNumericRanges + 8, kNumericRanges + 16},
};

constexpr UINTN kPasswordMinSize = offsetof(IfrPassword, MinSize);
constexpr UINTN kPasswordMaxSize = offsetof(IfrPassword, MaxSize);
constexpr UINTN kStringMinSize = offsetof(IfrString, MinSize);
constexpr UINTN kStringMaxSize = offsetof(IfrString, MaxSize);
constexpr UINTN kOrderedListMaxContainers = offsetof(IfrOrderedList, MaxContainers);
constexpr UINTN kFormTitle = offsetof(IfrForm, FormTitle);
constexpr UINTN kFormSetTitle = offsetof(IfrFormSet, FormSetTitle);
constexpr UINT16 kDateWidth = 4;
constexpr UINT16 kTimeWidth = 3;
constexpr UINT8 kFirstMonth = 1;
constexpr UINT8 kLastMonth = 12;
constexpr UINT8 kFirstDay = 1;
constexpr UINT8 kLastDay = 31;
constexpr UINT8 kLastHour = 23;
constexpr UINT8 kLastMinute = 59;
constexpr UINT8 kLastSecond = 59;

UINT8 NumericSize(const IfrOpcode &opcode) { return opcode.U8(ifr_offset::kKindFlags) & kIfrNumericSizeMask; }

UINT64 NumericField(const IfrOpcode &opcode, UINTN offset) {
  switch (NumericSize(opcode)) {
    case 0:
      return opcode.U8(offset);
    case 1:
      return opcode.U16(offset);
    case 2:
      return opcode.U32(offset);
    default:
      return opcode.U64(offset);
  }
}

enum class DateTimeStorage : UINT8 { Variable = 0x00, RealTimeClock = 0x10, WakeUp = 0x20, Unsupported = 0x30 };

}  // namespace

namespace {

struct OpcodeBlock {
  const UINT8 *Base = nullptr;
  UINTN Size = 0;
};
constexpr UINTN kBlockGrowth = 16;
OpcodeBlock *gOpcodeBlocks = nullptr;
UINTN gOpcodeBlockCount = 0;
UINTN gOpcodeBlockCapacity = 0;

}  // namespace

std::span<const UINT8> OpcodeBytesOf(const void *opcode) {
  const std::span<const UINT8> package = FindPackageOfOpcode(opcode);
  if (!package.empty()) return package;
  const auto *address = static_cast<const UINT8 *>(opcode);
  for (UINTN i = 0; i < gOpcodeBlockCount; ++i) {
    const OpcodeBlock &block = gOpcodeBlocks[i];
    if (address >= block.Base && address < block.Base + block.Size) return {block.Base, block.Size};
  }
  return {};
}

void RememberOpcodeBlock(std::span<const UINT8> block) {
  if (gOpcodeBlockCount == gOpcodeBlockCapacity) {
    const UINTN capacity = gOpcodeBlockCapacity + kBlockGrowth;
    auto *grown = static_cast<OpcodeBlock *>(
        ReallocatePoolCopy(gOpcodeBlocks, gOpcodeBlockCapacity * sizeof(OpcodeBlock), capacity * sizeof(OpcodeBlock)));
    if (grown == nullptr) return;
    gOpcodeBlocks = grown;
    gOpcodeBlockCapacity = capacity;
  }
  gOpcodeBlocks[gOpcodeBlockCount++] = {block.data(), block.size()};
}

void ReleaseOpcodeBlocks() {
  for (UINTN i = 0; i < gOpcodeBlockCount; ++i) FreePool(const_cast<UINT8 *>(gOpcodeBlocks[i].Base));
  FreePoolAndNull(gOpcodeBlocks);
  gOpcodeBlockCount = 0;
  gOpcodeBlockCapacity = 0;
}

void ForgetOpcodeBlock(const void *block) {
  for (UINTN i = 0; i < gOpcodeBlockCount; ++i) {
    if (gOpcodeBlocks[i].Base != block) continue;
    gOpcodeBlocks[i] = gOpcodeBlocks[--gOpcodeBlockCount];
    return;
  }
}

IfrOpcode OpcodeAt(const void *opcode) {
  if (opcode == nullptr) return {};
  const auto *address = static_cast<const UINT8 *>(opcode);
  const std::span<const UINT8> package = OpcodeBytesOf(opcode);
  if (!package.empty()) return IfrOpcode(package, static_cast<UINTN>(address - package.data()));
  return IfrOpcode(std::span<const UINT8>(address, address[1] & kIfrLengthMask), 0);
}

IfrOpcode QuestionOf(const ControlInfo &control) { return OpcodeAt(control.QuestionOpcode); }

UINT16 GetHelpToken(const IfrOpcode &opcode) {
  if (!opcode.Valid()) return 0;
  if (opcode.IsQuestion() || opcode.Op() == IfrOp::Text) return opcode.U16(ifr_offset::kHelp);
  return 0;
}

UINT16 GetPromptToken(const IfrOpcode &opcode) {
  return opcode.Valid() && opcode.IsQuestion() ? opcode.U16(ifr_offset::kPrompt) : 0;
}

UINT16 GetTitleToken(const IfrOpcode &opcode) {
  switch (opcode.Op()) {
    case IfrOp::Form:
      return opcode.U16(kFormTitle);
    case IfrOp::Subtitle:
      return opcode.U16(ifr_offset::kPrompt);
    case IfrOp::FormSet:
      return opcode.U16(kFormSetTitle);
    default:
      return 0;
  }
}

UINT64 GetQuestionMinimum(const IfrOpcode &opcode) {
  switch (opcode.Op()) {
    case IfrOp::Numeric:
      return NumericField(opcode, kNumericLayouts[NumericSize(opcode)].Minimum);
    case IfrOp::Password:
      return opcode.U16(kPasswordMinSize);
    case IfrOp::String:
      return opcode.U8(kStringMinSize);
    default:
      return 0;
  }
}

UINT64 GetQuestionMaximum(const IfrOpcode &opcode) {
  switch (opcode.Op()) {
    case IfrOp::Numeric:
      return NumericField(opcode, kNumericLayouts[NumericSize(opcode)].Maximum);
    case IfrOp::Password:
      return opcode.U16(kPasswordMaxSize);
    case IfrOp::String:
      return opcode.U8(kStringMaxSize);
    default:
      return 0;
  }
}

UINT64 GetQuestionStep(const IfrOpcode &opcode) {
  if (opcode.Op() != IfrOp::Numeric) return 0;
  return NumericField(opcode, kNumericLayouts[NumericSize(opcode)].Step);
}

UINT16 GetQuestionWidth(const IfrOpcode &opcode) {
  if (!opcode.Valid()) return 0;
  switch (opcode.Op()) {
    case IfrOp::OneOf:
    case IfrOp::Numeric:
      return static_cast<UINT16>(1u << NumericSize(opcode));
    case IfrOp::CheckBox:
      return 1;
    case IfrOp::Password:
      return static_cast<UINT16>(opcode.U16(kPasswordMaxSize) * sizeof(CHAR16));
    case IfrOp::String:
      return static_cast<UINT16>(opcode.U8(kStringMaxSize) * sizeof(CHAR16));
    case IfrOp::Date:
      return kDateWidth;
    case IfrOp::Time:
      return kTimeWidth;
    default:
      return 0;
  }
}

UINT16 GetQuestionVarOffset(const ControlInfo &control) {
  const IfrOpcode question = QuestionOf(control);
  if (!question.Valid() || !question.IsQuestion()) return 0;
  const VariableInfo *variable = SetupVariableInfo(control.VariableIndex);
  if (variable != nullptr && (variable->Flags & variable_flags::kNameValue) != 0) return 0;
  return question.U16(ifr_offset::kVarStoreInfo);
}

UINT16 GetControlValueWidth(const ControlInfo &control) {
  switch (control.Type()) {
    case control_type::kText:
      return 2;
    case control_type::kDate:
      return kDateWidth;
    case control_type::kTime:
      return kTimeWidth;
    case control_type::kOneOf:
    case control_type::kCheckBox:
    case control_type::kNumeric:
    case control_type::kPassword:
    case control_type::kString:
      return GetQuestionWidth(QuestionOf(control));
    case control_type::kOrderedList:
      return QuestionOf(control).U8(kOrderedListMaxContainers);
    default:
      return 0;
  }
}

bool GetOrderedListElementType(const ControlInfo &control, UINT64 *type, UINT32 *size) {
  UINT8 optionType = 0;
  if (!FirstOfferedOptionType(control, &optionType)) return false;
  switch (static_cast<IfrType>(optionType)) {
    case IfrType::Uint16:
      *type = 1;
      *size = 2;
      break;
    case IfrType::Uint32:
      *type = 2;
      *size = 4;
      break;
    case IfrType::Uint64:
      *type = 3;
      *size = 8;
      break;
    default:
      *type = 0;
      *size = 1;
      break;
  }
  return true;
}

UINT16 GetOrderedListWidth(const ControlInfo &control) {
  UINT64 type = 0;
  UINT32 size = 1;
  GetOrderedListElementType(control, &type, &size);
  return static_cast<UINT16>(QuestionOf(control).U8(kOrderedListMaxContainers) * size);
}

EFI_STATUS GetDateTimeValue(const ControlInfo &control, EFI_TIME *time) {
  ZeroMem(time, sizeof(*time));
  const IfrOpcode question = QuestionOf(control);
  if (!question.Valid()) return gRT->GetTime(time, nullptr);
  const UINTN flagsAt = question.Op() == IfrOp::Ref ? ifr_offset::kQuestionFlags : ifr_offset::kKindFlags;
  switch (static_cast<DateTimeStorage>(question.U8(flagsAt) & kIfrDateTimeStorageMask)) {
    case DateTimeStorage::RealTimeClock:
      return gRT->GetTime(time, nullptr);
    case DateTimeStorage::WakeUp: {
      BOOLEAN enabled = FALSE;
      BOOLEAN pending = FALSE;
      return gRT->GetWakeupTime(&enabled, &pending, time);
    }
    case DateTimeStorage::Unsupported:
      return EFI_UNSUPPORTED;
    case DateTimeStorage::Variable:
      break;
  }
  UINT8 bytes[kDateWidth] = {};
  const UINT16 width = control.Type() == control_type::kDate ? kDateWidth : kTimeWidth;
  const EFI_STATUS status = GetVariableValue(control.VariableIndex, GetQuestionVarOffset(control), width, bytes, FALSE);
  if (EFI_ERROR(status)) return status;
  if (control.Type() == control_type::kDate) {
    time->Year = static_cast<UINT16>(bytes[0] | (bytes[1] << 8));
    time->Month = bytes[2];
    time->Day = bytes[3];
  } else {
    time->Hour = bytes[0];
    time->Minute = bytes[1];
    time->Second = bytes[2];
  }
  return EFI_SUCCESS;
}

EFI_STATUS SetDateTimeValue(const ControlInfo &control, const EFI_TIME &time) {
  const bool isDate = control.Type() == control_type::kDate;
  auto merge = [&](EFI_TIME &into) {
    if (isDate) {
      into.Year = time.Year;
      into.Month = time.Month;
      into.Day = time.Day;
    } else {
      into.Hour = time.Hour;
      into.Minute = time.Minute;
      into.Second = time.Second;
    }
  };
  const IfrOpcode question = QuestionOf(control);
  const UINTN flagsAt = question.Op() == IfrOp::Ref ? ifr_offset::kQuestionFlags : ifr_offset::kKindFlags;
  const auto storage = question.Valid() ? static_cast<DateTimeStorage>(question.U8(flagsAt) & kIfrDateTimeStorageMask)
                                        : DateTimeStorage::RealTimeClock;
  switch (storage) {
    case DateTimeStorage::RealTimeClock: {
      EFI_TIME now{};
      EFI_STATUS status = gRT->GetTime(&now, nullptr);
      if (EFI_ERROR(status)) return status;
      merge(now);
      return gRT->SetTime(&now);
    }
    case DateTimeStorage::WakeUp: {
      BOOLEAN enabled = FALSE;
      BOOLEAN pending = FALSE;
      EFI_TIME wake{};
      EFI_STATUS status = gRT->GetWakeupTime(&enabled, &pending, &wake);
      if (EFI_ERROR(status)) return status;
      merge(wake);
      // Setting a wake-up time asks for the wake-up.
      return gRT->SetWakeupTime(TRUE, &wake);
    }
    case DateTimeStorage::Unsupported:
      return EFI_UNSUPPORTED;
    case DateTimeStorage::Variable:
      break;
  }
  // A field out of its range keeps the stored one, or its least value when
  // that is out of range too.
  UINT8 stored[kDateWidth] = {};
  const UINT16 width = isDate ? kDateWidth : kTimeWidth;
  const bool haveStored =
      !EFI_ERROR(GetVariableValue(control.VariableIndex, GetQuestionVarOffset(control), width, stored, FALSE));
  auto field = [&](UINT8 given, UINTN at, UINT8 least, UINT8 most) -> UINT8 {
    if (given <= most) return given;
    if (haveStored && stored[at] >= least && stored[at] <= most) return stored[at];
    return least;
  };
  UINT8 bytes[kDateWidth] = {};
  if (isDate) {
    bytes[0] = static_cast<UINT8>(time.Year);
    bytes[1] = static_cast<UINT8>(time.Year >> 8);
    bytes[2] = field(time.Month, 2, kFirstMonth, kLastMonth);
    bytes[3] = field(time.Day, 3, kFirstDay, kLastDay);
  } else {
    bytes[0] = field(time.Hour, 0, 0, kLastHour);
    bytes[1] = field(time.Minute, 1, 0, kLastMinute);
    bytes[2] = field(time.Second, 2, 0, kLastSecond);
  }
  return SetVariableValue(control.VariableIndex, GetQuestionVarOffset(control), width, bytes);
}
