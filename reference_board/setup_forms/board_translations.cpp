#include "reference_board/setup_forms/board_translations.h"

#include <map>
#include <stdexcept>
#include <string>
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

#include "board_translations.inc"

constexpr UINT32 kLastStringId = 0xFFFF;

}  // namespace

void TranslateBoardForms(forms::StringTable &strings) {
  for (const BoardLanguage &language : kBoardLanguages) strings.AddLanguage(language.Code, language.Name);
  // The same text may sit under several ids (pinned ones and given-out ones).
  std::map<std::u16string, std::vector<EFI_STRING_ID>> idsOfText;
  for (UINT32 id = forms::StringTable::kLanguageNameId + 1; id <= kLastStringId; ++id)
    if (strings.Has(static_cast<EFI_STRING_ID>(id)))
      idsOfText[strings.Text(static_cast<EFI_STRING_ID>(id))].push_back(id);
  for (const BoardTranslation &row : kBoardTranslations) {
    const auto ids = idsOfText.find(row.English);
    if (ids == idsOfText.end())
      throw std::invalid_argument(std::string(row.Where) + ": no text of the forms is this English text");
    for (EFI_STRING_ID id : ids->second) strings.Translate(id, row.Language, row.Text);
  }
}

}  // namespace board::setup_forms
