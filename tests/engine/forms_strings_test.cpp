// The engine's string copies and its strings added in every language: a
// copy follows the current platform language and falls back to the default
// language code and English; an added string keeps one id whatever a
// language refuses.
#include <optional>
#include <string>

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr EFI_STRING_ID kLanguageName = static_cast<EFI_STRING_ID>(EngineString::LanguageName);
constexpr UINT32 kAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

class FormsStrings : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    gEngineHiiHandle = hii_packages::Register(BS(), hii_packages::ReadFile(FOYER_ENGINE_HPK));
    ASSERT_NE(gEngineHiiHandle, nullptr);
  }
  void TearDown() override {
    gEngineHiiHandle = nullptr;
    UtilMachineTest::TearDown();
  }
  void SetPlatformLanguage(std::optional<std::string> language) {
    if (!language) {
      Machine().GetStore()->Remove(u"PlatformLang", gEfiGlobalVariableGuid);
      return;
    }
    std::vector<UINT8> bytes(language->begin(), language->end());
    bytes.push_back(0);
    Machine().GetStore()->Set(u"PlatformLang", gEfiGlobalVariableGuid, kAttributes, std::move(bytes));
  }
  // The copy's text, or nothing when there is none.
  std::optional<std::u16string> Copy(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16 *language = nullptr) {
    PoolPtr<CHAR16> text(GetHiiStringCopy(handle, id, language));
    if (!text) return std::nullopt;
    return std::u16string(text.get());
  }
  std::u16string Text(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char *language) {
    CHAR16 text[64] = {};
    UINTN size = sizeof text;
    if (gHiiString->GetString(gHiiString, language, handle, id, text, &size, nullptr) != EFI_SUCCESS)
      return u"(no string)";
    return text;
  }
};

TEST_F(FormsStrings, CopyFollowsThePlatformLanguageAsItChanges) {
  SetPlatformLanguage("fr-FR");
  EXPECT_EQ(Copy(kEngineStrings, kLanguageName), u"Français");
  SetPlatformLanguage("de-DE");
  EXPECT_EQ(Copy(kEngineStrings, kLanguageName), u"Deutsch");
  SetPlatformLanguage(std::nullopt);
  EXPECT_EQ(Copy(kEngineStrings, kLanguageName), u"English");
  // A language given by the caller wins.
  EXPECT_EQ(Copy(kEngineStrings, kLanguageName, u"ja-JP"), u"日本語");
}

TEST_F(FormsStrings, CopyFallsBackToTheDefaultCodeThenEnglish) {
  const hii_packages::Languages withDefault = {{"en-US", {{1, u"English"}, {2, u"Only English"}}},
                                               {"DEFAULT_LANGUAGE_CODE", {{1, u"Default"}}}};
  const hii_packages::Languages french = {{"fr-FR", {{1, u"Français"}}}};
  EFI_HII_HANDLE both = hii_packages::Register(BS(), hii_packages::SmallList(withDefault));
  EFI_HII_HANDLE frenchOnly = hii_packages::Register(BS(), hii_packages::SmallList(french, 1));
  ASSERT_NE(both, nullptr);
  ASSERT_NE(frenchOnly, nullptr);
  struct Case {
    EFI_HII_HANDLE Handle;
    EFI_STRING_ID Id;
    const char *Platform;
    std::optional<std::u16string> Expected;
  } cases[] = {
      {both, 1, "de-DE", u"Default"},         {both, 2, "de-DE", u"Only English"},
      {both, 1, "en-US", u"English"},         {frenchOnly, 1, "en-US", std::nullopt},
      {frenchOnly, 1, "de-DE", std::nullopt}, {frenchOnly, 1, "fr-FR", u"Français"},
  };
  for (const Case &c : cases) {
    SetPlatformLanguage(c.Platform);
    EXPECT_EQ(Copy(c.Handle, c.Id), c.Expected) << c.Platform << " id " << c.Id;
  }
}

TEST_F(FormsStrings, SetStringGoesToThePackagesBestMatchingLanguage) {
  Machine().ResetCalls();
  EXPECT_EQ(HiiSetStringForLanguage(kEngineStrings, kLanguageName, u"de-DE", nullptr), kInvalidStringId);
  EXPECT_EQ(Machine().Calls("SetString") + Machine().Calls("NewString"), 0u);

  EXPECT_EQ(HiiSetStringForLanguage(kEngineStrings, kLanguageName, u"de", u"Sprache"), kLanguageName);
  EXPECT_EQ(Text(gEngineHiiHandle, kLanguageName, "de-DE"), u"Sprache");
  EXPECT_EQ(Text(gEngineHiiHandle, kLanguageName, "en-US"), u"English");

  const EFI_STRING_ID added = HiiSetStringForLanguage(kEngineStrings, 0, u"fr-FR", u"Disque 2");
  ASSERT_NE(added, kInvalidStringId);
  ASSERT_NE(added, 0);
  EXPECT_EQ(Text(gEngineHiiHandle, added, "fr-FR"), u"Disque 2");
  EXPECT_NE(Text(gEngineHiiHandle, added, "en-US"), u"Disque 2");

  // A language the package lacks, and a refused write.
  EXPECT_EQ(HiiSetStringForLanguage(kEngineStrings, kLanguageName, u"pt-BR", u"Idioma"), kInvalidStringId);
  Machine().Inject({"SetString", 1, EFI_OUT_OF_RESOURCES});
  EXPECT_EQ(HiiSetStringForLanguage(kEngineStrings, kLanguageName, u"de-DE", u"Deutsch"), kInvalidStringId);
  EXPECT_EQ(Text(gEngineHiiHandle, kLanguageName, "de-DE"), u"Sprache");
}

TEST_F(FormsStrings, AddedStringKeepsOneIdWhenLanguagesRefuseIt) {
  // The second and fourth languages refuse the text.
  Machine().Inject({"SetString", 1, EFI_OUT_OF_RESOURCES});
  Machine().Inject({"SetString", 2, EFI_OUT_OF_RESOURCES});
  Machine().ResetCalls();
  const EFI_STRING_ID id =
      HiiAddStringAllLanguages(kEngineStrings, u"Disk 1", kEngineStringLanguages, kEngineStringLanguageCount);
  ASSERT_NE(id, kInvalidStringId);
  EXPECT_EQ(Machine().Calls("NewString"), 1u);
  EXPECT_EQ(Machine().Calls("SetString"), kEngineStringLanguageCount - 1);
  EXPECT_EQ(Text(gEngineHiiHandle, id, "en-US"), u"Disk 1");
  for (const char *language : {"fr-FR", "zh-Hans"}) EXPECT_NE(Text(gEngineHiiHandle, id, language), u"Disk 1");
  for (const char *language : {"zh-Hant", "ja-JP", "de-DE", "ko-KR"})
    EXPECT_EQ(Text(gEngineHiiHandle, id, language), u"Disk 1") << language;
}

TEST_F(FormsStrings, AddedStringFailsWhenTheFirstLanguageRefusesIt) {
  Machine().Inject({"NewString", 1, EFI_OUT_OF_RESOURCES});
  EXPECT_EQ(HiiAddStringAllLanguages(kEngineStrings, u"Disk 1", kEngineStringLanguages, kEngineStringLanguageCount),
            kInvalidStringId);
  EXPECT_EQ(HiiAddStringAllLanguages(kEngineStrings, nullptr, kEngineStringLanguages, kEngineStringLanguageCount),
            kInvalidStringId);
}

}  // namespace
