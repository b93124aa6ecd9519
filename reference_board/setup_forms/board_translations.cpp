#include "reference_board/setup_forms/board_translations.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace board::setup_forms {
namespace {

struct BoardLanguage {
  const char *Code = nullptr;
  const char16_t *Name = nullptr;
};

struct BoardTranslation {
  const char *Language = nullptr;
  const char16_t *English = nullptr;
  const char16_t *Text = nullptr;
  const char *Where = nullptr;
};

// A text that stays as it is in every language (a null first row opens the
// table).
struct BoardUntranslated {
  const char16_t *Text = nullptr;
  const char *Where = nullptr;
};

#include "board_translations.inc"

constexpr UINT32 kLastStringId = 0xFFFF;

// Figures and signs read the same in every language.
bool HasLetters(std::u16string_view text) {
  for (char16_t c : text)
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0x80) return true;
  return false;
}

std::string Utf8(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

void TranslateBoardForms(forms::StringTable &strings) {
  for (const BoardLanguage &language : kBoardLanguages) strings.AddLanguage(language.Code, language.Name);
  // The same text may sit under several ids (pinned ones and given-out ones).
  std::map<std::u16string, std::vector<EFI_STRING_ID>> idsOfText;
  for (UINT32 id = forms::StringTable::kLanguageNameId + 1; id <= kLastStringId; ++id)
    if (strings.Has(static_cast<EFI_STRING_ID>(id)))
      idsOfText[strings.Text(static_cast<EFI_STRING_ID>(id))].push_back(id);
  std::set<std::u16string> covered;
  for (const BoardTranslation &row : kBoardTranslations) {
    const auto ids = idsOfText.find(row.English);
    if (ids == idsOfText.end())
      throw std::invalid_argument(std::string(row.Where) + ": no text of the forms is this English text");
    for (EFI_STRING_ID id : ids->second) strings.Translate(id, row.Language, row.Text);
    covered.insert(row.English);
  }
  for (const BoardUntranslated &row : kBoardUntranslated) {
    if (row.Text == nullptr) continue;
    if (idsOfText.count(row.Text) == 0)
      throw std::invalid_argument(std::string(row.Where) + ": no text of the forms is this text");
    covered.insert(row.Text);
  }
  for (const auto &[text, ids] : idsOfText) {
    if (!HasLetters(text) || covered.count(text) != 0) continue;
    throw std::invalid_argument(
        "the board's text \"" + Utf8(text) + "\" (string " + std::to_string(ids.front()) +
        ") has no translation: add it to every language's file in "
        "reference_board/setup_forms/strings, or to untranslated.txt there if it stays as it is");
  }
}

}  // namespace board::setup_forms
