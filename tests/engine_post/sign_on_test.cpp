// The sign-on text: which record of the board's sign-on file is used, the
// version line in its place, the formats that are refused, and the sign-on
// that makes the text and keeps nothing of it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/post_screen.h"
#include "engine/core/sign_on_text.h"
#include "tests/engine_post/post_test.h"

namespace {

class SignOn : public PostTest {
 protected:
  void AddVolume(const char *name) {
    std::ifstream in(std::string(FOYER_SIGN_ON_VOLUMES) + "/" + name, std::ios::binary);
    const std::vector<UINT8> volume{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(volume.empty()) << name;
    ASSERT_NE(Machine().AddFirmwareVolume(volume), nullptr);
  }
  static std::u16string Text(const PoolPtr<CHAR16> &text) { return text ? std::u16string(text.get()) : u"<none>"; }
};

// The numbers are the engine's version 2.17, build 1246, and the year 2018.
TEST_F(SignOn, TheFirstRecordOfTheRightKindIsFormattedWithTheVersionAndYear) {
  AddVolume("records.fv");
  EXPECT_EQ(Text(FormatSignOnText()), u"Board 2.17 build 1246 (2018)");
}

TEST_F(SignOn, WithoutARecordTheVersionLineIsFormatted) {
  EXPECT_EQ(Text(FormatSignOnText()), u"Version 2.17.1246. Copyright (C) 2018");
}

TEST_F(SignOn, ARecordWhoseFormatAsksForATextIsNotFormatted) {
  AddVolume("unsafe.fv");
  EXPECT_EQ(Text(FormatSignOnText()), u"<none>");
}

TEST_F(SignOn, TheSignOnLooksTheRecordUpAndKeepsNothingOfIt) {
  AddVolume("records.fv");
  ShowSignOnMessage();  // the POST screen's own buffers are made once
  Machine().ResetCalls();
  const size_t before = Machine().LivePoolBlocks();
  ShowSignOnMessage();
  EXPECT_GT(Machine().Calls("ReadSection"), 0u) << "the record is looked up";
  EXPECT_EQ(Machine().LivePoolBlocks(), before) << "the text is freed";
  EXPECT_EQ(Machine().ConsoleText().find(u"Board"), std::u16string::npos) << "and not shown";
  EXPECT_TRUE(Machine().Violations().empty());
}

}  // namespace
