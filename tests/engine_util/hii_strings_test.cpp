// HII string reads in the best language of a real package list: how the
// platform language, the package's own list and "en-US" decide, and what a
// too small buffer hears.
#include "engine/core/util/hii_strings.h"

#include <optional>
#include <string>

#include "engine/forms/hii_strings.h"
#include "resources/engine_strings.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr EFI_STRING_ID kLanguageName = static_cast<EFI_STRING_ID>(EngineString::LanguageName);
constexpr UINT32 kAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

class HiiStrings : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    engine_ = hii_packages::Register(BS(), hii_packages::ReadFile(FOYER_ENGINE_HPK));
    ASSERT_NE(engine_, nullptr);
  }
  // Stored as firmware stores it: with its terminator, unless asked not to.
  void SetPlatformLanguage(std::optional<std::string> language, bool terminated = true) {
    if (!language) {
      Machine().GetStore()->Remove(u"PlatformLang", gEfiGlobalVariableGuid);
      return;
    }
    std::vector<UINT8> bytes(language->begin(), language->end());
    if (terminated) bytes.push_back(0);
    Machine().GetStore()->Set(u"PlatformLang", gEfiGlobalVariableGuid, kAttributes, std::move(bytes));
  }
  std::u16string Get(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR8 *language = nullptr, bool given = false) {
    CHAR16 text[64] = {};
    UINTN size = sizeof text;
    const EFI_STATUS status =
        given ? HiiGetStringForLanguage(handle, id, language, &size, text) : HiiGetString(handle, id, &size, text);
    EXPECT_EQ(status, EFI_SUCCESS);
    return status == EFI_SUCCESS ? std::u16string(text) : u"(failed)";
  }

  EFI_HII_HANDLE engine_ = nullptr;
};

TEST_F(HiiStrings, PlatformLanguageDecidesWithEnglishAsFallback) {
  struct Case {
    std::optional<std::string> Platform;
    bool Terminated;
    std::u16string Expected;
  } cases[] = {
      {"fr-FR", true, u"Français"},     {"de-DE", false, u"Deutsch"},  // no terminator in the variable
      {"ja", true, u"日本語"},                                         // a bare language matches its region
      {std::nullopt, true, u"English"}, {"it-IT", true, u"English"},   // not in the package: "en-US" is next
      {"", true, u"English"},
  };
  for (const Case &c : cases) {
    SetPlatformLanguage(c.Platform, c.Terminated);
    EXPECT_EQ(Get(engine_, kLanguageName), c.Expected) << c.Platform.value_or("(absent)");
  }
}

TEST_F(HiiStrings, PackageWithoutEnglishGivesItsFirstLanguage) {
  EFI_HII_HANDLE handle =
      hii_packages::Register(BS(), hii_packages::SmallList({{"fr-FR", {{1, u"Oui"}}}, {"de-DE", {{1, u"Ja"}}}}));
  ASSERT_NE(handle, nullptr);
  SetPlatformLanguage("ja-JP");
  EXPECT_EQ(Get(handle, 1), u"Oui");
  SetPlatformLanguage("de-DE");
  EXPECT_EQ(Get(handle, 1), u"Ja");
}

TEST_F(HiiStrings, GivenLanguageComesBeforeThePlatformLanguage) {
  SetPlatformLanguage("fr-FR");
  EXPECT_EQ(Get(engine_, kLanguageName, "de-DE", true), u"Deutsch");
  EXPECT_EQ(Get(engine_, kLanguageName, "it-IT", true), u"Français");
  EXPECT_EQ(Get(engine_, kLanguageName, nullptr, true), u"Français");
}

TEST_F(HiiStrings, LanguageChangeShowsAtTheNextString) {
  SetPlatformLanguage("fr-FR");
  EXPECT_EQ(Get(engine_, kLanguageName), u"Français");
  SetPlatformLanguage("de-DE");
  EXPECT_EQ(Get(engine_, kLanguageName), u"Deutsch");
  // The language-given read keeps the language cached by the last read.
  SetPlatformLanguage("ja-JP");
  EXPECT_EQ(Get(engine_, kLanguageName, "it-IT", true), u"Deutsch");
  EXPECT_EQ(Get(engine_, kLanguageName), u"日本語");
}

TEST_F(HiiStrings, TooSmallBufferReportsTheSizeNeeded) {
  SetPlatformLanguage("en-US");
  CHAR16 text[4] = {};
  UINTN size = sizeof text;
  EXPECT_EQ(HiiGetString(engine_, kLanguageName, &size, text), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, sizeof(u"English"));
  size = sizeof text;
  EXPECT_EQ(HiiGetStringForLanguage(engine_, kLanguageName, "fr-FR", &size, text), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, sizeof(u"Français"));
}

TEST_F(HiiStrings, MissingStringsOrLanguagesAreNotFound) {
  EFI_HII_HANDLE noStrings = hii_packages::Register(BS(), hii_packages::SmallList({}));
  ASSERT_NE(noStrings, nullptr);
  const size_t blocks = Machine().LivePoolBlocks();
  CHAR16 text[16] = {};
  UINTN size = sizeof text;
  int unknown = 0;
  EXPECT_EQ(HiiGetString(reinterpret_cast<EFI_HII_HANDLE>(&unknown), 1, &size, text), EFI_NOT_FOUND);
  EXPECT_EQ(HiiGetString(noStrings, 1, &size, text), EFI_NOT_FOUND);
  EXPECT_EQ(HiiGetString(engine_, 0x7FFF, &size, text), EFI_NOT_FOUND);
  EXPECT_EQ(Machine().LivePoolBlocks(), blocks) << "the language texts are freed";
}

TEST_F(HiiStrings, NoStringProtocolIsNotFound) {
  Machine().RemoveFirmwareProtocol(gEfiHiiStringProtocolGuid);
  CHAR16 text[16] = {};
  UINTN size = sizeof text;
  EXPECT_EQ(HiiGetString(engine_, kLanguageName, &size, text), EFI_NOT_FOUND);
  EXPECT_EQ(HiiGetStringForLanguage(engine_, kLanguageName, "en-US", &size, text), EFI_NOT_FOUND);
}

// The engine keeps one HII String interface: a read that locates it first
// leaves it for the rest of the engine, and later reads keep using it.
TEST_F(HiiStrings, ReadsShareTheEngineStringInterface) {
  SetPlatformLanguage("en-US");
  EXPECT_EQ(Get(engine_, kLanguageName), u"English");
  void *located = nullptr;
  ASSERT_EQ(BS()->LocateProtocol(&gEfiHiiStringProtocolGuid, nullptr, &located), EFI_SUCCESS);
  EXPECT_EQ(gHiiString, located);
  Machine().RemoveFirmwareProtocol(gEfiHiiStringProtocolGuid);
  EXPECT_EQ(Get(engine_, kLanguageName), u"English");
}

}  // namespace
