// The LZMA decoder on a stream made by another encoder (Python's), whole
// and cut short.
#include <LzmaDec.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/deps/fixture_files.h"

namespace {

constexpr size_t kHeaderSize = LZMA_PROPS_SIZE + 8;

void *Allocate(void *, size_t size) { return std::malloc(size); }
void Free(void *, void *address) { std::free(address); }
ISzAlloc gAllocator = {Allocate, Free};

struct Decoded {
  SRes Result = SZ_OK;
  ELzmaStatus Status = LZMA_STATUS_NOT_SPECIFIED;
  std::vector<unsigned char> Bytes;
};

Decoded Decode(const std::vector<unsigned char> &packed, size_t capacity) {
  Decoded decoded;
  decoded.Bytes.resize(capacity);
  SizeT outLength = capacity;
  SizeT inLength = packed.size() - kHeaderSize;
  decoded.Result = LzmaDecode(decoded.Bytes.data(), &outLength, packed.data() + kHeaderSize, &inLength, packed.data(),
                              LZMA_PROPS_SIZE, LZMA_FINISH_END, &decoded.Status, &gAllocator);
  decoded.Bytes.resize(outLength);
  return decoded;
}

TEST(Lzma, DecodesAnotherEncodersStream) {
  const std::vector<unsigned char> plain = ReadFixture("text.bin");
  const std::vector<unsigned char> packed = ReadFixture("text.lzma");
  ASSERT_GT(packed.size(), kHeaderSize);
  ASSERT_LT(packed.size(), plain.size());

  const Decoded decoded = Decode(packed, plain.size() + 64);
  EXPECT_EQ(decoded.Result, SZ_OK);
  EXPECT_EQ(decoded.Status, LZMA_STATUS_FINISHED_WITH_MARK);
  EXPECT_EQ(decoded.Bytes, plain);
}

TEST(Lzma, TruncatedStreamIsNotFinished) {
  const std::vector<unsigned char> plain = ReadFixture("text.bin");
  std::vector<unsigned char> packed = ReadFixture("text.lzma");
  packed.resize(kHeaderSize + (packed.size() - kHeaderSize) / 2);

  const Decoded decoded = Decode(packed, plain.size() + 64);
  EXPECT_TRUE(decoded.Result != SZ_OK || decoded.Status != LZMA_STATUS_FINISHED_WITH_MARK);
  EXPECT_LT(decoded.Bytes.size(), plain.size());
}

}  // namespace
