// The profile driver's image of the board's settings stores: its layout
// (checksum as zlib computes it), a load that puts every byte back, and
// damaged or foreign images that load nothing at all.
#include <cstring>
#include <vector>

#include "reference_board/profile_driver/profile_image.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

using board::profile_driver::ApplyProfileImage;
using board::profile_driver::BuildProfileImage;
using board::profile_driver::ProfileStore;
using Bytes = std::vector<UINT8>;

class ProfileImage : public UtilMachineTest {
 protected:
  Bytes first_ = {1, 2, 3, 4, 5};
  Bytes second_ = {9, 8, 7};
  std::vector<ProfileStore> Stores() {
    return {{first_.data(), static_cast<UINT32>(first_.size())}, {second_.data(), static_cast<UINT32>(second_.size())}};
  }
  Bytes Image() {
    UINTN size = 0;
    PoolPtr<UINT8> image = BuildProfileImage(Stores(), &size);
    return image ? Bytes(image.get(), image.get() + size) : Bytes{};
  }
};

TEST_F(ProfileImage, HoldsEachStoreAfterAChecksummedHeaderAndLoadsThemBack) {
  const Bytes image = Image();
  ASSERT_EQ(image.size(), 16u + 24u);
  // "SETP", version 1, two stores, 24 payload bytes, CRC-32 0x03D4E31B.
  const Bytes header = {'S', 'E', 'T', 'P', 1, 0, 2, 0, 24, 0, 0, 0, 0x1B, 0xE3, 0xD4, 0x03};
  EXPECT_EQ(Bytes(image.begin(), image.begin() + 16), header);
  EXPECT_EQ(Bytes(image.begin() + 16, image.begin() + 24), (Bytes{0, 0, 0, 0, 5, 0, 0, 0}));

  first_ = {0, 0, 0, 0, 0};
  second_ = {0, 0, 0};
  EXPECT_EQ(ApplyProfileImage(image, Stores()), EFI_SUCCESS);
  EXPECT_EQ(first_, (Bytes{1, 2, 3, 4, 5}));
  EXPECT_EQ(second_, (Bytes{9, 8, 7}));
}

TEST_F(ProfileImage, ADamagedOrForeignImageLoadsNothing) {
  const Bytes good = Image();
  struct Case {
    const char *What;
    Bytes Image;
    EFI_STATUS Status;
  };
  auto changed = [&](size_t at, UINT8 value) {
    Bytes image = good;
    image[at] = value;
    return image;
  };
  const std::vector<Case> cases = {
      {"a setting's byte", changed(26, 0x55), EFI_VOLUME_CORRUPTED},
      {"the signature", changed(0, 'X'), EFI_VOLUME_CORRUPTED},
      {"the version", changed(4, 2), EFI_INCOMPATIBLE_VERSION},
      {"cut short", Bytes(good.begin(), good.end() - 1), EFI_VOLUME_CORRUPTED},
      {"no header", Bytes(good.begin(), good.begin() + 10), EFI_VOLUME_CORRUPTED},
      {"empty", Bytes{}, EFI_VOLUME_CORRUPTED},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    first_ = {0, 0, 0, 0, 0};
    second_ = {0, 0, 0};
    EXPECT_EQ(ApplyProfileImage(c.Image, Stores()), c.Status);
    EXPECT_EQ(first_, (Bytes{0, 0, 0, 0, 0}));
    EXPECT_EQ(second_, (Bytes{0, 0, 0}));
  }
  // A store that has another size now: made for another layout.
  Bytes longer = {0, 0, 0, 0, 0, 0};
  const std::vector<ProfileStore> other = {{longer.data(), 6}, {second_.data(), 3}};
  EXPECT_EQ(ApplyProfileImage(good, other), EFI_INCOMPATIBLE_VERSION);
  EXPECT_EQ(longer, (Bytes{0, 0, 0, 0, 0, 0}));
}

}  // namespace
