// The special-variable list of the setup data: records found by their
// variable's GUID, every field bounded by the data, and the '|'-separated
// file paths of a record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/setup_data.h"
#include "engine/forms/special/special_variables.h"

namespace {

// Builds the bytes of a setup-data section by hand and checks what the special-variable readers
// make of them. Record serializes one record with its path text; SpecialList::Build lays the
// records out behind a zeroed header and points the setup-data globals at the result, where
// GetSpecialVariable and FindSpecialVariable look. A test calls Build before it reads, and
// TearDown clears the globals again. Counts, sizes and offsets can be given false values, so the
// bounds checks run on the same builder as the good data.
constexpr EFI_GUID kBootVariable = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
constexpr EFI_GUID kLinkVariable = {0xAAAAAAAA, 0xBBBB, 0xCCCC, {0xDD, 0xDD, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}};
constexpr EFI_GUID kShellFile = {0x7C04A583, 0x9E3E, 0x4F1C, {0xAD, 0x65, 0xE0, 0x52, 0x68, 0xD0, 0xB4, 0xD1}};

void Put(std::vector<UINT8> &out, const void *data, size_t size) {
  const auto *bytes = static_cast<const UINT8 *>(data);
  out.insert(out.end(), bytes, bytes + size);
}

// Returns the fixed record followed directly by its path text, with no terminator added. A
// claimedPathsSize of 0xFFFF stands for the real byte size, so the two characters of \X give 4.
// Another value is written as it is while the text keeps its real length, which lets a record
// claim more than it carries.
std::vector<UINT8> Record(const EFI_GUID &variable, SpecialKind kind, UINT16 flags, SpecialAction action,
                          const std::u16string &paths, UINT16 claimedPathsSize = 0xFFFF) {
  SpecialVariableRecord record{variable,
                               static_cast<UINT16>(kind),
                               flags,
                               static_cast<UINT16>(action),
                               static_cast<UINT16>(claimedPathsSize != 0xFFFF ? claimedPathsSize : paths.size() * 2),
                               kShellFile};
  std::vector<UINT8> out;
  Put(out, &record, sizeof(record));
  Put(out, paths.data(), paths.size() * 2);
  return out;
}

// A setup-data section whose special-variable list holds the records at
// the given offsets (records follow the list in order).
class SpecialList : public ::testing::Test {
 protected:
  // Offsets count from the list's first byte, where the count stands. With two records the first
  // offset is 4 + 4 * 2 = 12, and after a 40-byte record without paths the second is 52. A nonzero
  // badOffset replaces the last record's offset alone.
  void Build(const std::vector<std::vector<UINT8>> &records, UINT32 claimedCount, UINT32 badOffset = 0) {
    section_.assign(sizeof(EFI_GUID) + sizeof(SetupDataHeader), 0);
    const size_t list = section_.size();
    const UINT32 count = claimedCount;
    Put(section_, &count, 4);
    UINT32 offset = static_cast<UINT32>(4 + 4 * records.size());
    for (const auto &record : records) {
      const UINT32 at = badOffset != 0 && &record == &records.back() ? badOffset : offset;
      Put(section_, &at, 4);
      offset += static_cast<UINT32>(record.size());
    }
    for (const auto &record : records) Put(section_, record.data(), record.size());
    // Taken after the last Put, since an append may move the vector's storage and leave earlier
    // pointers dangling.
    gSetupDataSection = section_.data();
    gSetupDataSectionSize = section_.size();
    gSetupDataGuidRecords = section_.data() + list;
  }
  // section_ dies with the fixture, so the globals must not keep pointing into it.
  void TearDown() override {
    gSetupDataSection = nullptr;
    gSetupDataSectionSize = 0;
    gSetupDataGuidRecords = nullptr;
  }
  std::vector<UINT8> section_;
};

TEST_F(SpecialList, RecordsAreFoundByTheirVariableAndReadWhole) {
  Build({Record(kBootVariable, SpecialKind::BootEntries, special_flags::kAction | special_flags::kBootFilePaths,
                SpecialAction::BootEntry, u"\\EFI\\BOOT\\SHELL.EFI|\\SHELL.EFI"),
         Record(kLinkVariable, SpecialKind::DynamicPageLinks, 0, SpecialAction::None, u"")},
        2);
  ASSERT_EQ(SpecialVariableCount(), 2u);
  // The second record is looked up first, so a search that stops at record 0 fails here.
  const std::optional<SpecialVariable> link = FindSpecialVariable(kLinkVariable);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->Kind, SpecialKind::DynamicPageLinks);
  EXPECT_TRUE(link->FilePaths.empty());

  const std::optional<SpecialVariable> boot = FindSpecialVariable(kBootVariable);
  ASSERT_TRUE(boot);
  EXPECT_EQ(boot->Kind, SpecialKind::BootEntries);
  EXPECT_EQ(boot->Action, SpecialAction::BootEntry);
  EXPECT_TRUE(boot->Has(special_flags::kBootFilePaths));
  EXPECT_FALSE(boot->Has(special_flags::kBootFile));
  EXPECT_EQ(boot->FileGuid, kShellFile);
  EXPECT_EQ(boot->Record->VariableGuid, kBootVariable) << "the record in the setup data itself";

  const EFI_GUID absent = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_FALSE(FindSpecialVariable(absent));
}

TEST_F(SpecialList, FilePathsAreSplitAtBarsAndCutToTheBuffer) {
  // The NUL is appended separately so that the string runs on past it: 20 characters, the NUL and
  // 9 more make 30, or 60 bytes. The third path lies inside the record's size, and the NUL alone
  // must hide it.
  Build({Record(kBootVariable, SpecialKind::None, special_flags::kBootFilePaths, SpecialAction::None,
                std::u16string(u"\\A.EFI|\\LONGER\\B.EFI") + u'\0' + u"|\\NOT.EFI")},
        1);
  const std::optional<SpecialVariable> special = GetSpecialVariable(0);
  ASSERT_TRUE(special);
  CHAR16 path[32] = {};
  ASSERT_TRUE(special->FilePath(0, path, 32));
  EXPECT_EQ(std::u16string(path), u"\\A.EFI");
  ASSERT_TRUE(special->FilePath(1, path, 32));
  EXPECT_EQ(std::u16string(path), u"\\LONGER\\B.EFI");
  EXPECT_FALSE(special->FilePath(2, path, 32)) << "the NUL ends the list";
  // Room for five characters holds four of the path and the terminator; the call still succeeds.
  ASSERT_TRUE(special->FilePath(1, path, 5));
  EXPECT_EQ(std::u16string(path), u"\\LON");
}

TEST_F(SpecialList, RecordsThatLeaveTheSetupDataAreNotRead) {
  struct Case {
    const char *Name;
    UINT32 ClaimedCount;
    UINT16 ClaimedPathsSize;
    UINT32 BadOffset;
    UINT32 Readable;  // records read, counted from the first
  };
  // The undamaged list takes 4 + 8 + 40 + 44 = 96 bytes. A count of 1000 would need 4000 bytes of
  // offsets, so even record 0 is refused. Offset 82 starts inside the list but leaves 14 bytes,
  // too few for the 40-byte fixed part.
  const Case cases[] = {
      {"a count beyond the offsets that fit", 1000, 0xFFFF, 0, 0},
      {"a path text running past the end", 2, 200, 0, 1},
      {"an offset past the end", 2, 0xFFFF, 5000, 1},
      {"an offset into the last bytes", 2, 0xFFFF, 4 + 8 + 40 + 30, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    Build({Record(kLinkVariable, SpecialKind::DynamicPageLinks, 0, SpecialAction::None, u""),
           Record(kBootVariable, SpecialKind::BootEntries, 0, SpecialAction::None, u"\\X", c.ClaimedPathsSize)},
          c.ClaimedCount, c.BadOffset);
    UINT32 readable = 0;
    // Asks for the two records built, whatever count is claimed.
    for (UINT32 n = 0; n < 2; ++n)
      if (GetSpecialVariable(n)) ++readable;
    EXPECT_EQ(readable, c.Readable);
  }
}

}  // namespace
