// A string rewritten in every language of its package: the text formatted
// once and cut at 1023 characters, set language by language in the
// package's order, and the first refusal returned with the languages after
// it left alone; or a text after a label, each language with its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/advanced_mode/hii_set_string.h"
#include "engine/forms/hii_strings.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

struct Recorded {
  std::string Language;
  std::u16string Text;
};

std::vector<Recorded> gSet;
std::string gLanguages;
std::string gRefused;
EFI_STATUS gListStatus = EFI_SUCCESS;

EFI_STATUS EFIAPI FakeGetLanguages(const EFI_HII_STRING_PROTOCOL *, EFI_HII_HANDLE, CHAR8 *languages, UINTN *size) {
  if (gListStatus != EFI_SUCCESS) return gListStatus;
  const UINTN needed = gLanguages.size() + 1;
  if (*size < needed || languages == nullptr) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  for (UINTN i = 0; i < needed; ++i) languages[i] = static_cast<CHAR8>(gLanguages.c_str()[i]);
  *size = needed;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FakeSetString(const EFI_HII_STRING_PROTOCOL *, EFI_HII_HANDLE, EFI_STRING_ID, const CHAR8 *language,
                                const CHAR16 *text, const EFI_FONT_INFO *) {
  const std::string name(reinterpret_cast<const char *>(language));
  if (name == gRefused) return EFI_OUT_OF_RESOURCES;
  gSet.push_back({name, std::u16string(reinterpret_cast<const char16_t *>(text))});
  return EFI_SUCCESS;
}

// The label's translations; a language missing here has none.
std::vector<Recorded> gLabels;

EFI_STATUS EFIAPI FakeGetString(const EFI_HII_STRING_PROTOCOL *, const CHAR8 *language, EFI_HII_HANDLE, EFI_STRING_ID,
                                CHAR16 *text, UINTN *size, EFI_FONT_INFO **) {
  const std::string name(reinterpret_cast<const char *>(language));
  for (const Recorded &label : gLabels) {
    if (label.Language != name) continue;
    const UINTN needed = (label.Text.size() + 1) * sizeof(CHAR16);
    if (*size < needed) {
      *size = needed;
      return EFI_BUFFER_TOO_SMALL;
    }
    for (UINTN i = 0; i <= label.Text.size(); ++i) text[i] = label.Text.c_str()[i];
    *size = needed;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

class HiiSetStringFormattedTest : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    protocol_.GetLanguages = FakeGetLanguages;
    protocol_.SetString = FakeSetString;
    protocol_.GetString = FakeGetString;
    saved_ = gHiiString;
    gHiiString = &protocol_;
    gSet.clear();
    gLanguages = "en-US;fr-FR;de-DE";
    gRefused.clear();
    gListStatus = EFI_SUCCESS;
  }
  void TearDown() override {
    gHiiString = saved_;
    UtilMachineTest::TearDown();
  }
  EFI_HII_STRING_PROTOCOL protocol_{};
  EFI_HII_STRING_PROTOCOL *saved_ = nullptr;
  EFI_HII_HANDLE handle_ = reinterpret_cast<EFI_HII_HANDLE>(0x1000);
};

TEST_F(HiiSetStringFormattedTest, SetsTheFormattedTextInEveryLanguage) {
  EXPECT_EQ(HiiSetStringFormatted(handle_, 199, u"%d.%02d GHz", 4, 5), EFI_SUCCESS);
  ASSERT_EQ(gSet.size(), 3u);
  EXPECT_EQ(gSet[0].Language, "en-US");
  EXPECT_EQ(gSet[2].Language, "de-DE");
  for (const Recorded &set : gSet) EXPECT_EQ(set.Text, u"4.05 GHz");
}

TEST_F(HiiSetStringFormattedTest, TheFirstRefusalIsReturnedAndStopsTheRest) {
  gRefused = "fr-FR";
  EXPECT_EQ(HiiSetStringFormatted(handle_, 199, u"%s", u"N/A"), EFI_OUT_OF_RESOURCES);
  ASSERT_EQ(gSet.size(), 1u);
  EXPECT_EQ(gSet[0].Language, "en-US");
}

TEST_F(HiiSetStringFormattedTest, AFailedLanguageListIsReturned) {
  gListStatus = EFI_INVALID_PARAMETER;
  EXPECT_EQ(HiiSetStringFormatted(handle_, 199, u"%s", u"x"), EFI_INVALID_PARAMETER);
  EXPECT_TRUE(gSet.empty());
}

TEST_F(HiiSetStringFormattedTest, ALongTextIsCut) {
  gLanguages = "en-US";
  const std::u16string longText(3000, u'x');
  EXPECT_EQ(HiiSetStringFormatted(handle_, 199, u"%s", longText.c_str()), EFI_SUCCESS);
  ASSERT_EQ(gSet.size(), 1u);
  EXPECT_EQ(gSet[0].Text.size(), 1023u);
}

TEST_F(HiiSetStringFormattedTest, ALabelComesInEachLanguagesOwnWords) {
  gLabels = {{"en-US", u"Speed: "}, {"fr-FR", u"Vitesse : "}};
  EXPECT_EQ(HiiSetStringAfterLabel(handle_, 272, 271, u"3799 MHz"), EFI_SUCCESS);
  ASSERT_EQ(gSet.size(), 3u);
  EXPECT_EQ(gSet[0].Text, u"Speed: 3799 MHz");
  EXPECT_EQ(gSet[1].Text, u"Vitesse : 3799 MHz");
  EXPECT_EQ(gSet[2].Text, u"3799 MHz") << "a language without the label";
}

}  // namespace
