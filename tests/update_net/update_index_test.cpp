// The update index parser over index texts in the published format.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "update/net/update_index.h"

namespace {

std::u16string Text(const CHAR16 *s) { return s == nullptr ? u"(null)" : std::u16string(s); }

class UpdateIndex : public FirmwareTest {
 protected:
  UpdateIndex() {
    // Each test's own machine, also after another test's.
    gImageHandle = machine_.FirmwareImage();
    gST = ST();
    gBS = BS();
    gRT = RT();
  }
  ~UpdateIndex() override { FreeIdxRecords(records_); }

  UINT64 Parse(const std::string &text) {
    FreeIdxRecords(records_);
    UINT64 count = 0;
    EXPECT_EQ(AnalyzeIdx(std::span<const CHAR8>(text.data(), text.size()), &records_, &count), EFI_SUCCESS);
    return count;
  }
  IdxRecord *records_ = nullptr;
};

std::string Entry(const std::string &version, const std::string &date, const std::string &path) {
  return "<version>" + version + "\r\n<release-date>" + date + "\r\n<path>" + path + "\r\n";
}

TEST_F(UpdateIndex, PublishedIndexGivesTheNewestReleaseFirst) {
  std::ifstream file(FOYER_FIXTURES "/board.idx", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(Parse(text), 2u);
  EXPECT_EQ(records_[0].Version, 6101u);
  EXPECT_EQ(Text(records_[0].ROMPath), u"\\pub\\board");
  EXPECT_EQ(Text(records_[0].Name), u"B6101.zip");
  EXPECT_EQ(records_[0].Day, 12);
  EXPECT_EQ(records_[0].Month, 3);
  EXPECT_EQ(records_[0].Year, 2024);
  EXPECT_EQ(records_[1].Version, 6003u);
  EXPECT_EQ(Text(records_[1].ROMPath), u"/pub/board");
  EXPECT_EQ(Text(records_[1].Name), u"B6003.zip");
}

TEST_F(UpdateIndex, VersionAndFileComeFromTheSameCompleteEntry) {
  struct Case {
    const char *Name;
    std::string Text;
    UINT64 Count;
    UINT64 Version;
    std::u16string Directory, File;
  };
  const std::vector<Case> cases = {
      {"newer entry last", Entry("6003", "1/1/2023", "\\a\\old.zip") + Entry("6101", "1/2/2024", "\\a\\new.zip"), 2,
       6101, u"\\a", u"new.zip"},
      {"incomplete newer entry ignored", "<version>7000\r\n" + Entry("6003", "1/1/2023", "\\a\\old.zip"), 1, 6003,
       u"\\a", u"old.zip"},
      {"entry without separator ignored", Entry("7000", "1/1/2024", "none.zip") + Entry("6003", "1/1/2023", "/b/c.zip"),
       1, 6003, u"/b", u"c.zip"},
      {"name keeps its last character without CR", "<version>6200\n<release-date>1/1/2024\n<path>\\x\\y.zip", 1, 6200,
       u"\\x", u"y.zip"},
      {"nested directory", Entry("6300", "1/1/2024", "\\pub\\a\\b.zip"), 1, 6300, u"\\pub\\a", u"b.zip"},
      {"no entries", "<index></index>\r\n", 0, kNoIndexVersion, u"(null)", u"(null)"},
      {"date line without slashes", Entry("6400", "soon", "\\d\\e.zip"), 1, 6400, u"\\d", u"e.zip"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Parse(c.Text), c.Count);
    EXPECT_EQ(records_[0].Version, c.Version);
    EXPECT_EQ(Text(records_[0].ROMPath), c.Directory);
    EXPECT_EQ(Text(records_[0].Name), c.File);
  }
}

TEST_F(UpdateIndex, ReadsAtMostTwentyEntries) {
  std::string text;
  for (int i = 0; i < 21; ++i)
    text += Entry(std::to_string(6000 + i), "1/1/2024", "\\r\\" + std::to_string(i) + ".zip");
  EXPECT_EQ(Parse(text), kIndexRecordLimit);
  EXPECT_EQ(records_[0].Version, 6019u);
}

TEST_F(UpdateIndex, ValuesStopAtTheEndOfTheText) {
  // The text ends inside the date value: nothing past it may be read.
  const std::string cut = "<version>6500\r\n<release-date>1/2";
  EXPECT_EQ(Parse(cut), 0u);
  const std::string noLineEnd = "<version>6500\r\n<release-date>3/4/2024\r\n<path>\\f\\g.zip";
  EXPECT_EQ(Parse(noLineEnd), 1u);
  EXPECT_EQ(Text(records_[0].Name), u"g.zip");
}

}  // namespace
