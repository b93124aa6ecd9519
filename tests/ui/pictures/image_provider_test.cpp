// The reference board's image provider behind the image cache: the cursors
// and the two icon sets of the board's package, served only while the
// package is registered.
#include <gtest/gtest.h>

#include "SkBitmap.h"
#include "platform/services.h"
#include "reference_board/image_provider/image_provider.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/pictures/image_cache.h"

namespace {

class BoardImages : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(nullptr, ST());
    ASSERT_EQ(ImageProviderEntry(nullptr, ST()), EFI_SUCCESS);
    // Finding the protocol by its GUID shows that the entry point installed it. A failed assertion
    // here keeps the test body from running, so the tests use provider_ unchecked.
    ASSERT_EQ(BS()->LocateProtocol(&gImageProviderProtocolGuid, nullptr, reinterpret_cast<void **>(&provider_)),
              EFI_SUCCESS);
  }
  IMAGE_PROVIDER_PROTOCOL *provider_ = nullptr;
};

TEST_F(BoardImages, CursorsAndIconsDecodeWhileThePackageIsRegistered) {
  CImageCache *cache = GetImageCache();
  // This miss must leave no trace in the cache: the loop below asks for the same id after
  // registration and must get a picture.
  EXPECT_EQ(cache->LoadById(&gBoardImagePackageGuid, 1, kArrowCursorImageId), nullptr) << "not registered";
  ASSERT_EQ(provider_->RegisterPackage(provider_, &gBoardImagePackageGuid), EFI_SUCCESS);

  for (UINT32 id : {kArrowCursorImageId, kHandCursorImageId}) {
    SkBitmap *cursor = cache->LoadById(&gBoardImagePackageGuid, 1, id);
    ASSERT_NE(cursor, nullptr) << id;
    EXPECT_EQ(cursor->width(), 32);
    EXPECT_EQ(cursor->height(), 32);
    EXPECT_EQ(SkColorGetA(cursor->getColor(31, 0)), 0u) << "transparent around the shape";
  }
  const SkBitmap *arrow = cache->LoadById(&gBoardImagePackageGuid, 1, kArrowCursorImageId);
  EXPECT_EQ(arrow->getColor(6, 10), SkColorSetARGB(255, 0xF2, 0xF5, 0xF8)) << "light fill inside the arrow";

  // These ids are the ends of two adjoining runs of 30, 2385 to 2414 and 2415 to 2444, so 2445
  // below is the first one past them.
  for (UINT32 id : {2385u, 2414u, 2415u, 2444u}) {
    SkBitmap *icon = cache->LoadById(&gBoardImagePackageGuid, 1, id);
    ASSERT_NE(icon, nullptr) << id;
    EXPECT_EQ(icon->width(), 32) << id;
  }
  EXPECT_EQ(cache->LoadById(&gBoardImagePackageGuid, 1, 2445), nullptr) << "not in the package";

  ASSERT_EQ(provider_->ReleasePackage(provider_, &gBoardImagePackageGuid), EFI_SUCCESS);
  // The loop above loaded the hand cursor, so the cache can answer without the provider. The next
  // check needs an id nobody has asked for yet: 2390 has to go to the provider, which no longer
  // serves it.
  EXPECT_NE(cache->LoadById(&gBoardImagePackageGuid, 1, kHandCursorImageId), nullptr) << "kept by the cache";
  EXPECT_EQ(cache->LoadById(&gBoardImagePackageGuid, 1, 2390), nullptr) << "released: not served";
}

TEST_F(BoardImages, SetMembersCheckTheirIndex) {
  ASSERT_EQ(provider_->RegisterPackage(provider_, &gBoardImagePackageGuid), EFI_SUCCESS);
  const void *data = nullptr;
  UINT64 size = 0;
  // The index must agree with the id: 2400 lies 15 past 2385, the lowest icon id loaded in the
  // test above, so 15 is accepted and 14 is refused.
  EXPECT_EQ(provider_->GetSetImage(provider_, &gBoardImagePackageGuid, 2400, kImageSetKind, 15, &data, &size),
            EFI_SUCCESS);
  EXPECT_GT(size, 8u);
  EXPECT_EQ(provider_->GetSetImage(provider_, &gBoardImagePackageGuid, 2400, kImageSetKind, 14, &data, &size),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(provider_->GetSetImage(provider_, &gBoardImagePackageGuid, 2560, kImageSetKind, 0, &data, &size),
            EFI_INVALID_PARAMETER);
  // A package the provider doesn't know is reported as EFI_NOT_FOUND, apart from the
  // EFI_INVALID_PARAMETER of a wrong set member.
  const EFI_GUID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(provider_->GetImage(provider_, &other, 2560, &data, &size), EFI_NOT_FOUND);
  EXPECT_EQ(provider_->RegisterPackage(provider_, &other), EFI_NOT_FOUND);
}

}  // namespace
