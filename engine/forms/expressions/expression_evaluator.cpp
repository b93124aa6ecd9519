#include "engine/forms/expressions/expression_evaluator.h"

#include "engine/forms/expressions/value_compare.h"
#include "platform/byte_reader.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"

namespace {

using Op = ExpressionOpcode;

constexpr UINT64 kAllOnes = ~UINT64{0};
constexpr UINT64 kMaxQuestionId = 0xFFFF;
constexpr UINTN kNumberTextSize = 24;  // characters of the longest printed u64, sign and NUL

enum class StringFormat : UINT8 { UnsignedDecimal = 0, SignedDecimal = 1, LowerHex = 2, UpperHex = 3 };
enum class FindFormat : UINT8 { Exact = 0, CaseBlind = 1 };
enum class SpanFlags : UINT8 { FirstMatching = 0, FirstNonMatching = 1 };

CHAR16 AsciiUpper(CHAR16 c) { return c >= u'a' && c <= u'z' ? static_cast<CHAR16>(c - u'a' + u'A') : c; }

void AsciiUpperInPlace(CHAR16 *text) {
  for (; *text != 0; ++text) *text = AsciiUpper(*text);
}

bool EqualsCaseBlind(const CHAR16 *text, const CHAR16 *word) {
  for (; *text != 0 && *word != 0; ++text, ++word)
    if (AsciiUpper(*text) != AsciiUpper(*word)) return false;
  return *text == 0 && *word == 0;
}

int HexDigit(CHAR16 c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The number a text spells: "0X" and hexadecimal digits, or decimal
// digits. False for any other text and for a number above 64 bits.
bool ParseUnsigned(const CHAR16 *text, UINT64 &number) {
  number = 0;
  if (text[0] == u'0' && text[1] == u'X') {
    const CHAR16 *digits = text + 2;
    UINTN count = 0;
    for (; digits[count] != 0; ++count) {
      const int digit = HexDigit(digits[count]);
      if (digit < 0 || count == 16) return false;
      number = (number << 4) | static_cast<UINT64>(digit);
    }
    return count != 0;
  }
  UINTN count = 0;
  for (; text[count] != 0; ++count) {
    const CHAR16 c = text[count];
    if (c < u'0' || c > u'9') return false;
    const UINT64 digit = c - u'0';
    if (number > (kAllOnes - digit) / 10) return false;
    number = number * 10 + digit;
  }
  return count != 0;
}

// Offset of needle in haystack at or after start, or all ones.
UINT64 FindText(const CHAR16 *haystack, const CHAR16 *needle, UINT64 start) {
  const UINTN length = StrLen(haystack);
  const UINTN needleLength = StrLen(needle);
  if (start >= length) return kAllOnes;
  for (UINTN at = static_cast<UINTN>(start); at + needleLength <= length; ++at)
    if (StrnCmp(haystack + at, needle, needleLength) == 0) return at;
  return kAllOnes;
}

bool InRanges(CHAR16 c, const CHAR16 *ranges) {
  for (; ranges[0] != 0 && ranges[1] != 0; ranges += 2)
    if (c >= ranges[0] && c <= ranges[1]) return true;
  return false;
}

}  // namespace

bool ExpressionEvaluator::IsConditionOpener(UINT8 opcode) {
  switch (static_cast<Op>(opcode)) {
    case Op::SuppressIf:
    case Op::NoSubmitIf:
    case Op::InconsistentIf:
    case Op::GrayOutIf:
    case Op::DisableIf:
    case Op::Value:
      return true;
    default:
      return false;
  }
}

bool ExpressionEvaluator::IsExpressionOpcode(ExpressionOpcode code) {
  switch (code) {
    case Op::EqIdVal:
    case Op::EqIdId:
    case Op::EqIdValList:
    case Op::And:
    case Op::Or:
    case Op::Not:
    case Op::ToLower:
    case Op::ToUpper:
    case Op::Version:
    case Op::Match:
    case Op::Equal:
    case Op::NotEqual:
    case Op::GreaterThan:
    case Op::GreaterEqual:
    case Op::LessThan:
    case Op::LessEqual:
    case Op::BitwiseAnd:
    case Op::BitwiseOr:
    case Op::BitwiseNot:
    case Op::ShiftLeft:
    case Op::ShiftRight:
    case Op::Add:
    case Op::Subtract:
    case Op::Multiply:
    case Op::Divide:
    case Op::Modulo:
    case Op::RuleRef:
    case Op::QuestionRef1:
    case Op::QuestionRef2:
    case Op::Uint8:
    case Op::Uint16:
    case Op::Uint32:
    case Op::Uint64:
    case Op::True:
    case Op::False:
    case Op::ToUint:
    case Op::ToString:
    case Op::ToBoolean:
    case Op::Mid:
    case Op::Find:
    case Op::Token:
    case Op::StringRef1:
    case Op::StringRef2:
    case Op::Conditional:
    case Op::QuestionRef3:
    case Op::Zero:
    case Op::One:
    case Op::Ones:
    case Op::Undefined:
    case Op::Length:
    case Op::Dup:
    case Op::This:
    case Op::Span:
    case Op::Catenate:
      return true;
    default:
      return false;
  }
}

EFI_STATUS ExpressionEvaluator::ReadOpcode(std::span<const UINT8> bytes, UINTN offset, Opcode &opcode) {
  if (offset + kIfrHeaderSize > bytes.size()) return EFI_INVALID_PARAMETER;
  const UINTN length = bytes[offset + 1] & kIfrLengthMask;
  if (length < kIfrHeaderSize || length > bytes.size() - offset) return EFI_INVALID_PARAMETER;
  opcode.Code = static_cast<ExpressionOpcode>(bytes[offset]);
  opcode.Bytes = bytes.subspan(offset, length);
  opcode.Scope = (bytes[offset + 1] & kIfrScopeBit) != 0;
  return EFI_SUCCESS;
}

ExpressionEvaluator::Extent ExpressionEvaluator::ExpressionExtent(std::span<const UINT8> bytes) {
  Extent extent;
  Opcode opcode;
  if (ReadOpcode(bytes, 0, opcode) != EFI_SUCCESS) return extent;
  UINTN offset = opcode.Bytes.size();
  for (;;) {
    if (ReadOpcode(bytes, offset, opcode) != EFI_SUCCESS) return extent;
    if (opcode.Code == Op::End) {
      offset += opcode.Bytes.size();
      extent.ClosedScope = true;
      break;
    }
    if (!IsExpressionOpcode(opcode.Code)) break;
    offset += opcode.Bytes.size();
  }
  extent.End = offset;
  extent.Ok = true;
  return extent;
}

EFI_STATUS ExpressionEvaluator::Evaluate(std::span<const UINT8> bytes, ExpressionValue &result, UINT64 &length) {
  result = ExpressionValue::Of(ExpressionType::Other);
  length = 0;
  Opcode opener;
  if (EFI_STATUS status = ReadOpcode(bytes, 0, opener); status != EFI_SUCCESS) return status;
  if (!IsConditionOpener(bytes[0])) return EFI_SUCCESS;
  if (opener.Code == Op::NoSubmitIf || opener.Code == Op::InconsistentIf) subject_.Validation = bytes.data();
  const EFI_STATUS status = Run(bytes, opener.Bytes.size(), result, length);
  subject_.Validation = nullptr;
  return status;
}

EFI_STATUS ExpressionEvaluator::Run(std::span<const UINT8> bytes, UINTN start, ExpressionValue &result,
                                    UINT64 &length) {
  values_.Clear();
  UINTN offset = start;
  for (;;) {
    Opcode opcode;
    if (EFI_STATUS status = ReadOpcode(bytes, offset, opcode); status != EFI_SUCCESS) return status;
    if (opcode.Code == Op::End) {
      offset += opcode.Bytes.size();
      break;
    }
    if (!IsExpressionOpcode(opcode.Code)) break;
    if (EFI_STATUS status = Step(opcode); status != EFI_SUCCESS) return status;
    offset += opcode.Bytes.size();
  }
  length = offset;
  if (EFI_STATUS status = values_.Pop(result); status != EFI_SUCCESS) return status;
  return values_.Depth() == 0 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS ExpressionEvaluator::Question(UINT16 questionId, UINT16 pageIndex, ExpressionValue &value) {
  value = ExpressionValue::Uint64(0);
  return environment_.QuestionValue(subject_, questionId, pageIndex, value);
}

EFI_STATUS ExpressionEvaluator::PopNumber(UINT64 &number) {
  ExpressionValue value;
  if (EFI_STATUS status = values_.Pop(value); status != EFI_SUCCESS) return status;
  if (!value.IsNumber()) return EFI_INVALID_PARAMETER;
  number = value.U64();
  return EFI_SUCCESS;
}

EFI_STATUS ExpressionEvaluator::PopQuestionId(UINT16 &questionId) {
  ExpressionValue value;
  if (EFI_STATUS status = values_.Pop(value); status != EFI_SUCCESS) return status;
  if (!value.IsNumber() || value.U64() > kMaxQuestionId) return EFI_NOT_FOUND;
  questionId = static_cast<UINT16>(value.U64());
  return EFI_SUCCESS;
}

EFI_STATUS ExpressionEvaluator::Step(const Opcode &opcode) {
  ByteReader in(opcode.Bytes);
  in.Skip(kIfrHeaderSize);
  ExpressionValue value = ExpressionValue::Boolean(false);
  switch (opcode.Code) {
    case Op::EqIdVal: {
      const UINT16 questionId = in.U16();
      const UINT16 constant = in.U16();
      if (!in.Ok()) return EFI_INVALID_PARAMETER;
      ExpressionValue question;
      if (EFI_STATUS status = Question(questionId, subject_.PageIndex, question); status != EFI_SUCCESS) return status;
      INTN order = 0;
      if (EFI_STATUS status =
              CompareExpressionValues(question, ExpressionValue::Uint64(constant), environment_, subject_, order);
          status != EFI_SUCCESS)
        return status;
      value = ExpressionValue::Boolean(order == 0);
      break;
    }
    case Op::EqIdId: {
      const UINT16 first = in.U16();
      const UINT16 second = in.U16();
      if (!in.Ok()) return EFI_INVALID_PARAMETER;
      ExpressionValue a;
      ExpressionValue b;
      if (EFI_STATUS status = Question(first, subject_.PageIndex, a); status != EFI_SUCCESS) return status;
      if (EFI_STATUS status = Question(second, subject_.PageIndex, b); status != EFI_SUCCESS) return status;
      INTN order = 0;
      if (EFI_STATUS status = CompareExpressionValues(a, b, environment_, subject_, order); status != EFI_SUCCESS)
        return status;
      value = ExpressionValue::Boolean(order == 0);
      break;
    }
    case Op::EqIdValList: {
      const UINT16 questionId = in.U16();
      const UINT16 count = in.U16();
      std::span<const UINT8> list = in.Take(UINTN{count} * 2);
      if (!in.Ok()) return EFI_INVALID_PARAMETER;
      ExpressionValue question;
      if (EFI_STATUS status = Question(questionId, subject_.PageIndex, question); status != EFI_SUCCESS) return status;
      const UINT16 low = static_cast<UINT16>(question.U64() & 0xFFFF);
      ByteReader entries(list);
      bool found = false;
      for (UINT16 i = 0; i < count && !found; ++i) found = entries.U16() == low;
      value = ExpressionValue::Boolean(found);
      break;
    }
    case Op::And:
    case Op::Or: {
      ExpressionValue right;
      ExpressionValue left;
      if (EFI_STATUS status = PopTwo(left, right); status != EFI_SUCCESS) return status;
      if (left.Type != ExpressionType::Boolean || right.Type != ExpressionType::Boolean) return EFI_INVALID_PARAMETER;
      value = ExpressionValue::Boolean(opcode.Code == Op::And ? (left.IsTrue() && right.IsTrue())
                                                              : (left.IsTrue() || right.IsTrue()));
      break;
    }
    case Op::Not: {
      ExpressionValue operand;
      if (EFI_STATUS status = values_.Pop(operand); status != EFI_SUCCESS) return status;
      if (operand.Type != ExpressionType::Boolean) return EFI_INVALID_PARAMETER;
      value = ExpressionValue::Boolean(!operand.IsTrue());
      break;
    }
    case Op::ToLower:
    case Op::ToUpper:
      return ChangeCase(opcode.Code == Op::ToUpper);
    case Op::Version:
      value = ExpressionValue::Number(ExpressionType::Uint16, kIfrExpressionVersion);
      break;
    case Op::Match:
      return Match();
    case Op::Equal:
    case Op::NotEqual:
    case Op::GreaterThan:
    case Op::GreaterEqual:
    case Op::LessThan:
    case Op::LessEqual:
      return Comparison(opcode.Code);
    case Op::BitwiseAnd:
    case Op::BitwiseOr:
    case Op::ShiftLeft:
    case Op::ShiftRight:
    case Op::Add:
    case Op::Subtract:
    case Op::Multiply:
    case Op::Divide:
    case Op::Modulo:
      return Arithmetic(opcode.Code);
    case Op::BitwiseNot: {
      ExpressionValue operand;
      if (EFI_STATUS status = values_.Pop(operand); status != EFI_SUCCESS) return status;
      if (!operand.IsScalar()) return EFI_INVALID_PARAMETER;
      value = ExpressionValue::Uint64(~operand.U64());
      break;
    }
    case Op::RuleRef: {
      const UINT8 ruleId = in.U8();
      if (!in.Ok()) return EFI_INVALID_PARAMETER;
      return RuleReference(ruleId);
    }
    case Op::QuestionRef1: {
      const UINT16 questionId = in.U16();
      if (!in.Ok()) return EFI_INVALID_PARAMETER;
      if (EFI_STATUS status = Question(questionId, subject_.PageIndex, value); status != EFI_SUCCESS) return status;
      break;
    }
    case Op::QuestionRef2: {
      UINT16 questionId = 0;
      if (EFI_STATUS status = PopQuestionId(questionId); status != EFI_SUCCESS) return status;
      if (EFI_STATUS status = Question(questionId, subject_.PageIndex, value); status != EFI_SUCCESS) return status;
      break;
    }
    case Op::Uint8:
      value = ExpressionValue::Number(ExpressionType::Uint8, in.U8());
      break;
    case Op::Uint16:
      value = ExpressionValue::Number(ExpressionType::Uint16, in.U16());
      break;
    case Op::Uint32:
      value = ExpressionValue::Number(ExpressionType::Uint32, in.U32());
      break;
    case Op::Uint64:
      value = ExpressionValue::Number(ExpressionType::Uint64, in.U64());
      break;
    case Op::True:
    case Op::False:
      value = ExpressionValue::Boolean(opcode.Code == Op::True);
      break;
    case Op::ToUint:
      return ToUint();
    case Op::ToString: {
      const UINT8 format = in.U8();
      if (!in.Ok()) return EFI_INVALID_PARAMETER;
      return ToString(format);
    }
    case Op::ToBoolean:
      return ToBoolean();
    case Op::Mid:
      return Mid();
    case Op::Find: {
      const UINT8 format = in.U8();
      if (!in.Ok()) return EFI_INVALID_PARAMETER;
      return Find(format);
    }
    case Op::Token:
      return Token();
    case Op::StringRef1:
      value = ExpressionValue::String(in.U16());
      break;
    case Op::StringRef2:
      return StringReference2();
    case Op::Conditional:
      return Conditional();
    case Op::QuestionRef3:
      return QuestionReference3(opcode);
    case Op::Zero:
    case Op::One:
      value = ExpressionValue::Number(ExpressionType::Uint8, opcode.Code == Op::One ? 1 : 0);
      break;
    case Op::Ones:
      value = ExpressionValue::Uint64(kAllOnes);
      break;
    case Op::Undefined:
      value = ExpressionValue::Of(ExpressionType::Other);
      break;
    case Op::Length:
      return Length();
    case Op::Dup: {
      if (EFI_STATUS status = values_.Pop(value); status != EFI_SUCCESS) return status;
      if (EFI_STATUS status = values_.Push(value); status != EFI_SUCCESS) return status;
      break;
    }
    case Op::This:
      if (EFI_STATUS status = Question(subject_.QuestionId, subject_.PageIndex, value); status != EFI_SUCCESS)
        return status;
      break;
    case Op::Span: {
      const UINT8 flags = in.U8();
      if (!in.Ok()) return EFI_INVALID_PARAMETER;
      return SpanOf(flags);
    }
    case Op::Catenate:
      return Catenate();
    default:
      return EFI_UNSUPPORTED;
  }
  // A constant whose bytes run past the opcode's end is refused.
  if (!in.Ok()) return EFI_INVALID_PARAMETER;
  return values_.Push(value);
}

EFI_STATUS ExpressionEvaluator::Arithmetic(ExpressionOpcode code) {
  ExpressionValue right;
  ExpressionValue left;
  if (EFI_STATUS status = PopTwo(left, right); status != EFI_SUCCESS) return status;
  if (!left.IsScalar() || !right.IsScalar()) return EFI_INVALID_PARAMETER;
  const UINT64 a = left.U64();
  const UINT64 b = right.U64();
  UINT64 result = 0;
  switch (code) {
    case Op::BitwiseAnd:
      result = a & b;
      break;
    case Op::BitwiseOr:
      result = a | b;
      break;
    case Op::ShiftLeft:
      result = a << (b & 63);
      break;
    case Op::ShiftRight:
      result = a >> (b & 63);
      break;
    case Op::Add:
      result = a + b;
      break;
    case Op::Subtract:
      result = a - b;
      break;
    case Op::Multiply:
      result = a * b;
      break;
    case Op::Divide:
    case Op::Modulo:
      if (b == 0) return EFI_INVALID_PARAMETER;
      result = code == Op::Divide ? a / b : a % b;
      break;
    default:
      return EFI_UNSUPPORTED;
  }
  return values_.Push(ExpressionValue::Uint64(result));
}

EFI_STATUS ExpressionEvaluator::Comparison(ExpressionOpcode code) {
  ExpressionValue right;
  ExpressionValue left;
  if (EFI_STATUS status = PopTwo(left, right); status != EFI_SUCCESS) return status;
  if (!(right.Type <= ExpressionType::Boolean || right.IsString())) return EFI_INVALID_PARAMETER;
  INTN order = 0;
  if (EFI_STATUS status = CompareExpressionValues(left, right, environment_, subject_, order); status != EFI_SUCCESS)
    return status;
  bool holds = false;
  switch (code) {
    case Op::Equal:
      holds = order == 0;
      break;
    case Op::NotEqual:
      holds = order != 0;
      break;
    case Op::GreaterThan:
      holds = order > 0;
      break;
    case Op::GreaterEqual:
      holds = order >= 0;
      break;
    case Op::LessThan:
      holds = order < 0;
      break;
    case Op::LessEqual:
      holds = order <= 0;
      break;
    default:
      return EFI_UNSUPPORTED;
  }
  return values_.Push(ExpressionValue::Boolean(holds));
}

// Pushed as UEFI orders them: condition, value when true, value when
// false. Both evaluators share this, so a default and a condition written
// the same way pick the same branch.
EFI_STATUS ExpressionEvaluator::Conditional() {
  ExpressionValue whenTrue;
  ExpressionValue whenFalse;
  ExpressionValue condition;
  if (EFI_STATUS status = values_.Pop(whenFalse); status != EFI_SUCCESS) return status;
  if (EFI_STATUS status = values_.Pop(whenTrue); status != EFI_SUCCESS) return status;
  if (EFI_STATUS status = values_.Pop(condition); status != EFI_SUCCESS) return status;
  if (condition.Type != ExpressionType::Boolean) return EFI_INVALID_PARAMETER;
  return values_.Push(condition.IsTrue() ? whenTrue : whenFalse);
}

EFI_STATUS ExpressionEvaluator::RuleReference(UINT8 ruleId) {
  std::span<const UINT8> rule = environment_.RuleExpression(subject_, ruleId);
  if (rule.empty()) return values_.Push(ExpressionValue::Of(ExpressionType::Other));
  const UINT8 bit = static_cast<UINT8>(1u << (ruleId & 7));
  UINT8 &active = rules_->Active[ruleId / 8];
  if ((active & bit) != 0 || rules_->Depth == RuleChain::kMaxDepth) return EFI_ABORTED;
  active |= bit;
  ++rules_->Depth;
  ExpressionValue value;
  UINT64 length = 0;
  EFI_STATUS status = EFI_SUCCESS;
  {
    ExpressionEvaluator inner(environment_, subject_, *rules_);
    status = inner.Run(rule, 0, value, length);
  }
  --rules_->Depth;
  active &= static_cast<UINT8>(~bit);
  if (status != EFI_SUCCESS) return status;
  return values_.Push(value);
}

EFI_STATUS ExpressionEvaluator::QuestionReference3(const Opcode &opcode) {
  ByteReader in(opcode.Bytes);
  in.Skip(kIfrHeaderSize);
  const UINT16 devicePath = opcode.Bytes.size() >= 4 ? in.U16() : 0;
  const EFI_GUID formSet = opcode.Bytes.size() >= 20 ? in.Guid() : EFI_GUID{};
  if (!in.Ok()) return EFI_INVALID_PARAMETER;
  UINT16 questionId = 0;
  if (EFI_STATUS status = PopQuestionId(questionId); status != EFI_SUCCESS) return status;

  UINT16 page = subject_.PageIndex;
  bool chosen = false;
  if (!(formSet == EFI_GUID{})) chosen = environment_.FindPageOfFormSet(formSet, page);
  if (!chosen && devicePath != 0) {
    PoolPtr<CHAR16> text(environment_.StringText(subject_, devicePath));
    if (text) {
      UINT16 match = 0;
      switch (environment_.FindPageOfDevicePath(text.get(), match)) {
        case DevicePathMatch::One:
          page = match;
          chosen = true;
          break;
        case DevicePathMatch::Several:
          return EFI_INVALID_PARAMETER;
        case DevicePathMatch::None:
          break;
      }
    }
  }
  if (!chosen) page = subject_.PageIndex;
  ExpressionValue value;
  if (EFI_STATUS status = Question(questionId, page, value); status != EFI_SUCCESS) return status;
  return values_.Push(value);
}

EFI_STATUS ExpressionEvaluator::TextOf(const ExpressionValue &value, PoolPtr<CHAR16> &text) {
  text.reset();
  if (!value.IsString()) return EFI_UNSUPPORTED;
  text.reset(environment_.StringText(subject_, value.StringId()));
  return text ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS ExpressionEvaluator::PopTwo(ExpressionValue &lower, ExpressionValue &upper) {
  if (EFI_STATUS status = values_.Pop(upper); status != EFI_SUCCESS) return status;
  return values_.Pop(lower);
}

EFI_STATUS ExpressionEvaluator::PushNewString(const CHAR16 *text) {
  const EFI_STRING_ID id = environment_.AddString(subject_, text);
  if (id == 0) return EFI_OUT_OF_RESOURCES;
  return values_.Push(ExpressionValue::String(id));
}

EFI_STATUS ExpressionEvaluator::ChangeCase(bool upper) {
  ExpressionValue operand;
  if (EFI_STATUS status = values_.Pop(operand); status != EFI_SUCCESS) return status;
  if (!operand.IsString()) return EFI_UNSUPPORTED;
  EFI_UNICODE_COLLATION_PROTOCOL *collation = environment_.Collation();
  if (collation == nullptr) return EFI_UNSUPPORTED;
  PoolPtr<CHAR16> text;
  if (EFI_STATUS status = TextOf(operand, text); status != EFI_SUCCESS) return status;
  (upper ? collation->StrUpr : collation->StrLwr)(collation, text.get());
  return PushNewString(text.get());
}

EFI_STATUS ExpressionEvaluator::Match() {
  ExpressionValue string;
  ExpressionValue pattern;
  if (EFI_STATUS status = PopTwo(pattern, string); status != EFI_SUCCESS) return status;
  if (!string.IsString() || !pattern.IsString()) return EFI_UNSUPPORTED;
  EFI_UNICODE_COLLATION_PROTOCOL *collation = environment_.Collation();
  if (collation == nullptr) return EFI_UNSUPPORTED;
  PoolPtr<CHAR16> text;
  PoolPtr<CHAR16> match;
  if (EFI_STATUS status = TextOf(string, text); status != EFI_SUCCESS) return status;
  if (EFI_STATUS status = TextOf(pattern, match); status != EFI_SUCCESS) return status;
  return values_.Push(ExpressionValue::Boolean(collation->MetaiMatch(collation, text.get(), match.get()) != FALSE));
}

EFI_STATUS ExpressionEvaluator::ToUint() {
  ExpressionValue operand;
  if (EFI_STATUS status = values_.Pop(operand); status != EFI_SUCCESS) return status;
  if (operand.IsScalar()) {
    operand.Type = ExpressionType::Uint64;
    return values_.Push(operand);
  }
  if (!operand.IsString()) return EFI_UNSUPPORTED;
  PoolPtr<CHAR16> text;
  if (EFI_STATUS status = TextOf(operand, text); status != EFI_SUCCESS) return status;
  AsciiUpperInPlace(text.get());
  UINT64 number = 0;
  if (!ParseUnsigned(text.get(), number)) return values_.Push(ExpressionValue::Of(ExpressionType::Other));
  return values_.Push(ExpressionValue::Uint64(number));
}

EFI_STATUS ExpressionEvaluator::ToString(UINT8 format) {
  ExpressionValue operand;
  if (EFI_STATUS status = values_.Pop(operand); status != EFI_SUCCESS) return status;
  if (operand.IsString()) return values_.Push(operand);
  if (operand.Type == ExpressionType::Boolean) return PushNewString(operand.IsTrue() ? u"True" : u"False");
  if (!operand.IsNumber()) return EFI_UNSUPPORTED;
  const CHAR16 *pattern = nullptr;
  switch (static_cast<StringFormat>(format)) {
    case StringFormat::UnsignedDecimal:
    case StringFormat::SignedDecimal:
      pattern = u"%ld";
      break;
    case StringFormat::LowerHex:
      pattern = u"%lx";
      break;
    case StringFormat::UpperHex:
      pattern = u"%lX";
      break;
    default:
      return EFI_UNSUPPORTED;
  }
  CHAR16 text[kNumberTextSize] = {};
  UnicodeSPrint(text, kNumberTextSize, pattern, operand.U64());
  return PushNewString(text);
}

EFI_STATUS ExpressionEvaluator::ToBoolean() {
  ExpressionValue operand;
  if (EFI_STATUS status = values_.Pop(operand); status != EFI_SUCCESS) return status;
  if (operand.IsScalar()) return values_.Push(ExpressionValue::Boolean(operand.U64() != 0));
  if (!operand.IsString()) return values_.Push(operand);
  PoolPtr<CHAR16> text;
  if (TextOf(operand, text) != EFI_SUCCESS) return EFI_INVALID_PARAMETER;
  if (EqualsCaseBlind(text.get(), u"true")) return values_.Push(ExpressionValue::Boolean(true));
  if (EqualsCaseBlind(text.get(), u"false")) return values_.Push(ExpressionValue::Boolean(false));
  return values_.Push(ExpressionValue::Of(ExpressionType::Other));
}

EFI_STATUS ExpressionEvaluator::Mid() {
  UINT64 length = 0;
  UINT64 position = 0;
  ExpressionValue string;
  if (EFI_STATUS status = PopNumber(length); status != EFI_SUCCESS) return EFI_UNSUPPORTED;
  if (EFI_STATUS status = PopNumber(position); status != EFI_SUCCESS) return EFI_UNSUPPORTED;
  if (EFI_STATUS status = values_.Pop(string); status != EFI_SUCCESS) return status;
  PoolPtr<CHAR16> text;
  if (EFI_STATUS status = TextOf(string, text); status != EFI_SUCCESS) return status;
  const UINTN textLength = StrLen(text.get());
  if (length == 0 || position >= textLength) return PushNewString(u"");
  CHAR16 *start = text.get() + position;
  if (length < textLength - position) start[length] = 0;
  return PushNewString(start);
}

EFI_STATUS ExpressionEvaluator::PopTwoTextsAndNumber(PoolPtr<CHAR16> &lower, PoolPtr<CHAR16> &upper, UINT64 &number) {
  ExpressionValue upperValue;
  ExpressionValue lowerValue;
  if (EFI_STATUS status = PopNumber(number); status != EFI_SUCCESS) return EFI_UNSUPPORTED;
  if (EFI_STATUS status = values_.Pop(upperValue); status != EFI_SUCCESS) return status;
  if (EFI_STATUS status = values_.Pop(lowerValue); status != EFI_SUCCESS) return status;
  if (EFI_STATUS status = TextOf(upperValue, upper); status != EFI_SUCCESS) return status;
  return TextOf(lowerValue, lower);
}

EFI_STATUS ExpressionEvaluator::Find(UINT8 format) {
  if (format != static_cast<UINT8>(FindFormat::Exact) && format != static_cast<UINT8>(FindFormat::CaseBlind))
    return EFI_UNSUPPORTED;
  UINT64 start = 0;
  PoolPtr<CHAR16> search;
  PoolPtr<CHAR16> find;
  if (EFI_STATUS status = PopTwoTextsAndNumber(search, find, start); status != EFI_SUCCESS) return status;
  if (format == static_cast<UINT8>(FindFormat::CaseBlind)) {
    AsciiUpperInPlace(find.get());
    AsciiUpperInPlace(search.get());
  }
  return values_.Push(ExpressionValue::Uint64(FindText(search.get(), find.get(), start)));
}

EFI_STATUS ExpressionEvaluator::Token() {
  UINT64 index = 0;
  PoolPtr<CHAR16> text;
  PoolPtr<CHAR16> separator;
  if (EFI_STATUS status = PopTwoTextsAndNumber(text, separator, index); status != EFI_SUCCESS) return status;
  const UINTN separatorLength = StrLen(separator.get());
  CHAR16 *token = text.get();
  if (separatorLength == 0) return PushNewString(index == 0 ? token : u"");
  for (UINT64 skipped = 0; skipped < index; ++skipped) {
    const UINT64 at = FindText(token, separator.get(), 0);
    if (at == kAllOnes) return PushNewString(u"");
    token += at + separatorLength;
  }
  const UINT64 end = FindText(token, separator.get(), 0);
  if (end != kAllOnes) token[end] = 0;
  return PushNewString(token);
}

EFI_STATUS ExpressionEvaluator::SpanOf(UINT8 flags) {
  if (flags != static_cast<UINT8>(SpanFlags::FirstMatching) && flags != static_cast<UINT8>(SpanFlags::FirstNonMatching))
    return EFI_UNSUPPORTED;
  UINT64 start = 0;
  PoolPtr<CHAR16> text;
  PoolPtr<CHAR16> ranges;
  if (EFI_STATUS status = PopTwoTextsAndNumber(text, ranges, start); status != EFI_SUCCESS) return status;
  const UINTN length = StrLen(text.get());
  if (start >= length) return EFI_UNSUPPORTED;
  const bool wantInside = flags == static_cast<UINT8>(SpanFlags::FirstMatching);
  UINTN at = static_cast<UINTN>(start);
  while (at < length && InRanges(text[at], ranges.get()) != wantInside) ++at;
  return values_.Push(ExpressionValue::Uint64(at));
}

EFI_STATUS ExpressionEvaluator::Catenate() {
  ExpressionValue second;
  ExpressionValue first;
  if (EFI_STATUS status = PopTwo(first, second); status != EFI_SUCCESS) return status;
  if (!first.IsString() || !second.IsString()) return EFI_UNSUPPORTED;
  PoolPtr<CHAR16> head;
  PoolPtr<CHAR16> tail;
  if (EFI_STATUS status = TextOf(first, head); status != EFI_SUCCESS) return status;
  if (EFI_STATUS status = TextOf(second, tail); status != EFI_SUCCESS) return status;
  const UINTN capacity = StrLen(head.get()) + StrLen(tail.get()) + 1;
  PoolPtr<CHAR16> joined(static_cast<CHAR16 *>(AllocateZeroPool(capacity * sizeof(CHAR16))));
  if (!joined) return EFI_OUT_OF_RESOURCES;
  StrCpyS(joined.get(), capacity, head.get());
  StrCatS(joined.get(), capacity, tail.get());
  return PushNewString(joined.get());
}

EFI_STATUS ExpressionEvaluator::Length() {
  ExpressionValue operand;
  if (EFI_STATUS status = values_.Pop(operand); status != EFI_SUCCESS) return status;
  if (!operand.IsString()) return EFI_INVALID_PARAMETER;
  PoolPtr<CHAR16> text;
  if (TextOf(operand, text) != EFI_SUCCESS) return EFI_INVALID_PARAMETER;
  return values_.Push(ExpressionValue::Uint64(StrLen(text.get())));
}

EFI_STATUS ExpressionEvaluator::StringReference2() {
  ExpressionValue operand;
  if (EFI_STATUS status = values_.Pop(operand); status != EFI_SUCCESS) return status;
  if (!operand.IsNumber() || operand.U64() > kMaxQuestionId) return EFI_NOT_FOUND;
  const auto id = static_cast<EFI_STRING_ID>(operand.U64());
  PoolPtr<CHAR16> text(environment_.StringText(subject_, id));
  if (!text) return PushNewString(u"");
  return values_.Push(ExpressionValue::String(id));
}

// ---- value expressions ----

EFI_STATUS ExpressionEvaluator::EvaluateValue(std::span<const UINT8> bytes, ExpressionValue &result) {
  result = ExpressionValue::Of(ExpressionType::Undefined);
  values_.Clear();
  UINTN offset = 0;
  UINTN depth = 0;
  do {
    Opcode opcode;
    if (EFI_STATUS status = ReadOpcode(bytes, offset, opcode); status != EFI_SUCCESS) return status;
    offset += opcode.Bytes.size();
    if (opcode.Code == Op::End) {
      if (depth != 0) --depth;
      continue;
    }
    if (opcode.Scope) ++depth;
    bool undefined = false;
    if (EFI_STATUS status = ValueStep(opcode, bytes, offset, undefined); status != EFI_SUCCESS) return status;
    if (undefined) return EFI_SUCCESS;
    if (opcode.Code == Op::Map && opcode.Scope) --depth;  // Map() consumed its END
  } while (depth != 0);
  if (values_.Depth() != 0) values_.Pop(result);
  return EFI_SUCCESS;
}

EFI_STATUS ExpressionEvaluator::ValueStep(const Opcode &opcode, std::span<const UINT8> bytes, UINTN &offset,
                                          bool &undefined) {
  ByteReader in(opcode.Bytes);
  in.Skip(kIfrHeaderSize);
  switch (opcode.Code) {
    case Op::Uint8:
    case Op::Uint16:
    case Op::Uint32:
    case Op::Uint64:
    case Op::True:
    case Op::False:
    case Op::Zero:
    case Op::One:
    case Op::Ones:
      return Step(opcode);
    case Op::BitwiseAnd:
    case Op::BitwiseOr:
    case Op::ShiftLeft:
    case Op::ShiftRight:
    case Op::Add:
    case Op::Subtract:
    case Op::Multiply:
    case Op::Divide:
    case Op::Modulo:
      return Arithmetic(opcode.Code);
    case Op::Equal:
    case Op::NotEqual:
    case Op::GreaterThan:
    case Op::GreaterEqual:
    case Op::LessThan:
    case Op::LessEqual:
      return Comparison(opcode.Code);
    case Op::Map:
      return opcode.Scope ? Map(bytes, offset) : EFI_INVALID_PARAMETER;
    case Op::Get:
    case Op::Set: {
      const UINT16 varStoreId = in.U16();
      const UINT16 offsetInStore = in.U16();
      const auto type = static_cast<ExpressionType>(in.U8());
      if (!in.Ok()) return EFI_INVALID_PARAMETER;
      UINTN width = ExpressionTypeWidth(type);
      if (width == 0 || width > sizeof(UINT64)) width = sizeof(UINT64);
      if (opcode.Code == Op::Get) {
        UINT64 stored = 0;
        if (EFI_STATUS status = environment_.ReadStore(subject_, varStoreId, offsetInStore, width, stored);
            status != EFI_SUCCESS)
          return status;
        const ExpressionType tag = type <= ExpressionType::Date ? type : ExpressionType::Uint64;
        return values_.Push(ExpressionValue::Number(tag, stored));
      }
      ExpressionValue value;
      if (EFI_STATUS status = values_.Pop(value); status != EFI_SUCCESS) return status;
      if (value.Type != ExpressionType::Undefined) {
        if (EFI_STATUS status = environment_.WriteStore(subject_, varStoreId, offsetInStore, width, value.U64());
            status != EFI_SUCCESS)
          return status;
      }
      return values_.Push(value);
    }
    case Op::Conditional:
      return Conditional();
    case Op::Undefined:
      undefined = true;
      return EFI_SUCCESS;
    case Op::This: {
      ExpressionValue value;
      if (EFI_STATUS status = Question(subject_.QuestionId, subject_.PageIndex, value); status != EFI_SUCCESS)
        return status;
      return values_.Push(value);
    }
    default:
      return EFI_SUCCESS;
  }
}

// The MAP's scope holds pairs of single-opcode expressions {match, result};
// offset is just past the MAP and ends past its END.
EFI_STATUS ExpressionEvaluator::Map(std::span<const UINT8> bytes, UINTN &offset) {
  ExpressionValue key;
  if (EFI_STATUS status = values_.Pop(key); status != EFI_SUCCESS) return status;
  ExpressionValue last = ExpressionValue::Of(ExpressionType::Undefined);
  bool matched = false;
  bool expectMatch = true;
  bool pairMatches = false;
  for (;;) {
    Opcode opcode;
    if (EFI_STATUS status = ReadOpcode(bytes, offset, opcode); status != EFI_SUCCESS) return status;
    offset += opcode.Bytes.size();
    if (opcode.Code == Op::End) break;
    if (opcode.Scope) return EFI_INVALID_PARAMETER;
    if (matched) continue;
    bool undefined = false;
    const UINTN depthBefore = values_.Depth();
    if (EFI_STATUS status = ValueStep(opcode, bytes, offset, undefined); status != EFI_SUCCESS) return status;
    ExpressionValue value = ExpressionValue::Of(ExpressionType::Undefined);
    if (values_.Depth() > depthBefore) values_.Pop(value);
    last = value;
    if (expectMatch) {
      INTN order = 1;
      pairMatches = CompareExpressionValues(key, value, environment_, subject_, order) == EFI_SUCCESS && order == 0;
    } else if (pairMatches) {
      matched = true;
    }
    expectMatch = !expectMatch;
  }
  return values_.Push(last);
}
