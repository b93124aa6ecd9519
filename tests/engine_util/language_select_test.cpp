// Choosing a language: the first candidate that matches any entry decides.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/util/hii_strings.h"
#include "platform/pool.h"
#include "tests/platform/malloc_boot_services.h"

namespace {

struct Choice {
  const char *Supported;
  const char *First;
  const char *Second;
  const char *Third;
  const char *Expected;  // NULL: nothing matches
};

const Choice kChoices[] = {
    // The platform language en-GB is not offered; en-US shares its primary tag.
    {"fr-FR;en-US;zh-Hans", "en-GB", "en-US", "fr-FR;en-US;zh-Hans", "en-US"},
    // Neither ja-JP nor en-US matches, so the list itself picks its first entry.
    {"fr-FR;de-DE", "ja-JP", "en-US", "fr-FR;de-DE", "fr-FR"},
    // The first candidate that matches decides, even when a later one would too.
    {"fr-FR;en-US", "en-US", "fr-FR", nullptr, "en-US"},
    // A whole-candidate match ends the walk at once.
    {"en-US;en", "en", nullptr, nullptr, "en-US"},
    {"zh-Hans;zh-Hant", "zh-Hant", nullptr, nullptr, "zh-Hant"},
    // A subtag match keeps walking; a later match replaces it.
    {"en-GB;fr-FR;en-AU", "en-US", nullptr, nullptr, "en-AU"},
    {"en-GB;en-US", "en-US", nullptr, nullptr, "en-US"},
    // A candidate ends at ";".
    {"fr-FR;de-DE", "de-DE;fr-FR", nullptr, nullptr, "de-DE"},
    // A candidate that ends inside an entry matches it.
    {"english", "en", nullptr, nullptr, "english"},
    {"en", "e", nullptr, nullptr, "en"},
    // Agreement that stops before any subtag of the candidate is no match.
    {"es-ES", "en-US", nullptr, nullptr, nullptr},
    {"fr;de", "en", "", nullptr, nullptr},
    {"de", "deu", nullptr, nullptr, nullptr},
};

class LanguageSelect : public testing::Test {
  MallocBootServices pool_;
};

TEST_F(LanguageSelect, FollowsTheMatchingRules) {
  for (const Choice &choice : kChoices) {
    SCOPED_TRACE(std::string(choice.Supported) + " <- " + choice.First);
    PoolPtr<CHAR8> chosen(SelectBestLanguage(choice.Supported, choice.First, choice.Second, choice.Third, nullptr));
    if (choice.Expected == nullptr) {
      EXPECT_FALSE(chosen);
    } else {
      ASSERT_TRUE(chosen);
      EXPECT_STREQ(chosen.get(), choice.Expected);
    }
  }
}

TEST_F(LanguageSelect, NoSupportedListChoosesNothing) {
  EXPECT_EQ(SelectBestLanguage(nullptr, "en-US", nullptr), nullptr);
  EXPECT_EQ(SelectBestLanguage("", "en-US", nullptr), nullptr);
  EXPECT_EQ(SelectBestLanguage("en-US", nullptr), nullptr);
}

}  // namespace
