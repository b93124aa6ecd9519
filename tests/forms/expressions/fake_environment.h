// An expression environment made of plain maps: questions with typed
// values, a string table, rules and one store, with ASCII case rules in
// place of the platform's collation.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/forms/expressions/expression_environment.h"
#include "platform/pool.h"
#include "platform/strings.h"

// Answers the evaluator from containers that the test fills beforehand, so an expression's result
// depends on nothing else. Every override ignores the ExpressionSubject, and the two store
// overrides ignore the store id as well, so all store ids reach the same bytes. Strings that an
// expression adds through AddString() land in the table that AddText() fills, where the test can
// read them back with Text().
class FakeEnvironment : public ExpressionEnvironment {
 public:
  FakeEnvironment() {
    // The other members of the table stay null, so code under test can call just these three.
    collation_.StrLwr = &Lower;
    collation_.StrUpr = &Upper;
    collation_.MetaiMatch = &Matches;
  }

  void SetQuestion(UINT16 id, ExpressionValue value) { questions_[id] = value; }
  // Ids count up from 1 and equal texts are not merged: adding the same text twice gives two ids.
  EFI_STRING_ID AddText(std::u16string text) {
    strings_[nextString_] = std::move(text);
    return nextString_++;
  }
  std::u16string Text(EFI_STRING_ID id) const {
    auto found = strings_.find(id);
    return found == strings_.end() ? u"<none>" : found->second;
  }
  void SetRule(UINT8 id, std::vector<UINT8> bytes) { rules_[id] = std::move(bytes); }
  std::vector<UINT8> &Store() { return store_; }
  void WithoutCollation() { hasCollation_ = false; }

  // An unknown question also reports EFI_SUCCESS and leaves value as the caller passed it.
  EFI_STATUS QuestionValue(const ExpressionSubject &, UINT16 questionId, UINT16, ExpressionValue &value) override {
    auto found = questions_.find(questionId);
    if (found != questions_.end()) value = found->second;
    return EFI_SUCCESS;
  }
  CHAR16 *StringText(const ExpressionSubject &, EFI_STRING_ID id) override {
    auto found = strings_.find(id);
    if (found == strings_.end()) return nullptr;
    return StrDuplicate(found->second.c_str());
  }
  EFI_STRING_ID AddString(const ExpressionSubject &, const CHAR16 *text) override { return AddText(text); }
  // The span points into the vector held by rules_, so a later SetRule() for the same id
  // invalidates it. An unknown id gives an empty span.
  std::span<const UINT8> RuleExpression(const ExpressionSubject &, UINT8 ruleId) override {
    auto found = rules_.find(ruleId);
    if (found == rules_.end()) return {};
    return found->second;
  }
  bool FindPageOfFormSet(const EFI_GUID &, UINT16 &) override { return false; }
  DevicePathMatch FindPageOfDevicePath(const CHAR16 *, UINT16 &) override { return DevicePathMatch::None; }
  EFI_UNICODE_COLLATION_PROTOCOL *Collation() override { return hasCollation_ ? &collation_ : nullptr; }
  EFI_STATUS ReadStore(const ExpressionSubject &, UINT16, UINT16 offset, UINTN width, UINT64 &value) override {
    // The sum is formed in UINTN, so it does not wrap at 16 bits. With the default 16 bytes,
    // offset 15 and width 4 give 19 and are refused before value changes.
    if (offset + width > store_.size()) return EFI_NOT_FOUND;
    value = 0;
    // The lowest address is the least significant byte: 0x33 followed by 0x44 reads as 0x4433.
    // Width must not exceed 8, or the shift would reach 64.
    for (UINTN i = 0; i < width; ++i) value |= UINT64{store_[offset + i]} << (8 * i);
    return EFI_SUCCESS;
  }
  EFI_STATUS WriteStore(const ExpressionSubject &, UINT16, UINT16 offset, UINTN width, UINT64 value) override {
    if (offset + width > store_.size()) return EFI_NOT_FOUND;
    for (UINTN i = 0; i < width; ++i) store_[offset + i] = static_cast<UINT8>(value >> (8 * i));
    return EFI_SUCCESS;
  }

 private:
  static void EFIAPI Lower(EFI_UNICODE_COLLATION_PROTOCOL *, CHAR16 *s) {
    for (; *s; ++s)
      if (*s >= u'A' && *s <= u'Z') *s = static_cast<CHAR16>(*s + 32);
  }
  static void EFIAPI Upper(EFI_UNICODE_COLLATION_PROTOCOL *, CHAR16 *s) {
    for (; *s; ++s)
      if (*s >= u'a' && *s <= u'z') *s = static_cast<CHAR16>(*s - 32);
  }
  // "*" matches any run, "?" one character.
  static BOOLEAN EFIAPI Matches(EFI_UNICODE_COLLATION_PROTOCOL *self, const CHAR16 *s, const CHAR16 *p) {
    if (*p == 0) return *s == 0;
    // The star either ends here, matching nothing more, or takes one character and stays in force.
    // Both branches shorten s or p, so the recursion ends.
    if (*p == u'*') return Matches(self, s, p + 1) || (*s != 0 && Matches(self, s + 1, p));
    if (*s == 0) return FALSE;
    return (*p == u'?' || *p == *s) && Matches(self, s + 1, p + 1);
  }

  std::map<UINT16, ExpressionValue> questions_;
  std::map<EFI_STRING_ID, std::u16string> strings_;
  std::map<UINT8, std::vector<UINT8>> rules_;
  // Tests may replace this vector through Store(), and the bounds checks follow its current size.
  std::vector<UINT8> store_ = std::vector<UINT8>(16, 0);
  EFI_STRING_ID nextString_ = 1;
  EFI_UNICODE_COLLATION_PROTOCOL collation_{};
  bool hasCollation_ = true;
};
