#include "engine/core/language_table.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/variables.h"
#include "engine/forms/hii_strings.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"

LanguageEntry *gLanguages = nullptr;
UINTN gLanguageCount = 0;

namespace {

constexpr CHAR8 kFallbackLanguage[] = "en-US";
constexpr CHAR8 kSeparator = ';';

// The codes as one ASCII list of ';'-separated codes, NUL-terminated.
PoolPtr<CHAR8> ReadCodeList() {
  for (const CHAR16 *name : {u"PlatformLangCodes", u"PlatformLang"}) {
    UINT32 attributes = 0;
    UINTN size = 0;
    PoolPtr<CHAR8> value(static_cast<CHAR8 *>(ReadVariableAlloc(name, &gEfiGlobalVariableGuid, &attributes, &size)));
    if (!value || size == 0) continue;
    PoolPtr<CHAR8> text(static_cast<CHAR8 *>(AllocateZeroPool(size + 1)));
    if (!text) return PoolPtr<CHAR8>();
    CopyMem(text.get(), value.get(), size);
    // "PlatformLang" names one language: its first code alone.
    if (StrCmp(name, u"PlatformLang") == 0)
      for (CHAR8 *c = text.get(); *c != 0; ++c)
        if (*c == kSeparator) *c = 0;
    return text;
  }
  return PoolPtr<CHAR8>(static_cast<CHAR8 *>(AllocateCopyPool(sizeof(kFallbackLanguage), kFallbackLanguage)));
}

// The languages of the engine's strings, for the added display names.
struct PackageLanguages {
  PoolPtr<CHAR8> Text;
  PoolPtr<const CHAR8 *> Codes;
  UINTN Count = 0;
};

PackageLanguages ReadPackageLanguages() {
  PackageLanguages languages;
  if (gHiiString == nullptr || gEngineHiiHandle == nullptr) return languages;
  UINTN size = 0;
  if (gHiiString->GetLanguages(gHiiString, gEngineHiiHandle, nullptr, &size) != EFI_BUFFER_TOO_SMALL) return languages;
  languages.Text.reset(static_cast<CHAR8 *>(AllocateZeroPool(size + 1)));
  if (!languages.Text || EFI_ERROR(gHiiString->GetLanguages(gHiiString, gEngineHiiHandle, languages.Text.get(), &size)))
    return {};
  languages.Codes.reset(static_cast<const CHAR8 **>(AllocateZeroPool((size + 1) * sizeof(CHAR8 *))));
  if (!languages.Codes) return {};
  CHAR8 *start = languages.Text.get();
  for (CHAR8 *c = start;; ++c) {
    if (*c != kSeparator && *c != 0) continue;
    const bool end = *c == 0;
    *c = 0;
    if (c != start) languages.Codes.get()[languages.Count++] = start;
    if (end) break;
    start = c + 1;
  }
  return languages;
}

bool FillEntry(LanguageEntry &entry, const CHAR8 *code, UINTN length, const PackageLanguages &languages) {
  entry.Code = static_cast<CHAR8 *>(AllocateZeroPool(length + 1));
  entry.UnicodeCode = static_cast<CHAR16 *>(AllocateZeroPool((length + 1) * sizeof(CHAR16)));
  if (entry.Code == nullptr || entry.UnicodeCode == nullptr) return false;
  CopyMem(entry.Code, code, length);
  AsciiToUnicode(entry.Code, entry.UnicodeCode, length + 1);
  entry.DisplayName =
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::LanguageName), entry.UnicodeCode);
  if (entry.DisplayName != nullptr && languages.Count != 0) {
    const EFI_STRING_ID id =
        HiiAddStringAllLanguages(gEngineHiiHandle, entry.DisplayName, languages.Codes.get(), languages.Count);
    entry.DisplayNameId = id == kInvalidStringId ? 0 : id;
  }
  return true;
}

}  // namespace

void FreeLanguageTable() {
  for (UINTN i = 0; i < gLanguageCount; ++i) {
    FreePool(gLanguages[i].Code);
    FreePool(gLanguages[i].UnicodeCode);
    FreePool(gLanguages[i].DisplayName);
  }
  FreePoolAndNull(gLanguages);
  gLanguageCount = 0;
}

EFI_STATUS BuildLanguageTable() {
  FreeLanguageTable();
  PoolPtr<CHAR8> codes = ReadCodeList();
  if (!codes) return EFI_OUT_OF_RESOURCES;
  // One entry per run of characters ending at ';' or at the end.
  UINTN count = 0;
  for (const CHAR8 *c = codes.get(); *c != 0; ++c)
    if (*c != kSeparator && (c[1] == 0 || c[1] == kSeparator)) ++count;
  if (count == 0) return EFI_NOT_FOUND;
  gLanguages = static_cast<LanguageEntry *>(AllocateZeroPool(count * sizeof(LanguageEntry)));
  if (gLanguages == nullptr) return EFI_OUT_OF_RESOURCES;
  const PackageLanguages languages = ReadPackageLanguages();
  const CHAR8 *start = codes.get();
  for (const CHAR8 *c = codes.get();; ++c) {
    if (*c != kSeparator && *c != 0) continue;
    if (c != start) {
      if (!FillEntry(gLanguages[gLanguageCount], start, static_cast<UINTN>(c - start), languages)) {
        ++gLanguageCount;
        FreeLanguageTable();
        return EFI_OUT_OF_RESOURCES;
      }
      ++gLanguageCount;
    }
    if (*c == 0) break;
    start = c + 1;
  }
  return EFI_SUCCESS;
}
