// The strings of a form package list: ids pinned by the caller or given
// out in order, texts per language, and one UEFI string package per
// language. The first language defines the ids; id 1 of every language is
// the language's own name.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/forms/ifr_bytes.h"

namespace forms {

class StringTable {
 public:
  static constexpr EFI_STRING_ID kLanguageNameId = 1;

  explicit StringTable(std::string language = "en-US", std::u16string_view languageName = u"English");

  // A further language; its strings fall back to the first language's.
  void AddLanguage(std::string code, std::u16string_view languageName);
  // Gives text the id; fails when the id is 0 or taken.
  EFI_STRING_ID Pin(EFI_STRING_ID id, std::u16string_view text);
  // Gives text the lowest free id.
  EFI_STRING_ID Add(std::u16string_view text);
  void Translate(EFI_STRING_ID id, std::string_view language, std::u16string_view text);

  bool Has(EFI_STRING_ID id) const { return texts_.count(id) != 0; }
  // The text of id in language (or the first language's); empty when absent.
  std::u16string Text(EFI_STRING_ID id, std::string_view language = {}) const;
  const std::vector<std::string> &Languages() const { return languages_; }

  // The string package of language: header, a block per string, skips for
  // the ids in between, the end block.
  Bytes Package(std::string_view language) const;

 private:
  size_t LanguageIndex(std::string_view language) const;

  std::vector<std::string> languages_;
  // id -> text per language index; missing entries fall back to index 0.
  std::map<EFI_STRING_ID, std::map<size_t, std::u16string>> texts_;
  EFI_STRING_ID nextFree_ = kLanguageNameId + 1;
};

}  // namespace forms
