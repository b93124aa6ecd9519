#include "engine/forms/title_strings.h"

#include "engine/core/language_table.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"

namespace {

// Room the formatted text needs beyond its template: each placeholder is
// replaced by at most a few more characters than it takes.
constexpr UINTN kFormattedSlack = 10;

// The string in exactly this language: a language without it must not
// borrow another language's template.
PoolPtr<CHAR16> TemplateIn(EngineString id, const CHAR8 *language) {
  if (gHiiString == nullptr || language == nullptr) return {};
  const auto stringId = static_cast<EFI_STRING_ID>(id);
  UINTN size = 0;
  CHAR16 probe = 0;
  if (gHiiString->GetString(gHiiString, language, gEngineHiiHandle, stringId, &probe, &size, nullptr) !=
          EFI_BUFFER_TOO_SMALL ||
      size == 0)
    return {};
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero(size);
  if (!text) return {};
  if (EFI_ERROR(gHiiString->GetString(gHiiString, language, gEngineHiiHandle, stringId, text.get(), &size, nullptr)))
    return {};
  return text;
}

// Formats one template and stores the result; false when the language has
// no such template.
template <typename... Arguments>
bool Complete(EngineString id, const LanguageEntry &language, Arguments... arguments) {
  PoolPtr<CHAR16> format = TemplateIn(id, language.Code);
  if (!format) return false;
  const UINTN capacity = StrLen(format.get()) + kFormattedSlack;
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero(capacity * sizeof(CHAR16));
  if (!text) return true;  // this one string stays as it was
  UnicodeSPrint(text.get(), capacity, format.get(), arguments...);
  HiiSetStringForLanguage(gEngineHiiHandle, static_cast<EFI_STRING_ID>(id), language.UnicodeCode, text.get());
  return true;
}

}  // namespace

UINT32 BuildYearBcd() {
  UINT32 value = 0;
  for (const char *digit = kEngineBuildYear; *digit != '\0'; ++digit)
    value = value << 4 | static_cast<UINT32>(*digit - '0');
  return value;
}

void FillTitleAndVersionStrings() {
  const UINT32 year = BuildYearBcd();
  for (UINTN i = 0; i < gLanguageCount && gLanguages != nullptr; ++i) {
    const LanguageEntry &language = gLanguages[i];
    if (!Complete(EngineString::VersionLine, language, kEngineMajorVersion, kEngineMinorVersion, kEngineBuildNumber,
                  year))
      return;
    if (!Complete(EngineString::SetupTitle, language, year)) return;
  }
}
