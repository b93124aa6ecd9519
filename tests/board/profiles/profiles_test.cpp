// The settings profiles: which typed names may name a file, the folder
// path up and down, and the text export of a small board formset (the
// stamp, the order, each kind of value at its question's whole width, and
// the settings that are left out).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/profiles/profile_paths.h"
#include "board/profiles/settings_export.h"
#include "platform/strings.h"
#include "tests/forms/questions/form_engine_test.h"

namespace {

// Checks the profile names and paths with plain calls, and the text export through a formset built
// for it. The fixture adds one question of each kind to the main form, fills a 32-byte store whose
// offsets match those questions, and loads both through the base fixture. The last test then
// compares the whole export with a literal text, so a change to a prompt, an offset or a store
// byte has to be matched there.
constexpr EFI_GUID kBoardFormSet = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr UINT16 kMainForm = 10003;
constexpr UINT16 kEngineeringForm = 10004;

TEST(ProfileNames, OnlyANameThatStaysInTheFolderIsTaken) {
  struct Case {
    const char16_t *Name;
    bool Taken;
  } cases[] = {
      {u"DAILY", true}, {u"my profile 2", true}, {u"", false},    {u"..\\X", false},
      {u"a/b", false},  {u"fs0:X", false},       {u"X\\", false}, {u"..", true},
  };
  // The names refused here are the empty one and those holding a backslash, a slash or a colon.
  // Dots alone refuse nothing: ".." is taken, while "..\X" fails for its backslash.
  for (const Case &c : cases) EXPECT_EQ(IsProfileNameAcceptable(reinterpret_cast<const CHAR16 *>(c.Name)), c.Taken);
  EXPECT_FALSE(IsProfileNameAcceptable(nullptr));
}

// Going up drops the last folder and keeps the closing backslash, so the result can be extended
// again at once. At "fs3:\" there is no folder left to drop and the path stays as it is.
TEST(ProfilePaths, UpStopsAtTheRootAndIntoKeepsTheLimit) {
  CHAR16 path[kProfilePathChars] = u"fs3:\\A\\B\\";
  ProfilePathUp(path);
  EXPECT_EQ(std::u16string(path), u"fs3:\\A\\");
  ProfilePathUp(path);
  EXPECT_EQ(std::u16string(path), u"fs3:\\");
  ProfilePathUp(path);
  EXPECT_EQ(std::u16string(path), u"fs3:\\");

  ASSERT_TRUE(ProfilePathInto(path, u"PROFILES"));
  EXPECT_EQ(std::u16string(path), u"fs3:\\PROFILES\\");
  // A folder whose path would not fit is not entered.
  std::u16string longName(kProfilePathChars - StrLen(path) - 1, u'N');
  // The name is one character too long: with the old path, the added backslash and the terminator
  // it needs kProfilePathChars + 1 places.
  EXPECT_FALSE(ProfilePathInto(path, reinterpret_cast<const CHAR16 *>(longName.c_str())));
  // A refusal must leave the path whole, with no part of the name appended.
  EXPECT_EQ(std::u16string(path), u"fs3:\\PROFILES\\");
  // One character less fills the buffer exactly, terminator included.
  longName.pop_back();
  EXPECT_TRUE(ProfilePathInto(path, reinterpret_cast<const CHAR16 *>(longName.c_str())));
  EXPECT_EQ(StrLen(path), kProfilePathChars - 1);

  CHAR16 file[32] = {};
  EXPECT_TRUE(JoinProfilePath(file, 32, u"fs0:\\", u"DAILY", u".CMO"));
  EXPECT_EQ(std::u16string(file), u"fs0:\\DAILY.CMO");
  // "fs0:\DAILY.CMO" has 14 characters and needs a 15th place for the terminator, so a limit of 14
  // is one short.
  EXPECT_FALSE(JoinProfilePath(file, 14, u"fs0:\\", u"DAILY", u".CMO"));
}

class SettingsExportTest : public FormEngineTest {
 protected:
  void SetUp() override {
    FormEngineTest::SetUp();
    using forms::NumericSize;
    forms::FormSet set = NewFormSet(kBoardFormSet, 32);
    forms::Form &main = set.AddForm(kMainForm, strings_.Add(u"Main"));
    main.Subtitle(strings_.Add(u"Overview"));
    // The spaces around the prompt are there to be trimmed: the export shows "Mode".
    main.OneOf({.Prompt = strings_.Add(u"  Mode  "), .Id = 0x2001, .VarStore = 1, .VarOffset = 0}, NumericSize::U8,
               {{strings_.Add(u"Off"), 0}, {strings_.Add(u"On"), 1}});
    main.CheckBox({.Prompt = strings_.Add(u"Switch"), .Id = 0x2002, .VarStore = 1, .VarOffset = 1});
    main.Numeric({.Prompt = strings_.Add(u"Ratio"), .Id = 0x2003, .VarStore = 1, .VarOffset = 2}, NumericSize::U8, 0,
                 0xFF, 1, kHexadecimal);
    main.Numeric({.Prompt = strings_.Add(u"Offset"), .Id = 0x2004, .VarStore = 1, .VarOffset = 3}, NumericSize::U8, 0,
                 0xFF, 1, kSignedDecimal);
    // Eight bytes wide, it takes offsets 4 to 11, which is why the next question starts at 12.
    main.Numeric({.Prompt = strings_.Add(u"Limit"), .Id = 0x2005, .VarStore = 1, .VarOffset = 4}, NumericSize::U64, 0,
                 ~UINT64{0}, 1, kUnsignedDecimal);
    main.String({.Prompt = strings_.Add(u"Owner"), .Id = 0x2006, .VarStore = 1, .VarOffset = 12}, 0, 5);
    // The condition is constantly true, so the question stays suppressed and must not add a line
    // to the export.
    main.SuppressIf(forms::Expr::True(), [&] {
      main.CheckBox({.Prompt = strings_.Add(u"Hidden"), .Id = 0x2007, .VarStore = 1, .VarOffset = 22});
    });
    set.AddForm(kEngineeringForm, strings_.Add(u"Engineering"))
        .CheckBox({.Prompt = strings_.Add(u"Tool"), .Id = 0x2008, .VarStore = 1, .VarOffset = 23});
    std::vector<UINT8> store(32, 0);
    store[0] = 1;     // On
    // A check box value other than 0 and 1 is expected to read "Disabled".
    store[1] = 2;     // no option has it
    store[2] = 26;    // 1a
    store[3] = 0xFB;  // -5
    const UINT64 limit = 0xFFFFFFFFFFFFFFF0ULL;
    std::memcpy(&store[4], &limit, sizeof(limit));
    const char16_t owner[] = u"Foyer";
    // Ten bytes are the five characters without a terminator: the string fills its question to the
    // last place, and the export has to stop there by the width.
    std::memcpy(&store[12], owner, 10);
    Store(store);
    Load(set);
    // Pages of a formset that the setup data does not cover are left out;
    // these stand for the board's own, which it covers.
    for (UINT16 form : {kMainForm, kEngineeringForm}) {
      PageInfo *page = nullptr;
      ASSERT_EQ(GetPageInfo(PageOfForm(form), &page), EFI_SUCCESS);
      page->Flags &= ~page_flags::kDynamicTop;
    }
  }

  // These bits choose how a number is printed. The byte 0xFB gives -5 as signed decimal, where
  // unsigned decimal would give 251.
  static constexpr UINT8 kSignedDecimal = 0x00;
  static constexpr UINT8 kUnsignedDecimal = 0x10;
  static constexpr UINT8 kHexadecimal = 0x20;
};

TEST_F(SettingsExportTest, TheTextListsEachSettingAtItsTrueValueAfterTheStamp) {
  const EFI_TIME time = {2018, 12, 31, 23, 59, 59, 0, 0, 0, 0, 0};
  SettingsTextExport text;
  ASSERT_EQ(BuildSettingsTextExport(text, time), EFI_SUCCESS);
  // The count covers the settings only; the stamp makes a seventh line in the text.
  EXPECT_EQ(text.LineCount, 6u);
  const std::u16string expected =
      u"\uFEFF[2018/12/31 23:59:59]\r\n"
      u"Mode [On]\r\n"
      u"Switch [Disabled]\r\n"
      u"Ratio [1a]\r\n"
      u"Offset [-5]\r\n"
      u"Limit [18446744073709551600]\r\n"
      u"Owner [Foyer]\r\n";
  // Size is in bytes and includes the byte-order mark but no terminator.
  ASSERT_EQ(text.Size, expected.size() * sizeof(CHAR16));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(text.Text.get()), expected.size()), expected);
  // Little-endian UTF-16 with its byte-order mark.
  const auto *bytes = reinterpret_cast<const UINT8 *>(text.Text.get());
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
}

}  // namespace
