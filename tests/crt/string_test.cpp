// Memory and string functions against the host C library.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "tests/crt/crt_under_test.h"

namespace {

// The C standard fixes just the sign of a comparison's result, so two libraries may return
// different numbers.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(Memory, CopyMoveAndFill) {
  for (size_t length : {0u, 1u, 7u, 64u, 333u}) {
    std::vector<unsigned char> source(length);
    std::iota(source.begin(), source.end(), 1);
    // One guard byte on either side reveals a write outside the range, and starting at offset 1
    // makes the destination unaligned.
    std::vector<unsigned char> copy(length + 2, 0xEE);
    EXPECT_EQ(Crt_memcpy(copy.data() + 1, source.data(), length), copy.data() + 1);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), copy.begin() + 1));
    EXPECT_EQ(copy.front(), 0xEE);
    EXPECT_EQ(copy.back(), 0xEE);

    std::vector<unsigned char> filled(length + 2, 0);
    Crt_memset(filled.data() + 1, 0x1A5, length);  // only the low byte counts
    // The guards are 0 here, so a fill that runs over would raise the count above the length.
    EXPECT_EQ(std::count(filled.begin(), filled.end(), 0xA5), static_cast<long>(length));
  }
  // Overlaps in both directions, against the host's memmove.
  for (int shift : {-5, -1, 1, 5}) {
    std::vector<unsigned char> ours(64), host(64);
    std::iota(ours.begin(), ours.end(), 0);
    host = ours;
    // A shift of 5 moves bytes 20 to 49 onto 25 to 54, so a plain forward copy would overwrite 25
    // source bytes before reading them. Comparing whole buffers also catches stray writes.
    Crt_memmove(ours.data() + 20 + shift, ours.data() + 20, 30);
    std::memmove(host.data() + 20 + shift, host.data() + 20, 30);
    EXPECT_EQ(ours, host) << "shift " << shift;
  }
}

TEST(Memory, CompareAndSearch) {
  const unsigned char a[] = {1, 2, 3, 200};
  const unsigned char b[] = {1, 2, 3, 100};
  EXPECT_EQ(Crt_memcmp(a, a, 4), 0);
  // As signed chars, 200 would be -56 and sort below 100.
  EXPECT_GT(Crt_memcmp(a, b, 4), 0);  // unsigned bytes
  EXPECT_LT(Crt_memcmp(b, a, 4), 0);
  EXPECT_EQ(Crt_memcmp(a, b, 3), 0);
  EXPECT_EQ(Crt_memchr(a, 200, 4), a + 3);
  // The match sits at index 3, just past a limit of 3.
  EXPECT_EQ(Crt_memchr(a, 200, 3), nullptr);
}

TEST(Strings, AgreeWithTheHostLibrary) {
  // The empty string is a prefix of every word and is found at its start, and "\xff" must sort
  // after the letters, which a signed comparison would get wrong.
  const char *words[] = {"", "a", "abc", "abd", "ab", "\xff", "abcdef"};
  for (const char *x : words) {
    EXPECT_EQ(Crt_strlen(x), std::strlen(x));
    for (const char *y : words) {
      EXPECT_EQ(Sign(Crt_strcmp(x, y)), Sign(std::strcmp(x, y))) << x << " vs " << y;
      // Two characters at most are compared, so abc and abd count as equal here.
      EXPECT_EQ(Sign(Crt_strncmp(x, y, 2)), Sign(std::strncmp(x, y, 2))) << x << " vs " << y;
      // Pointers are compared, not text, so the match must be at the same position.
      EXPECT_EQ(Crt_strstr(x, y), std::strstr(x, y)) << y << " in " << x;
    }
  }
  const char *path = "fonts/setup/face.ttf";
  EXPECT_EQ(Crt_strchr(path, '/'), std::strchr(path, '/'));
  EXPECT_EQ(Crt_strrchr(path, '/'), std::strrchr(path, '/'));
  // The terminator counts as part of the string, so searching for it yields the end and not null.
  EXPECT_EQ(Crt_strchr(path, '\0'), path + std::strlen(path));
  EXPECT_EQ(Crt_strchr(path, 'z'), nullptr);

  char padded[8];
  std::memset(padded, 'x', sizeof(padded));
  // The count exceeds the source, so the remaining six bytes must be zeroed; the x fill shows any
  // that were left.
  Crt_strncpy(padded, "ab", sizeof(padded));
  EXPECT_EQ(std::memcmp(padded, "ab\0\0\0\0\0\0", 8), 0);
}

}  // namespace
