// Bounded reads: values in both byte orders, and a short input that turns
// the reader bad instead of reading past the end.
#include <vector>

#include <gtest/gtest.h>

#include "platform/byte_reader.h"
#include "platform/uefi/system_table.h"

namespace {

TEST(ByteReader, ReadsLittleAndBigEndianValues) {
  const std::vector<UINT8> bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                                    0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12};
  ByteReader in(bytes);
  EXPECT_EQ(in.U8(), 0x01);
  EXPECT_EQ(in.U16(), 0x0302);
  EXPECT_EQ(in.U32(), 0x07060504u);
  EXPECT_EQ(in.U64(), 0x0F0E0D0C0B0A0908ull);
  EXPECT_EQ(in.U16BigEndian(), 0x1011);
  EXPECT_EQ(in.Remaining(), 1u);
  in.Seek(0);
  EXPECT_EQ(in.U32BigEndian(), 0x01020304u);
  EXPECT_TRUE(in.Ok());
}

TEST(ByteReader, ReadsAGuidInItsMemoryLayout) {
  // The global-variable GUID as it is stored in a variable or a package.
  const std::vector<UINT8> bytes = {0x61, 0xDF, 0xE4, 0x8B, 0xCA, 0x93, 0xD2, 0x11,
                                    0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C};
  ByteReader in(bytes);
  EXPECT_EQ(in.Guid(), gEfiGlobalVariableGuid);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ByteReader, ShortInputTurnsBadAndStaysBad) {
  const std::vector<UINT8> bytes = {0xAA, 0xBB, 0xCC};
  struct Overrun {
    const char *What;
    void (*Read)(ByteReader &);
  };
  const Overrun overruns[] = {
      {"U32", [](ByteReader &in) { EXPECT_EQ(in.U32(), 0u); }},
      {"U64", [](ByteReader &in) { EXPECT_EQ(in.U64(), 0u); }},
      {"Guid", [](ByteReader &in) { EXPECT_EQ(in.Guid(), EFI_GUID{}); }},
      {"Take", [](ByteReader &in) { EXPECT_TRUE(in.Take(4).empty()); }},
      {"Skip", [](ByteReader &in) { in.Skip(4); }},
      {"Seek", [](ByteReader &in) { in.Seek(4); }},
      {"Take of a huge count", [](ByteReader &in) { EXPECT_TRUE(in.Take(~UINTN{0}).empty()); }},
  };
  for (const Overrun &overrun : overruns) {
    ByteReader in(bytes);
    overrun.Read(in);
    EXPECT_FALSE(in.Ok()) << overrun.What;
    // A read that would fit still fails once the reader is bad.
    EXPECT_EQ(in.U8(), 0) << overrun.What;
    EXPECT_EQ(in.Remaining(), 0u) << overrun.What;
    EXPECT_TRUE(in.Rest().empty()) << overrun.What;
  }
}

TEST(ByteReader, TakesExactlyWhatRemains) {
  const std::vector<UINT8> bytes = {1, 2, 3, 4};
  ByteReader in(bytes);
  in.Skip(1);
  const auto taken = in.Take(3);
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0], 2);
  EXPECT_TRUE(in.Ok());
  EXPECT_TRUE(in.Rest().empty());
  in.Seek(4);
  EXPECT_TRUE(in.Ok());
}

TEST(ByteReader, ReadsTerminatedStrings) {
  // "Hi" in UTF-16, then "ok" in ASCII, then an unterminated tail.
  const std::vector<UINT8> bytes = {'H', 0, 'i', 0, 0, 0, 'o', 'k', 0, 'x', 0};
  ByteReader in(bytes);
  const auto wide = in.TerminatedString16();
  EXPECT_EQ(std::u16string(wide.begin(), wide.end()), u"Hi");
  const auto narrow = in.TerminatedString8();
  EXPECT_EQ(std::string(narrow.begin(), narrow.end()), "ok");
  EXPECT_TRUE(in.Ok());
  // 'x', 0 is one character with no terminator after it.
  EXPECT_TRUE(in.TerminatedString16().empty());
  EXPECT_FALSE(in.Ok());

  const std::vector<UINT8> unterminated = {'a', 'b'};
  ByteReader ascii(unterminated);
  EXPECT_TRUE(ascii.TerminatedString8().empty());
  EXPECT_FALSE(ascii.Ok());
}

}  // namespace
