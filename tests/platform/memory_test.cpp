// Byte comparison by words and by bytes, growing a pool block, and wiping a
// password text before its memory goes back to the pool.
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"

namespace {

int Sign(INTN value) { return (value > 0) - (value < 0); }

TEST(CompareMem, GivesTheDifferenceOfTheFirstUnequalBytes) {
  // Both pointers aligned alike (word path) and offset from each other
  // (byte path), with the difference at the start, inside a word, on a
  // word boundary and in the tail.
  alignas(8) UINT8 left[48];
  alignas(8) UINT8 right[56];
  for (UINTN leftOffset : {0u, 3u}) {
    for (UINTN rightOffset : {0u, 3u, 5u}) {
      for (UINTN length : {0u, 1u, 7u, 8u, 9u, 31u, 40u}) {
        for (UINTN at : {0u, 5u, 8u, 16u, 30u, 39u}) {
          for (UINTN i = 0; i < sizeof(left); ++i) left[i] = static_cast<UINT8>(i * 7 + 1);
          for (UINTN i = 0; i < sizeof(right); ++i) right[i] = 0;
          std::memcpy(right + rightOffset, left + leftOffset, length);
          INTN expected = 0;
          if (at < length) {
            right[rightOffset + at] = 0xF0;
            expected = static_cast<INTN>(left[leftOffset + at]) - 0xF0;
          }
          EXPECT_EQ(CompareMem(left + leftOffset, right + rightOffset, length), expected)
              << "offsets " << leftOffset << "/" << rightOffset << " length " << length << " at " << at;
          EXPECT_EQ(Sign(CompareMem(right + rightOffset, left + leftOffset, length)), -Sign(expected));
        }
      }
    }
  }
}

// Pool services that can refuse an allocation and keep the bytes of each
// block as it was when freed.
class RecordingPool {
 public:
  RecordingPool() {
    services_.AllocatePool = &Allocate;
    services_.FreePool = &Free;
    previous_ = gBS;
    gBS = &services_;
    sFail = false;
    sSizes.clear();
    sFreed.clear();
  }
  ~RecordingPool() { gBS = previous_; }
  RecordingPool(const RecordingPool &) = delete;
  RecordingPool &operator=(const RecordingPool &) = delete;

  static inline bool sFail = false;
  static inline std::map<void *, UINTN> sSizes;
  static inline std::vector<std::vector<UINT8>> sFreed;

 private:
  static EFI_STATUS EFIAPI Allocate(EFI_MEMORY_TYPE, UINTN size, void **buffer) {
    if (sFail) return EFI_OUT_OF_RESOURCES;
    *buffer = std::malloc(size == 0 ? 1 : size);
    std::memset(*buffer, 0xA5, size);  // pool memory is not zeroed
    sSizes[*buffer] = size;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Free(void *buffer) {
    const auto *bytes = static_cast<const UINT8 *>(buffer);
    sFreed.emplace_back(bytes, bytes + sSizes.at(buffer));
    sSizes.erase(buffer);
    std::free(buffer);
    return EFI_SUCCESS;
  }

  EFI_BOOT_SERVICES services_{};
  EFI_BOOT_SERVICES *previous_ = nullptr;
};

TEST(ReallocatePoolCopy, KeepsTheLeadingBytesAndZeroesTheRest) {
  RecordingPool pool;
  auto *old = static_cast<UINT8 *>(AllocatePool(4));
  const UINT8 bytes[] = {1, 2, 3, 4};
  std::memcpy(old, bytes, sizeof bytes);
  auto *grown = static_cast<UINT8 *>(ReallocatePoolCopy(old, 4, 6));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(std::vector<UINT8>(grown, grown + 6), (std::vector<UINT8>{1, 2, 3, 4, 0, 0}));
  auto *shrunk = static_cast<UINT8 *>(ReallocatePoolCopy(grown, 6, 2));
  ASSERT_NE(shrunk, nullptr);
  EXPECT_EQ(std::vector<UINT8>(shrunk, shrunk + 2), (std::vector<UINT8>{1, 2}));
  EXPECT_EQ(pool.sSizes.size(), 1u) << "each old block is freed";

  RecordingPool::sFail = true;
  EXPECT_EQ(ReallocatePoolCopy(shrunk, 2, 64), nullptr);
  EXPECT_EQ(pool.sSizes.count(shrunk), 1u) << "a failed growth keeps the old block";
  EXPECT_EQ(shrunk[1], 2);
  RecordingPool::sFail = false;
  FreePool(shrunk);

  auto *fresh = static_cast<UINT8 *>(ReallocatePoolCopy(nullptr, 0, 3));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(std::vector<UINT8>(fresh, fresh + 3), (std::vector<UINT8>{0, 0, 0}));
  FreePool(fresh);
}

TEST(WipeAndFreeString, ZeroesTheTextBeforeItIsFreed) {
  RecordingPool pool;
  auto *secret = static_cast<CHAR16 *>(AllocatePool(6 * sizeof(CHAR16)));
  std::memcpy(secret, u"pass", 5 * sizeof(CHAR16));
  secret[5] = u'#';  // past the terminator: not the text's
  WipeAndFreeString(secret);
  EXPECT_EQ(secret, nullptr);
  ASSERT_EQ(pool.sFreed.size(), 1u);
  std::vector<CHAR16> freed(6);
  std::memcpy(freed.data(), pool.sFreed[0].data(), 6 * sizeof(CHAR16));
  EXPECT_EQ(freed, (std::vector<CHAR16>{0, 0, 0, 0, 0, u'#'}));
  CHAR16 *none = nullptr;
  WipeAndFreeString(none);
  EXPECT_EQ(pool.sFreed.size(), 1u);
}

}  // namespace
