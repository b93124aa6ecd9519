// qsort against std::sort, and setjmp/longjmp returning through frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "tests/crt/crt_under_test.h"

namespace {

// The tag is made from the key, so a record whose bytes were only partly moved shows a mismatch.
struct Record {
  int Key;
  char Tag[8];
};
// Four bytes of key and eight of tag without padding: an element size that is no power of two.
static_assert(sizeof(Record) == 12);

int CompareInts(const void *a, const void *b) {
  const int left = *static_cast<const int *>(a);
  const int right = *static_cast<const int *>(b);
  // Gives -1, 0 or 1; subtracting instead could overflow for values far apart.
  return (left > right) - (left < right);
}

int CompareRecords(const void *a, const void *b) {
  return CompareInts(&static_cast<const Record *>(a)->Key, &static_cast<const Record *>(b)->Key);
}

TEST(Qsort, SortsLikeTheStandardLibrary) {
  // The fixed seed gives the same values on every run.
  std::mt19937 random(12345);
  for (size_t count : {0u, 1u, 2u, 3u, 17u, 1000u}) {
    std::vector<int> values(count);
    for (int &v : values) v = static_cast<int>(random() % 50) - 25;  // many duplicates
    std::vector<int> expected = values;
    std::sort(expected.begin(), expected.end());
    Crt_qsort(values.data(), values.size(), sizeof(int), CompareInts);
    EXPECT_EQ(values, expected) << count << " values";
  }
}

TEST(Qsort, MovesWholeRecords) {
  std::vector<Record> records;
  // The key 3 occurs twice, but both records are identical, so the order qsort leaves them in
  // cannot matter.
  for (int key : {5, 3, 9, 1, 7, 3}) {
    Record r{key, {}};
    std::snprintf(r.Tag, sizeof(r.Tag), "k%d", key);
    records.push_back(r);
  }
  Crt_qsort(records.data(), records.size(), sizeof(Record), CompareRecords);
  for (size_t i = 0; i < records.size(); ++i) {
    char tag[8];
    std::snprintf(tag, sizeof(tag), "k%d", records[i].Key);
    EXPECT_STREQ(records[i].Tag, tag);
    if (i > 0) {
      EXPECT_LE(records[i - 1].Key, records[i].Key);
    }
  }
}

long gJump[8];

// Keeps real frames on the stack for the jump to cross: inlining is off, the array is volatile,
// and the addition after the recursive call prevents a tail call. A depth of 20 makes 21 frames,
// over 5 KB.
[[gnu::noinline]] int Descend(int depth, int value) {
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  if (depth == 0) Crt_longjmp(gJump, value);
  return Descend(depth - 1, value) + frame[0];
}

TEST(SetJmp, ReturnsTwiceWithTheJumpValue) {
  const int values[][2] = {{7, 7}, {-3, -3}, {0, 1}};  // longjmp(.., 0) makes setjmp return 1
  for (const auto &c : values) {
    // Changed between setjmp and longjmp, so without volatile its value after the jump would be
    // indeterminate. It counts 1 on the direct return and 2 after the jump.
    volatile int passes = 0;
    // Values kept in callee-saved registers across the jump.
    long a = c[0] * 11L;
    long b = c[0] * 13L;
    const int result = Crt_setjmp(gJump);
    passes = passes + 1;
    // The direct return is 0. A jump must never deliver 0, or this branch would run again without
    // end.
    if (result == 0) {
      Descend(20, c[0]);
      FAIL() << "longjmp returned";
    }
    EXPECT_EQ(result, c[1]);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(a, c[0] * 11L);
    EXPECT_EQ(b, c[0] * 13L);
  }
}

}  // namespace
