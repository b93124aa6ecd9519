#include "engine/forms/hii_strings.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/hii_strings.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"

EFI_HII_FONT_PROTOCOL *gHiiFont = nullptr;
EFI_HII_STRING_PROTOCOL *gHiiString = nullptr;
EFI_HII_DATABASE_PROTOCOL *gHiiDatabase = nullptr;
EFI_HII_CONFIG_ROUTING_PROTOCOL *gHiiConfigRouting = nullptr;

namespace {

constexpr UINTN kLanguageCodeCapacity = 40;
constexpr UINTN kLanguageListStart = 4096;
constexpr CHAR8 kDefaultLanguageCode[] = "DEFAULT_LANGUAGE_CODE";
constexpr CHAR8 kEnglish[] = "en-US";

template <typename T>
EFI_STATUS Locate(const EFI_GUID &guid, T *&interface) {
  return gBS->LocateProtocol(&guid, nullptr, reinterpret_cast<void **>(&interface));
}

EFI_HII_HANDLE Resolve(EFI_HII_HANDLE handle) { return handle == kEngineStrings ? gEngineHiiHandle : handle; }

// The package list's languages, read into a buffer that grows when asked.
PoolPtr<CHAR8> PackageLanguages(EFI_HII_HANDLE handle) {
  UINTN size = kLanguageListStart;
  PoolPtr<CHAR8> languages = PoolPtr<CHAR8>::AllocateZero(size);
  if (!languages) return {};
  EFI_STATUS status = gHiiString->GetLanguages(gHiiString, handle, languages.get(), &size);
  if (status == EFI_BUFFER_TOO_SMALL) {
    languages = PoolPtr<CHAR8>::AllocateZero(size + 1);
    if (!languages) return {};
    status = gHiiString->GetLanguages(gHiiString, handle, languages.get(), &size);
  }
  if (EFI_ERROR(status) || languages[0] == '\0') return {};
  return languages;
}

CHAR16 *ReadString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR8 *language) {
  UINTN size = 0;
  CHAR16 probe = 0;
  EFI_STATUS status = gHiiString->GetString(gHiiString, language, handle, id, &probe, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL || size == 0) return nullptr;
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero(size);
  if (!text) return nullptr;
  if (EFI_ERROR(gHiiString->GetString(gHiiString, language, handle, id, text.get(), &size, nullptr))) return nullptr;
  return text.release();
}

}  // namespace

EFI_STATUS LocateHiiProtocols() {
  EFI_STATUS status = Locate(gEfiHiiFontProtocolGuid, gHiiFont);
  if (EFI_ERROR(status)) return status;
  status = Locate(gEfiHiiDatabaseProtocolGuid, gHiiDatabase);
  if (EFI_ERROR(status)) return status;
  status = Locate(gEfiHiiStringProtocolGuid, gHiiString);
  if (EFI_ERROR(status)) return status;
  if (gHiiConfigRouting == nullptr) {
    status = Locate(gEfiHiiConfigRoutingProtocolGuid, gHiiConfigRouting);
    if (EFI_ERROR(status)) gHiiConfigRouting = nullptr;
  }
  return status;
}

EFI_STRING_ID HiiSetStringForLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16 *language,
                                      const CHAR16 *text) {
  if (text == nullptr || gHiiString == nullptr) return kInvalidStringId;
  handle = Resolve(handle);
  PoolPtr<CHAR8> languages = PackageLanguages(handle);
  if (!languages) return kInvalidStringId;
  CHAR8 wanted[kLanguageCodeCapacity] = {};
  if (language != nullptr) UnicodeToAscii(language, wanted, sizeof(wanted));
  PoolPtr<CHAR8> best(SelectBestLanguage(languages.get(), wanted, static_cast<const CHAR8 *>(nullptr)));
  if (!best) return kInvalidStringId;
  EFI_STATUS status = id != 0 ? gHiiString->SetString(gHiiString, handle, id, best.get(), text, nullptr)
                              : gHiiString->NewString(gHiiString, handle, &id, best.get(), nullptr, text, nullptr);
  return EFI_ERROR(status) ? kInvalidStringId : id;
}

EFI_STRING_ID HiiAddStringAllLanguages(EFI_HII_HANDLE handle, const CHAR16 *text, const CHAR8 *const *languages,
                                       UINTN languageCount) {
  if (text == nullptr || gHiiString == nullptr || languages == nullptr || languageCount == 0) return kInvalidStringId;
  handle = Resolve(handle);
  EFI_STRING_ID id = 0;
  if (EFI_ERROR(gHiiString->NewString(gHiiString, handle, &id, languages[0], nullptr, text, nullptr)))
    return kInvalidStringId;
  // One pass: a language that refuses the text keeps no text under this id,
  // and the id stays the one the first language holds.
  for (UINTN i = 1; i < languageCount; ++i) gHiiString->SetString(gHiiString, handle, id, languages[i], text, nullptr);
  return id;
}

CHAR16 *GetHiiStringCopy(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16 *language) {
  if (gHiiString == nullptr) return nullptr;
  handle = Resolve(handle);
  CHAR8 chosen[kLanguageCodeCapacity] = {};
  if (language != nullptr)
    UnicodeToAscii(language, chosen, sizeof(chosen));
  else
    AsciiStrCpyS(chosen, sizeof(chosen), GetPlatformLanguage(true));
  if (CHAR16 *text = ReadString(handle, id, chosen)) return text;
  if (CHAR16 *text = ReadString(handle, id, kDefaultLanguageCode)) return text;
  if (AsciiStrCmp(chosen, kEnglish) == 0) return nullptr;
  return ReadString(handle, id, kEnglish);
}

EFI_STATUS LocateUnicodeCollation(EFI_UNICODE_COLLATION_PROTOCOL **collation) {
  EFI_STATUS status = Locate(gEfiUnicodeCollation2ProtocolGuid, *collation);
  if (EFI_ERROR(status)) status = Locate(gEfiUnicodeCollationProtocolGuid, *collation);
  return status;
}
