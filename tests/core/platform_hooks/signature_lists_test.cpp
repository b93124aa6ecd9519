// The check of a key variable's signature lists on a real list: three
// SHA-256 digests, then an X.509 certificate, as openssl made them. Every
// cut of it is read within its bytes: a cut first list is refused, a cut in
// the second is not looked at.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/hook_defaults/signature_lists.h"

namespace {

constexpr UINTN kFirstListSize = 28 + 3 * 48;

std::vector<UINT8> Fixture() {
  std::ifstream in(FOYER_KEYS_FIXTURE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SignatureLists, ARealListCountsItsDigestsAndEveryCutIsReadWithinItsBytes) {
  const std::vector<UINT8> keys = Fixture();
  ASSERT_GT(keys.size(), kFirstListSize + 28);
  UINTN count = 0;
  ASSERT_EQ(CountSignatures(keys.data(), keys.size(), &count), EFI_SUCCESS);
  EXPECT_EQ(count, 3u);

  for (UINTN size = 0; size < keys.size(); ++size) {
    // A block of exactly the cut's size, so that a read past it is caught.
    std::unique_ptr<UINT8[]> cut(new UINT8[size == 0 ? 1 : size]);
    std::copy(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(size), cut.get());
    count = 0;
    const EFI_STATUS status = CountSignatures(cut.get(), size, &count);
    if (size < kFirstListSize) {
      EXPECT_EQ(status, EFI_SECURITY_VIOLATION) << size;
    } else {
      EXPECT_EQ(status, EFI_SUCCESS) << size;
      EXPECT_EQ(count, 3u) << size;
    }
  }
}

TEST(SignatureLists, ListsThatBreakTheRulesAreRefused) {
  struct Case {
    const char *What;
    UINTN At;      // offset into the first list's header
    UINT32 Value;  // written there
    EFI_STATUS Expected;
  };
  const Case cases[] = {
      {"a signature header", 20, 4, EFI_SECURITY_VIOLATION},
      {"no signature size", 24, 0, EFI_SECURITY_VIOLATION},
      {"shorter than 45 bytes", 16, 44, EFI_SECURITY_VIOLATION},
      {"a type that is not a key type", 0, 0x12345678, EFI_SECURITY_VIOLATION},
  };
  for (const Case &c : cases) {
    std::vector<UINT8> keys = Fixture();
    std::memcpy(keys.data() + c.At, &c.Value, sizeof(c.Value));
    EXPECT_EQ(CountSignatures(keys.data(), keys.size(), nullptr), c.Expected) << c.What;
  }
  EXPECT_EQ(CountSignatures(nullptr, 0, nullptr), EFI_SECURITY_VIOLATION);
  const std::vector<UINT8> keys = Fixture();
  EXPECT_EQ(CountSignatures(keys.data(), 0x20001, nullptr), EFI_SECURITY_VIOLATION) << "above 0x20000 bytes";
}

}  // namespace
