// HII string reads in the best language the package list offers, and the
// cached platform language they start from.
#include "engine/core/util/hii_strings.h"

#include "engine/core/util/variables.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"

namespace {
constexpr CHAR8 kDefaultLanguage[] = "en-US";
constexpr CHAR16 kPlatformLangVariable[] = u"PlatformLang";
constexpr CHAR8 kSeparator = ';';

// Either kDefaultLanguage or a pool block owned here.
const CHAR8 *gPlatformLanguage = nullptr;
bool gPlatformLanguageInPool = false;

// The engine's one cached HII String interface, located here when the
// string reads run before the engine located its HII protocols.
const EFI_HII_STRING_PROTOCOL *HiiString() {
  if (gHiiString == nullptr) {
    void *interface = nullptr;
    if (!EFI_ERROR(gBS->LocateProtocol(&gEfiHiiStringProtocolGuid, nullptr, &interface)))
      gHiiString = static_cast<EFI_HII_STRING_PROTOCOL *>(interface);
  }
  return gHiiString;
}

void CachePlatformLanguage(const CHAR8 *language, bool inPool) {
  if (gPlatformLanguageInPool) FreePool(const_cast<CHAR8 *>(gPlatformLanguage));
  gPlatformLanguage = language;
  gPlatformLanguageInPool = inPool;
}

// The variable's bytes as NUL-terminated text, or NULL. The variable holds
// no terminator of its own that could be trusted.
CHAR8 *ReadPlatformLanguage() {
  void *data = nullptr;
  UINTN size = 0;
  if (EFI_ERROR(ReadVariableInto(kPlatformLangVariable, &gEfiGlobalVariableGuid, nullptr, &size, &data)) || size == 0) {
    FreePool(data);
    return nullptr;
  }
  auto *text = static_cast<CHAR8 *>(ReallocatePoolCopy(data, size, size + 1));
  if (text == nullptr) {
    FreePool(data);
    return nullptr;
  }
  if (text[0] == 0) {
    FreePool(text);
    return nullptr;
  }
  return text;
}

struct LanguageTexts {
  PoolPtr<CHAR8> Supported;
  PoolPtr<CHAR8> Best;
};

EFI_STATUS ReadString(const EFI_HII_STRING_PROTOCOL *hiiString, const LanguageTexts &languages, EFI_HII_HANDLE handle,
                      EFI_STRING_ID id, UINTN *stringSize, CHAR16 *string) {
  if (!languages.Best) return EFI_NOT_FOUND;
  const EFI_STATUS status =
      hiiString->GetString(hiiString, languages.Best.get(), handle, id, string, stringSize, nullptr);
  if (status != EFI_INVALID_LANGUAGE) return status;
  return GetStringFromLanguageList(languages.Supported.get(), hiiString, handle, id, string, stringSize);
}
}  // namespace

const CHAR8 *GetPlatformLanguage(bool refresh) {
  if (gPlatformLanguage != nullptr && !refresh) return gPlatformLanguage;
  if (CHAR8 *language = ReadPlatformLanguage())
    CachePlatformLanguage(language, true);
  else
    CachePlatformLanguage(kDefaultLanguage, false);
  return gPlatformLanguage;
}

CHAR8 *GetSupportedLanguages(EFI_HII_HANDLE handle) {
  const EFI_HII_STRING_PROTOCOL *hiiString = HiiString();
  if (hiiString == nullptr) return nullptr;
  UINTN size = 0;
  if (hiiString->GetLanguages(hiiString, handle, nullptr, &size) != EFI_BUFFER_TOO_SMALL) return nullptr;
  // One byte more, left zero: the list is used as text.
  PoolPtr<CHAR8> languages(static_cast<CHAR8 *>(AllocateZeroPool(size + 1)));
  if (!languages) return nullptr;
  if (EFI_ERROR(hiiString->GetLanguages(hiiString, handle, languages.get(), &size))) return nullptr;
  return languages.release();
}

EFI_STATUS GetStringFromLanguageList(CHAR8 *languageList, const EFI_HII_STRING_PROTOCOL *hiiString,
                                     EFI_HII_HANDLE handle, EFI_STRING_ID id, CHAR16 *string, UINTN *stringSize) {
  if (languageList == nullptr || hiiString == nullptr) return EFI_INVALID_PARAMETER;
  CHAR8 *language = languageList;
  while (*language != 0) {
    CHAR8 *end = language;
    while (*end != 0 && *end != kSeparator) ++end;
    const bool last = *end == 0;
    *end = 0;
    const EFI_STATUS status = hiiString->GetString(hiiString, language, handle, id, string, stringSize, nullptr);
    if (!last) *end = kSeparator;
    if (status != EFI_INVALID_LANGUAGE) return status;
    language = last ? end : end + 1;
  }
  return EFI_INVALID_LANGUAGE;
}

EFI_STATUS HiiGetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, UINTN *stringSize, CHAR16 *string) {
  const EFI_HII_STRING_PROTOCOL *hiiString = HiiString();
  if (hiiString == nullptr) return EFI_NOT_FOUND;
  // Read again each time, so that a language change shows at the next string.
  const CHAR8 *platform = GetPlatformLanguage(true);
  LanguageTexts languages;
  languages.Supported.reset(GetSupportedLanguages(handle));
  if (!languages.Supported) return EFI_NOT_FOUND;
  const CHAR8 *supported = languages.Supported.get();
  languages.Best.reset(SelectBestLanguage(supported, platform, kDefaultLanguage, supported, nullptr));
  return ReadString(hiiString, languages, handle, id, stringSize, string);
}

EFI_STATUS HiiGetStringForLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR8 *language, UINTN *stringSize,
                                   CHAR16 *string) {
  const EFI_HII_STRING_PROTOCOL *hiiString = HiiString();
  if (hiiString == nullptr) return EFI_NOT_FOUND;
  const CHAR8 *platform = GetPlatformLanguage(false);
  LanguageTexts languages;
  languages.Supported.reset(GetSupportedLanguages(handle));
  if (!languages.Supported) return EFI_NOT_FOUND;
  const CHAR8 *supported = languages.Supported.get();
  // A NULL language would end the candidate list early.
  if (language != nullptr)
    languages.Best.reset(SelectBestLanguage(supported, language, platform, kDefaultLanguage, supported, nullptr));
  else
    languages.Best.reset(SelectBestLanguage(supported, platform, kDefaultLanguage, supported, nullptr));
  return ReadString(hiiString, languages, handle, id, stringSize, string);
}
