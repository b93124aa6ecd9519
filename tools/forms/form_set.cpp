/*
 * Collects the parts of one formset, serializes them as a UEFI HII forms package, and joins
 * finished packages into a package list. Store declarations and raw opcodes are encoded at once
 * into a prelude, in call order, while forms stay objects until Package encodes them. A question
 * is checked when it is registered, but links are checked only in Package.
 */
#include <algorithm>
#include <stdexcept>

#include "tools/forms/form_builder.h"

namespace forms {
namespace {

// The package header shares one 32-bit word between a 24-bit length and an 8-bit type; a larger
// length would spill into the type.
constexpr uint32_t kMaxPackageLength = 0xFFFFFF;
constexpr size_t kMaxClassGuids = 3;

std::string Describe(const QuestionRecord &record) {
  return "question " + std::to_string(record.Header.Id) + " of form " + std::to_string(record.FormId);
}

Bytes ClassOpcode(GuidExtension extension, uint16_t value) {
  Bytes payload;
  PutGuid(payload, kClassExtensionGuid);
  PutU8(payload, static_cast<uint8_t>(extension));
  PutU16(payload, value);
  return Opcode(Op::Guid, payload);
}

}  // namespace

FormSet::FormSet(Info info) : info_(std::move(info)) {
  if (info_.ClassGuids.empty() || info_.ClassGuids.size() > kMaxClassGuids)
    throw std::invalid_argument("a formset names one to three class GUIDs");
  // Reads go through info_ because info has been moved from. Added here, the class opcodes precede
  // whatever later calls append to the prelude.
  if (info_.Class) PutBytes(prelude_, ClassOpcode(GuidExtension::Class, *info_.Class));
  if (info_.SubClass) PutBytes(prelude_, ClassOpcode(GuidExtension::SubClass, *info_.SubClass));
}

void FormSet::DefaultStoreName(DefaultStore store, EFI_STRING_ID name) {
  Bytes payload;
  PutU16(payload, name);
  PutU16(payload, static_cast<uint16_t>(store));
  PutBytes(prelude_, Opcode(Op::DefaultStore, payload));
}

void FormSet::VarStore(EFI_VARSTORE_ID id, const EFI_GUID &guid, const std::string &name, uint16_t size) {
  if (id == 0 || stores_.count(id)) throw std::invalid_argument("varstore id 0 or used twice");
  Bytes payload;
  PutGuid(payload, guid);
  PutU16(payload, id);
  PutU16(payload, size);
  PutAsciiZ(payload, name);
  PutBytes(prelude_, Opcode(Op::VarStore, payload));
  stores_[id] = Store{size};
}

void FormSet::VarStoreEfi(EFI_VARSTORE_ID id, const EFI_GUID &guid, const std::string &name, uint32_t attributes,
                          uint16_t size) {
  if (id == 0 || stores_.count(id)) throw std::invalid_argument("varstore id 0 or used twice");
  Bytes payload;
  PutU16(payload, id);
  PutGuid(payload, guid);
  PutU32(payload, attributes);
  PutU16(payload, size);
  PutAsciiZ(payload, name);
  PutBytes(prelude_, Opcode(Op::VarStoreEfi, payload));
  stores_[id] = Store{size};
}

void FormSet::NameValue(EFI_VARSTORE_ID id, const EFI_GUID &guid) {
  if (id == 0 || stores_.count(id)) throw std::invalid_argument("varstore id 0 or used twice");
  Bytes payload;
  PutU16(payload, id);
  PutGuid(payload, guid);
  PutBytes(prelude_, Opcode(Op::VarStoreNameValue, payload));
  // Size 0 switches off the bounds check in Register, since VarOffset is then a name string id,
  // not a byte offset.
  stores_[id] = Store{0};
}

void FormSet::Raw(const Bytes &opcode) { PutBytes(prelude_, opcode); }

Form &FormSet::AddForm(EFI_FORM_ID id, EFI_STRING_ID title) {
  if (id == 0) throw std::invalid_argument("form id 0 names no form");
  for (const Form &form : forms_)
    if (form.Id() == id) throw std::invalid_argument("form " + std::to_string(id) + " defined twice");
  // Growing a deque at its end leaves existing elements in place, so references returned earlier
  // stay valid.
  return forms_.emplace_back(*this, id, title);
}

void FormSet::Register(const QuestionRecord &record) {
  const Question &q = record.Header;
  if (q.Id == 0) throw std::invalid_argument(Describe(record) + ": question id 0");
  for (const QuestionRecord &known : questions_)
    if (known.Header.Id == q.Id) throw std::invalid_argument(Describe(record) + ": id already used");
  if (q.VarStore != 0) {
    const auto store = stores_.find(q.VarStore);
    if (store == stores_.end()) throw std::invalid_argument(Describe(record) + ": varstore not declared");
    // Both 16-bit operands promote to int, so the sum cannot wrap: offset 65535 with width 2 gives
    // 65537 and is rejected. Storage may end exactly at the size, as with offset 6 and width 2 in
    // an 8-byte store.
    if (store->second.Size != 0 && q.VarOffset + record.Width > store->second.Size)
      throw std::invalid_argument(Describe(record) + ": storage runs past its varstore");
  }
  questions_.push_back(record);
}

Bytes FormSet::Package() const {
  // Checked this late because a form may link to one that is added after it.
  for (EFI_FORM_ID target : links_)
    if (std::none_of(forms_.begin(), forms_.end(), [&](const Form &f) { return f.Id() == target; }))
      throw std::invalid_argument("a link names form " + std::to_string(target) + ", which does not exist");

  Bytes payload;
  PutGuid(payload, info_.Guid);
  PutU16(payload, info_.Title);
  PutU16(payload, info_.Help);
  PutU8(payload, info_.ClassGuids.size());
  for (const EFI_GUID &guid : info_.ClassGuids) PutGuid(payload, guid);
  // The scope bit leaves FORM_SET open over the prelude and the forms, until the END appended last
  // closes it.
  Bytes opcodes = Opcode(Op::FormSet, payload, true);
  PutBytes(opcodes, prelude_);
  for (const Form &form : forms_) PutBytes(opcodes, form.Encoded());
  PutBytes(opcodes, EndOpcode());

  const uint64_t length = 4 + opcodes.size();
  if (length > kMaxPackageLength) throw std::length_error("forms package longer than 16 MiB");
  Bytes out;
  PutU32(out, length | (uint32_t{package_type::kForms} << 24));
  PutBytes(out, opcodes);
  return out;
}

Bytes PackageList(const EFI_GUID &guid, const std::vector<Bytes> &packages) {
  Bytes body;
  for (const Bytes &package : packages) PutBytes(body, package);
  PutU32(body, 4 | (uint32_t{package_type::kEnd} << 24));
  Bytes out;
  PutGuid(out, guid);
  // The length counts the GUID, this field itself and the body with its end package, so a list
  // without packages has 16 + 4 + 4 = 24 bytes.
  PutU32(out, 16 + 4 + body.size());
  PutBytes(out, body);
  return out;
}

}  // namespace forms
