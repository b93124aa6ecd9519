/*
 * Turns calls such as Numeric, OneOf or Ref into IFR opcodes appended to the form's body in call
 * order; Encoded then wraps that body in the form's own scope. The question methods build the tail
 * special to their kind and pass it to QuestionOpcode, which registers a record with the form set
 * and writes the shared header, options, defaults and checks. An opcode written with the scope bit
 * needs a matching END, or the statements after it would fall inside its scope.
 */
#include <stdexcept>

#include "tools/forms/form_builder.h"

namespace forms {
namespace {

constexpr unsigned kDateWidth = 4;  // u16 year, u8 month, u8 day
constexpr unsigned kTimeWidth = 3;  // u8 hour, minute, second

void PutQuestionHeader(Bytes &out, const Question &q) {
  PutU16(out, q.Prompt);
  PutU16(out, q.Help);
  PutU16(out, q.Id);
  PutU16(out, q.VarStore);
  PutU16(out, q.VarOffset);
  PutU8(out, q.Flags);
}

// Bytes a default or option value takes in its opcode. Times and dates come packed in the integer,
// first field lowest: 12:30:45 is 0x2D1E0C, written as 0C 1E 2D. Types not listed, Buffer among
// them, give 0, so a buffer's bytes go through BufferDefaultOpcode instead.
unsigned ValueWidth(ValueType type) {
  switch (type) {
    case ValueType::Uint8:
    case ValueType::Boolean:
      return 1;
    case ValueType::Uint16:
    case ValueType::String:
      return 2;
    case ValueType::Uint32:
      return 4;
    case ValueType::Uint64:
      return 8;
    case ValueType::Time:
      return kTimeWidth;
    case ValueType::Date:
      return kDateWidth;
    default:
      return 0;
  }
}

Bytes DefaultOpcode(DefaultStore store, ValueType type, uint64_t value) {
  Bytes payload;
  PutU16(payload, static_cast<uint16_t>(store));
  PutU8(payload, static_cast<uint8_t>(type));
  PutLittleEndian(payload, value, ValueWidth(type));
  return Opcode(Op::Default, payload);
}

Bytes BufferDefaultOpcode(DefaultStore store, const Bytes &value) {
  Bytes payload;
  PutU16(payload, static_cast<uint16_t>(store));
  PutU8(payload, static_cast<uint8_t>(ValueType::Buffer));
  PutBytes(payload, value);
  return Opcode(Op::Default, payload);
}

Bytes CheckOpcode(Op op, const Check &check) {
  Bytes payload;
  PutU16(payload, check.Error);
  Bytes out = Opcode(op, payload, true);
  // The condition sits inside the check's scope, so the END that closes the check must come after
  // it.
  PutBytes(out, check.Condition.Encoded());
  PutBytes(out, EndOpcode());
  return out;
}

// Must name each extra that QuestionOpcode writes after the question's opcode. One left out here
// would be dropped without an error when it is the sole extra, because QuestionOpcode returns
// early without a scope. Options are tested there instead.
bool HasScopeContent(const Extras &extras) {
  return extras.StandardDefault || extras.ManufacturingDefault || extras.DefaultText || !extras.DefaultBuffer.empty() ||
         !extras.NoSubmitIf.empty() || !extras.InconsistentIf.empty() || extras.RefreshInterval != 0 ||
         extras.RefreshGroup || extras.Locked || !extras.Opcodes.empty();
}

}  // namespace

Bytes Opcode(Op op, const Bytes &payload, bool scope) {
  const size_t length = 2 + payload.size();
  // The length includes the two header bytes, which leaves 125 for the payload. A larger one would
  // run into the scope bit, which shares the byte.
  if (length > kMaxOpcodeLength) throw std::invalid_argument("IFR opcode longer than 127 bytes");
  Bytes out;
  PutU8(out, static_cast<uint8_t>(op));
  PutU8(out, length | (scope ? kScopeBit : 0));
  PutBytes(out, payload);
  return out;
}

Bytes EndOpcode() { return Opcode(Op::End, {}); }

Form::Form(FormSet &formSet, EFI_FORM_ID id, EFI_STRING_ID title) : formSet_(&formSet), id_(id), title_(title) {}

Bytes Form::Encoded() const {
  Bytes payload;
  PutU16(payload, id_);
  PutU16(payload, title_);
  Bytes out = Opcode(Op::Form, payload, true);
  // The body is copied, not consumed, so the form can be extended and encoded again.
  PutBytes(out, body_);
  PutBytes(out, EndOpcode());
  return out;
}

void Form::Subtitle(EFI_STRING_ID prompt, EFI_STRING_ID help, uint8_t flags) {
  Bytes payload;
  PutU16(payload, prompt);
  PutU16(payload, help);
  PutU8(payload, flags);
  PutBytes(body_, Opcode(Op::Subtitle, payload));
}

void Form::Text(EFI_STRING_ID prompt, EFI_STRING_ID help, EFI_STRING_ID textTwo) {
  Bytes payload;
  PutU16(payload, prompt);
  PutU16(payload, help);
  PutU16(payload, textTwo);
  PutBytes(body_, Opcode(Op::Text, payload));
}

// Common path of the question kinds. The tail holds the bytes after the question header, width is
// the size of the stored value in bytes, and scope forces a scope even when no extra needs one.
// The option and default types differ for an ordered list, whose options are numbers but whose
// value is a buffer.
void Form::QuestionOpcode(Op op, const Question &q, const Bytes &tail, uint16_t width, bool scope,
                          const std::vector<Option> &options, ValueType optionType, const Extras &extras,
                          ValueType defaultType) {
  QuestionRecord record{op, id_, q, width, extras.StandardDefault, extras.ManufacturingDefault};
  for (const Option &option : options) {
    // An explicit default in extras wins over an option's flag, and among flagged options the
    // first wins. This fills the record alone; the opcodes carry the flags themselves.
    if ((option.Flags & option_flags::kDefault) && !record.StandardDefault) record.StandardDefault = option.Value;
    if ((option.Flags & option_flags::kDefaultMfg) && !record.ManufacturingDefault)
      record.ManufacturingDefault = option.Value;
  }
  if (!extras.DefaultBuffer.empty() && extras.DefaultBuffer.size() <= sizeof(uint64_t)) {
    uint64_t order = 0;
    // The first byte goes lowest: the order 2, 1, 3 becomes 0x030102. An order of more than eight
    // bytes does not fit the integer and is not recorded.
    for (size_t i = 0; i < extras.DefaultBuffer.size(); ++i) order |= uint64_t{extras.DefaultBuffer[i]} << (8 * i);
    record.StandardDefault = record.ManufacturingDefault = order;
  }
  formSet_->Register(record);

  Bytes payload;
  PutQuestionHeader(payload, q);
  PutBytes(payload, tail);
  // This has to be settled before the opcode is written, because the bit decides whether what
  // follows belongs to the question. Without it there must be no END either, as that would close
  // the scope around the question.
  scope = scope || !options.empty() || HasScopeContent(extras);
  PutBytes(body_, Opcode(op, payload, scope));
  if (!scope) return;

  for (const Option &option : options) {
    Bytes entry;
    PutU16(entry, option.Text);
    PutU8(entry, option.Flags);
    PutU8(entry, static_cast<uint8_t>(optionType));
    PutLittleEndian(entry, option.Value, ValueWidth(optionType));
    PutBytes(body_, Opcode(Op::OneOfOption, entry));
  }
  if (extras.StandardDefault)
    PutBytes(body_, DefaultOpcode(DefaultStore::Standard, defaultType, *extras.StandardDefault));
  if (extras.ManufacturingDefault)
    PutBytes(body_, DefaultOpcode(DefaultStore::Manufacturing, defaultType, *extras.ManufacturingDefault));
  if (extras.DefaultText) {
    PutBytes(body_, DefaultOpcode(DefaultStore::Standard, ValueType::String, *extras.DefaultText));
    PutBytes(body_, DefaultOpcode(DefaultStore::Manufacturing, ValueType::String, *extras.DefaultText));
  }
  if (!extras.DefaultBuffer.empty()) {
    // Both sides are in bytes: four 16-bit containers give a width of 8. A shorter order is
    // accepted.
    if (extras.DefaultBuffer.size() > width) throw std::invalid_argument("default order longer than the list");
    PutBytes(body_, BufferDefaultOpcode(DefaultStore::Standard, extras.DefaultBuffer));
    PutBytes(body_, BufferDefaultOpcode(DefaultStore::Manufacturing, extras.DefaultBuffer));
  }
  for (const Check &check : extras.InconsistentIf) PutBytes(body_, CheckOpcode(Op::InconsistentIf, check));
  for (const Check &check : extras.NoSubmitIf) PutBytes(body_, CheckOpcode(Op::NoSubmitIf, check));
  if (extras.RefreshInterval != 0) {
    Bytes interval;
    PutU8(interval, extras.RefreshInterval);
    PutBytes(body_, Opcode(Op::Refresh, interval));
  }
  if (extras.RefreshGroup) {
    Bytes group;
    PutGuid(group, *extras.RefreshGroup);
    PutBytes(body_, Opcode(Op::RefreshId, group));
  }
  if (extras.Locked) PutBytes(body_, Opcode(Op::Locked, {}));
  for (const Bytes &opcode : extras.Opcodes) PutBytes(body_, opcode);
  PutBytes(body_, EndOpcode());
}

void Form::OneOf(const Question &q, NumericSize size, const std::vector<Option> &options, const Extras &extras) {
  if (options.empty()) throw std::invalid_argument("a one-of question needs options");
  // The cast needs NumericSize and ValueType to number the integer sizes alike.
  const auto type = static_cast<ValueType>(size);
  Bytes tail;
  PutU8(tail, static_cast<uint8_t>(size));
  // The range comes from the options, compared as unsigned numbers, and the step is 0: options 7,
  // 3 and 9 give 3, 9, 0.
  uint64_t lowest = options.front().Value, highest = lowest;
  for (const Option &option : options) {
    lowest = std::min(lowest, option.Value);
    highest = std::max(highest, option.Value);
  }
  PutLittleEndian(tail, lowest, SizeInBytes(size));
  PutLittleEndian(tail, highest, SizeInBytes(size));
  PutLittleEndian(tail, 0, SizeInBytes(size));
  QuestionOpcode(Op::OneOf, q, tail, SizeInBytes(size), true, options, type, extras, type);
}

void Form::CheckBox(const Question &q, uint8_t flags, const Extras &extras) {
  Bytes tail;
  PutU8(tail, flags);
  QuestionOpcode(Op::CheckBox, q, tail, 1, false, {}, ValueType::Boolean, extras, ValueType::Boolean);
  // The flags are defaults too, below any DEFAULT opcode of the same store.
  QuestionRecord &record = formSet_->questions_.back();
  // With kDefault alone the record gets 1 for the standard store and 0 for manufacturing, so a
  // checkbox has both defaults on record. It is the last record because QuestionOpcode has just
  // registered it.
  if (!record.StandardDefault) record.StandardDefault = (flags & checkbox_flags::kDefault) ? 1 : 0;
  if (!record.ManufacturingDefault) record.ManufacturingDefault = (flags & checkbox_flags::kDefaultMfg) ? 1 : 0;
}

void Form::Numeric(const Question &q, NumericSize size, uint64_t minimum, uint64_t maximum, uint64_t step,
                   uint8_t displayFlags, const Extras &extras) {
  // A signed question's range is ordered by its signed values: -100..100
  // is stored as 0x9C..0x64.
  const bool isSigned = (displayFlags & (numeric_flags::kDisplayUnsignedDecimal | numeric_flags::kDisplayHex)) == 0 &&
                        (minimum & (uint64_t{1} << (8 * SizeInBytes(size) - 1))) != 0;
  const auto ordered = [&](uint64_t low, uint64_t high) {
    if (!isSigned) return low <= high;
    // Moves the sign bit to bit 63 and drops what lies above the value's size. For one byte the
    // shift is 56, so 0x9C compares as negative and 0x64 as positive and the range passes;
    // unsigned, 156 would exceed 100. A 64-bit -100 gives the same result as 0x9C.
    const unsigned shift = 64 - 8 * SizeInBytes(size);
    return static_cast<int64_t>(low << shift) <= static_cast<int64_t>(high << shift);
  };
  // The range checks run before QuestionOpcode, so a refused question is neither registered nor
  // written.
  if (!ordered(minimum, maximum)) throw std::invalid_argument("numeric minimum above its maximum");
  for (const auto &value : {extras.StandardDefault, extras.ManufacturingDefault})
    if (value && (!ordered(minimum, *value) || !ordered(*value, maximum)))
      throw std::invalid_argument("numeric default outside its range");
  Bytes tail;
  PutU8(tail, static_cast<uint8_t>(size) | displayFlags);
  PutLittleEndian(tail, minimum, SizeInBytes(size));
  PutLittleEndian(tail, maximum, SizeInBytes(size));
  PutLittleEndian(tail, step, SizeInBytes(size));
  const auto type = static_cast<ValueType>(size);
  QuestionOpcode(Op::Numeric, q, tail, SizeInBytes(size), false, {}, type, extras, type);
}

void Form::String(const Question &q, uint8_t minChars, uint8_t maxChars, uint8_t flags, const Extras &extras) {
  Bytes tail;
  PutU8(tail, minChars);
  PutU8(tail, maxChars);
  PutU8(tail, flags);
  // Two bytes for each character, so a limit of 20 gives a width of 40.
  QuestionOpcode(Op::String, q, tail, 2 * maxChars, false, {}, ValueType::String, extras, ValueType::String);
}

void Form::Password(const Question &q, uint16_t minChars, uint16_t maxChars, const Extras &extras) {
  Bytes tail;
  PutU16(tail, minChars);
  PutU16(tail, maxChars);
  QuestionOpcode(Op::Password, q, tail, 2 * maxChars, false, {}, ValueType::String, extras, ValueType::String);
}

void Form::OrderedList(const Question &q, uint8_t maxContainers, NumericSize element,
                       const std::vector<Option> &options, uint8_t flags, const Extras &extras) {
  Bytes tail;
  PutU8(tail, maxContainers);
  PutU8(tail, flags);
  const auto type = static_cast<ValueType>(element);
  // The width covers the full capacity, not the number of options: 8 containers of 16-bit elements
  // take 16 bytes.
  QuestionOpcode(Op::OrderedList, q, tail, maxContainers * SizeInBytes(element), true, options, type, extras,
                 ValueType::Buffer);
}

void Form::Date(const Question &q, uint8_t flags, const Extras &extras) {
  Bytes tail;
  PutU8(tail, flags);
  QuestionOpcode(Op::Date, q, tail, kDateWidth, false, {}, ValueType::Date, extras, ValueType::Date);
}

void Form::Time(const Question &q, uint8_t flags, const Extras &extras) {
  Bytes tail;
  PutU8(tail, flags);
  QuestionOpcode(Op::Time, q, tail, kTimeWidth, false, {}, ValueType::Time, extras, ValueType::Time);
}

void Form::Action(const Question &q, EFI_STRING_ID config, const Extras &extras) {
  Bytes tail;
  PutU16(tail, config);
  QuestionOpcode(Op::Action, q, tail, 0, false, {}, ValueType::Uint8, extras, ValueType::Uint8);
}

void Form::ResetButton(EFI_STRING_ID prompt, EFI_STRING_ID help, DefaultStore store) {
  Bytes payload;
  PutU16(payload, prompt);
  PutU16(payload, help);
  PutU16(payload, static_cast<uint16_t>(store));
  PutBytes(body_, Opcode(Op::ResetButton, payload));
}

// The link kinds share one opcode and are told apart by its length: tails of 0, 2, 4, 20 and 22
// bytes give 13, 15, 17, 33 and 35 bytes in all.
void Form::LinkOpcode(const Question &q, const Bytes &tail) {
  QuestionOpcode(Op::Ref, q, tail, 0, false, {}, ValueType::Uint8, {}, ValueType::Uint8);
}

void Form::Ref(const Question &q, EFI_FORM_ID form) {
  Bytes tail;
  PutU16(tail, form);
  formSet_->NoteLink(form);
  LinkOpcode(q, tail);
}

void Form::RefQuestion(const Question &q, EFI_FORM_ID form, EFI_QUESTION_ID target) {
  Bytes tail;
  PutU16(tail, form);
  PutU16(tail, target);
  formSet_->NoteLink(form);
  LinkOpcode(q, tail);
}

void Form::RefFormSet(const Question &q, const EFI_GUID &formSet, EFI_FORM_ID form, EFI_QUESTION_ID target) {
  Bytes tail;
  PutU16(tail, form);
  PutU16(tail, target);
  PutGuid(tail, formSet);
  // NoteLink is not called here or in RefDevice, since the form id belongs to the form set named
  // by the GUID.
  LinkOpcode(q, tail);
}

void Form::RefDevice(const Question &q, const EFI_GUID &formSet, EFI_FORM_ID form, EFI_QUESTION_ID target,
                     EFI_STRING_ID devicePath) {
  Bytes tail;
  PutU16(tail, form);
  PutU16(tail, target);
  PutGuid(tail, formSet);
  PutU16(tail, devicePath);
  LinkOpcode(q, tail);
}

void Form::RefByValue(const Question &q) { LinkOpcode(q, {}); }

// The condition must come first in the scope, followed by the statements it governs. The callback
// appends those by calling methods of this same form, so it has to run between the condition and
// the END. Conditions nest when the callback adds another one.
void Form::Conditional(Op op, const Expr &condition, const Body &body) {
  PutBytes(body_, Opcode(op, {}, true));
  PutBytes(body_, condition.Encoded());
  body();
  PutBytes(body_, EndOpcode());
}

void Form::SuppressIf(const Expr &condition, const Body &body) { Conditional(Op::SuppressIf, condition, body); }
void Form::GrayOutIf(const Expr &condition, const Body &body) { Conditional(Op::GrayOutIf, condition, body); }
void Form::DisableIf(const Expr &condition, const Body &body) { Conditional(Op::DisableIf, condition, body); }

// Expr::RuleRef refers to the rule by this id.
void Form::Rule(uint8_t id, const Expr &expression) {
  Bytes payload;
  PutU8(payload, id);
  PutBytes(body_, Opcode(Op::Rule, payload, true));
  PutBytes(body_, expression.Encoded());
  PutBytes(body_, EndOpcode());
}

void Form::Locked() { PutBytes(body_, Opcode(Op::Locked, {})); }
void Form::ModalTag() { PutBytes(body_, Opcode(Op::ModalTag, {})); }
// The bytes go in as given, and a question added this way is not registered with the form set. A
// scope opened here has to be closed by the caller too.
void Form::Raw(const Bytes &opcode) { PutBytes(body_, opcode); }

}  // namespace forms
