// Typed descriptions of HII forms, written as UEFI IFR: a formset with its
// varstores and default stores, forms of statements and questions, and the
// conditions around them. Each call appends its opcodes in order, so the
// package reads like the description. Faults in a description (a question
// id used twice, storage past its varstore, a link to a missing form) are
// thrown as std::invalid_argument.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/forms/expression.h"
#include "tools/forms/ifr_bytes.h"
#include "tools/forms/ifr_opcodes.h"

namespace forms {

// The header every question opcode starts with.
struct Question {
  EFI_STRING_ID Prompt = 0;
  EFI_STRING_ID Help = 0;
  EFI_QUESTION_ID Id = 0;
  EFI_VARSTORE_ID VarStore = 0;  // 0: the question has no storage
  uint16_t VarOffset = 0;        // byte offset, or the name string of a name/value store
  uint8_t Flags = 0;             // question_flags
};

struct Option {
  EFI_STRING_ID Text = 0;
  uint64_t Value = 0;
  uint8_t Flags = 0;  // option_flags
};

struct Check {
  EFI_STRING_ID Error = 0;
  Expr Condition;
};

// What a question's scope holds besides its options.
struct Extras {
  std::optional<uint64_t> StandardDefault;       // a DEFAULT of the standard store
  std::optional<uint64_t> ManufacturingDefault;  // a DEFAULT of the manufacturing store
  std::optional<EFI_STRING_ID> DefaultText;      // STRING: the default's text
  Bytes DefaultBuffer;                           // ORDERED_LIST: the default order, for both stores
  std::vector<Check> NoSubmitIf;
  std::vector<Check> InconsistentIf;
  uint8_t RefreshInterval = 0;  // seconds; 0 none
  std::optional<EFI_GUID> RefreshGroup;
  bool Locked = false;
  std::vector<Bytes> Opcodes;  // further opcodes, already encoded
};

// What the builder knows of each question, for generators and tests.
struct QuestionRecord {
  Op Kind = Op::End;
  EFI_FORM_ID FormId = 0;
  Question Header;
  uint16_t Width = 0;  // bytes of storage
  std::optional<uint64_t> StandardDefault;
  std::optional<uint64_t> ManufacturingDefault;
};

// Encodes one opcode: header with length and scope bit, then the payload.
Bytes Opcode(Op op, const Bytes &payload, bool scope = false);
Bytes EndOpcode();

class FormSet;

class Form {
 public:
  using Body = std::function<void()>;

  Form(FormSet &formSet, EFI_FORM_ID id, EFI_STRING_ID title);

  void Subtitle(EFI_STRING_ID prompt, EFI_STRING_ID help = 0, uint8_t flags = 0);
  void Text(EFI_STRING_ID prompt, EFI_STRING_ID help = 0, EFI_STRING_ID textTwo = 0);

  void OneOf(const Question &q, NumericSize size, const std::vector<Option> &options, const Extras &extras = {});
  void CheckBox(const Question &q, uint8_t flags = 0, const Extras &extras = {});
  void Numeric(const Question &q, NumericSize size, uint64_t minimum, uint64_t maximum, uint64_t step,
               uint8_t displayFlags = 0, const Extras &extras = {});
  void String(const Question &q, uint8_t minChars, uint8_t maxChars, uint8_t flags = 0, const Extras &extras = {});
  void Password(const Question &q, uint16_t minChars, uint16_t maxChars, const Extras &extras = {});
  void OrderedList(const Question &q, uint8_t maxContainers, NumericSize element, const std::vector<Option> &options,
                   uint8_t flags = 0, const Extras &extras = {});
  void Date(const Question &q, uint8_t flags = 0, const Extras &extras = {});
  void Time(const Question &q, uint8_t flags = 0, const Extras &extras = {});
  void Action(const Question &q, EFI_STRING_ID config = 0, const Extras &extras = {});
  void ResetButton(EFI_STRING_ID prompt, EFI_STRING_ID help, DefaultStore store);

  // Links: a form of this formset (REF), a question on it (REF2), a form of
  // another formset (REF3), of another driver's device (REF4), or the
  // target held in the question's value (REF5).
  void Ref(const Question &q, EFI_FORM_ID form);
  void RefQuestion(const Question &q, EFI_FORM_ID form, EFI_QUESTION_ID target);
  void RefFormSet(const Question &q, const EFI_GUID &formSet, EFI_FORM_ID form, EFI_QUESTION_ID target = 0);
  void RefDevice(const Question &q, const EFI_GUID &formSet, EFI_FORM_ID form, EFI_QUESTION_ID target,
                 EFI_STRING_ID devicePath);
  void RefByValue(const Question &q);

  void SuppressIf(const Expr &condition, const Body &body);
  void GrayOutIf(const Expr &condition, const Body &body);
  void DisableIf(const Expr &condition, const Body &body);
  void Rule(uint8_t id, const Expr &expression);
  void Locked();
  void ModalTag();
  void Raw(const Bytes &opcode);

  EFI_FORM_ID Id() const { return id_; }
  // FORM, its body and the END that closes it.
  Bytes Encoded() const;

 private:
  void Conditional(Op op, const Expr &condition, const Body &body);
  void QuestionOpcode(Op op, const Question &q, const Bytes &tail, uint16_t width, bool scope,
                      const std::vector<Option> &options, ValueType optionType, const Extras &extras,
                      ValueType defaultType);
  void LinkOpcode(const Question &q, const Bytes &tail);

  FormSet *formSet_ = nullptr;
  EFI_FORM_ID id_ = 0;
  EFI_STRING_ID title_ = 0;
  Bytes body_;
};

class FormSet {
 public:
  struct Info {
    EFI_GUID Guid{};
    EFI_STRING_ID Title = 0;
    EFI_STRING_ID Help = 0;
    std::vector<EFI_GUID> ClassGuids = {kPlatformSetupClassGuid};
    std::optional<uint16_t> Class;
    std::optional<uint16_t> SubClass;
  };

  explicit FormSet(Info info);

  void DefaultStoreName(DefaultStore store, EFI_STRING_ID name);
  // A buffer store (VARSTORE), a UEFI variable (VARSTORE_EFI) or a
  // name/value store; ids count from 1.
  void VarStore(EFI_VARSTORE_ID id, const EFI_GUID &guid, const std::string &name, uint16_t size);
  void VarStoreEfi(EFI_VARSTORE_ID id, const EFI_GUID &guid, const std::string &name, uint32_t attributes,
                   uint16_t size);
  void NameValue(EFI_VARSTORE_ID id, const EFI_GUID &guid);
  // Opcodes placed before the first form (GUID opcodes and the like).
  void Raw(const Bytes &opcode);

  Form &AddForm(EFI_FORM_ID id, EFI_STRING_ID title);

  const Info &Describes() const { return info_; }
  const std::vector<QuestionRecord> &Questions() const { return questions_; }
  // The forms package: its 4-byte header, FORM_SET and everything in it.
  Bytes Package() const;

 private:
  friend class Form;
  struct Store {
    uint16_t Size = 0;  // 0: unbounded (name/value)
  };
  void Register(const QuestionRecord &record);
  void NoteLink(EFI_FORM_ID target) { links_.push_back(target); }

  Info info_;
  Bytes prelude_;
  std::map<EFI_VARSTORE_ID, Store> stores_;
  std::deque<Form> forms_;
  std::vector<QuestionRecord> questions_;
  std::vector<EFI_FORM_ID> links_;
};

// A package list: its GUID, the packages in order, and the end package.
Bytes PackageList(const EFI_GUID &guid, const std::vector<Bytes> &packages);

}  // namespace forms
