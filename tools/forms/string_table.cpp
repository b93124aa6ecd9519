/*
 * Keeps strings by id and language index and encodes one language at a time as a UEFI string
 * package. Ids exist only through a text at index 0, which the constructor, Pin and Add write;
 * translations are laid over it, and both Text and Package fall back to it where one is lacking.
 */
#include "tools/forms/string_table.h"

#include <stdexcept>

#include "tools/forms/ifr_opcodes.h"

namespace forms {
namespace {

enum class StringBlock : uint8_t { End = 0x00, Ucs2 = 0x14, Skip2 = 0x21, Skip1 = 0x22 };

constexpr size_t kLanguageWindowChars = 16;
constexpr uint32_t kMaxPackageLength = 0xFFFFFF;

void PutUcs2Z(Bytes &out, std::u16string_view text) {
  for (char16_t c : text) PutU16(out, c);
  PutU16(out, 0);
}

// Emits nothing for a count of 0, a one-byte count up to 255 and a two-byte count above that; 300
// becomes a single Skip2 block holding 300.
void PutSkip(Bytes &out, unsigned count) {
  while (count > 0) {
    if (count <= 0xFF) {
      PutU8(out, static_cast<uint8_t>(StringBlock::Skip1));
      PutU8(out, count);
      return;
    }
    const unsigned step = count > 0xFFFF ? 0xFFFF : count;
    PutU8(out, static_cast<uint8_t>(StringBlock::Skip2));
    PutU16(out, step);
    count -= step;
  }
}

}  // namespace

StringTable::StringTable(std::string language, std::u16string_view languageName) {
  languages_.push_back(std::move(language));
  texts_[kLanguageNameId][0] = std::u16string(languageName);
}

void StringTable::AddLanguage(std::string code, std::u16string_view languageName) {
  for (const std::string &known : languages_)
    if (known == code) throw std::invalid_argument("language " + code + " listed twice");
  languages_.push_back(std::move(code));
  texts_[kLanguageNameId][languages_.size() - 1] = std::u16string(languageName);
}

EFI_STRING_ID StringTable::Pin(EFI_STRING_ID id, std::u16string_view text) {
  if (id == 0) throw std::invalid_argument("string id 0 names no string");
  if (Has(id)) throw std::invalid_argument("string id " + std::to_string(id) + " is already taken");
  texts_[id][0] = std::u16string(text);
  return id;
}

EFI_STRING_ID StringTable::Add(std::u16string_view text) {
  // nextFree_ is not advanced after an id is handed out; the next call finds it taken and steps
  // on, passing pinned ids the same way.
  while (Has(nextFree_)) {
    if (nextFree_ == 0xFFFF) throw std::length_error("no string id left");
    ++nextFree_;
  }
  texts_[nextFree_][0] = std::u16string(text);
  return nextFree_;
}

void StringTable::Translate(EFI_STRING_ID id, std::string_view language, std::u16string_view text) {
  if (!Has(id)) throw std::invalid_argument("string id " + std::to_string(id) + " has no text to translate");
  texts_[id][LanguageIndex(language)] = std::u16string(text);
}

size_t StringTable::LanguageIndex(std::string_view language) const {
  if (language.empty()) return 0;
  for (size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i] == language) return i;
  throw std::invalid_argument("unknown language " + std::string(language));
}

std::u16string StringTable::Text(EFI_STRING_ID id, std::string_view language) const {
  const auto entry = texts_.find(id);
  // An absent id returns before the language is looked up, so an unknown language throws only for
  // an id that exists.
  if (entry == texts_.end()) return {};
  const auto text = entry->second.find(LanguageIndex(language));
  return text != entry->second.end() ? text->second : entry->second.at(0);
}

Bytes StringTable::Package(std::string_view language) const {
  const size_t index = LanguageIndex(language);
  const std::string &code = languages_[index];
  Bytes blocks;
  EFI_STRING_ID expected = 1;
  // String blocks carry no id; a reader counts up from 1, so the map's ascending order matters.
  // With ids 1, 2 and 5, expected is 3 after the second string and a skip of 2 precedes the third.
  for (const auto &[id, perLanguage] : texts_) {
    PutSkip(blocks, id - expected);
    const auto text = perLanguage.find(index);
    PutU8(blocks, static_cast<uint8_t>(StringBlock::Ucs2));
    PutUcs2Z(blocks, text != perLanguage.end() ? text->second : perLanguage.at(0));
    expected = id + 1;
  }
  PutU8(blocks, static_cast<uint8_t>(StringBlock::End));

  // Fixed header: package header, HdrSize, StringInfoOffset, the language
  // window, the language name id; then the language code.
  const uint32_t headerSize = 4 + 4 + 4 + 2 * kLanguageWindowChars + 2 + static_cast<uint32_t>(code.size()) + 1;
  const uint64_t length = headerSize + blocks.size();
  if (length > kMaxPackageLength) throw std::length_error("string package longer than 16 MiB");
  Bytes out;
  PutU32(out, length | (uint32_t{package_type::kStrings} << 24));
  // Header size and string offset are equal because the blocks follow the language code directly;
  // for "en-US" both are 47 + 5 = 52.
  PutU32(out, headerSize);
  PutU32(out, headerSize);
  out.resize(out.size() + 2 * kLanguageWindowChars, 0);
  PutU16(out, kLanguageNameId);
  PutAsciiZ(out, code);
  PutBytes(out, blocks);
  return out;
}

}  // namespace forms
