// The image cache over simulated volumes, a firmware volume and a scripted
// image provider: what is kept, what is tried again, and the fallback.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "SkBitmap.h"
#include "platform/services.h"
#include "platform/uefi/protocols/image_provider.h"
#include "tests/firmware/file_volume.h"
#include "tests/firmware/firmware_test.h"
#include "tests/ui/pictures/picture_files.h"
#include "ui/runtime/pictures/image_cache.h"

namespace {

using picture_files::Engine;
using picture_files::Made;

// The FV fixture's file that holds quadrants_16x8.png as its raw section.
constexpr EFI_GUID kPictureFile = {0x6B1F3C2A, 0x11D0, 0x4E8B, {0x9C, 0x31, 0x70, 0x55, 0x21, 0x0A, 0xB4, 0x01}};
// Differs from the other package ids, to show where the GUID matters: not for provider ids, but as
// the key for pixels from memory.
constexpr EFI_GUID kOtherPackage = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

// Member tells the two callbacks apart: GetImage records 17 and GetSetImage records 19. Kind and
// Index stay 0 for GetImage, which has no such arguments.
struct ProviderCall {
  int Member = 0;
  UINT16 Id = 0;
  UINT32 Kind = 0;
  UINT32 Index = 0;
};

// A stand-in provider that serves one PNG for every id and records calls.
struct ScriptedProvider {
  IMAGE_PROVIDER_PROTOCOL Protocol{};
  std::vector<unsigned char> Picture;
  std::vector<ProviderCall> Calls;
  EFI_STATUS Answer = EFI_SUCCESS;
};

// The callbacks are plain functions and ignore their protocol argument, so they reach the script
// through this pointer. It is set by InstallProvider and must be set before a callback runs.
ScriptedProvider *gProvider = nullptr;

// Hands out a pointer into Picture, which stays owned by the script. Data and size are filled in
// even when Answer is an error, so the cache has to go by the status alone.
EFI_STATUS EFIAPI GetImage(IMAGE_PROVIDER_PROTOCOL *, const EFI_GUID *, UINT16 id, const void **data, UINT64 *size) {
  gProvider->Calls.push_back({17, id, 0, 0});
  *data = gProvider->Picture.data();
  *size = gProvider->Picture.size();
  return gProvider->Answer;
}

EFI_STATUS EFIAPI GetSetImage(IMAGE_PROVIDER_PROTOCOL *, const EFI_GUID *, UINT16 id, UINT32 kind, UINT32 index,
                              const void **data, UINT64 *size) {
  gProvider->Calls.push_back({19, id, kind, index});
  *data = gProvider->Picture.data();
  *size = gProvider->Picture.size();
  return gProvider->Answer;
}

class ImageCache : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(nullptr, ST());
    stick_ = std::make_unique<sim::FileVolume>(Machine(), sim::UsbVolumePath());
  }
  // Cleared so that the pointer does not outlive provider_, which belongs to the fixture of one
  // test.
  void TearDown() override {
    gProvider = nullptr;
    FirmwareTest::TearDown();
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the same goes for
  // AddFirmwareVolume.
  void InstallProvider() {
    provider_.Protocol.GetImage = GetImage;
    provider_.Protocol.GetSetImage = GetSetImage;
    provider_.Picture = Made("alpha_6x4.png");
    gProvider = &provider_;
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(
        BS()->InstallProtocolInterface(&handle, &gImageProviderProtocolGuid, EFI_NATIVE_INTERFACE, &provider_.Protocol),
        EFI_SUCCESS);
  }
  void AddFirmwareVolume() {
    std::ifstream in(PICTURE_VOLUME, std::ios::binary);
    const std::vector<UINT8> volume{std::istreambuf_iterator<char>(in), {}};
    ASSERT_NE(Machine().AddFirmwareVolume(volume), nullptr);
  }
  void PutOnStick(const char16_t *name, const std::vector<unsigned char> &bytes) {
    stick_->Files()[name] = std::vector<UINT8>(bytes.begin(), bytes.end());
  }

  std::unique_ptr<sim::FileVolume> stick_;
  ScriptedProvider provider_;
};

TEST_F(ImageCache, FailuresGiveTheFallbackOrNoPicture) {
  // The cache takes its fallback from this file, so it is on the stick before the cache is
  // fetched. Its width of 16 identifies it below.
  PutOnStick(u"invalid.png", Made("quadrants_16x8.png"));
  CImageCache *cache = GetImageCache();
  ASSERT_NE(cache->Fallback(), nullptr);
  EXPECT_EQ(cache->Fallback()->width(), 16);
  EXPECT_EQ(cache->LoadByPath("file://missing.png"), cache->Fallback());
  EXPECT_EQ(cache->LoadById(&gBoardImagePackageGuid, 1, 2560), cache->Fallback()) << "no provider";
  EXPECT_EQ(cache->LoadById(&kPictureFile, 1, 0), cache->Fallback()) << "no firmware volume";
  std::string longPath = "file://" + std::string(300, 'a');
  // The path is 307 characters long, and it must end in the fallback like a missing file.
  EXPECT_EQ(cache->LoadByPath(longPath.c_str()), cache->Fallback());
}

TEST_F(ImageCache, DamagedFallbackMeansNoPicture) {
  PutOnStick(u"invalid.png", Made("damaged.png"));
  PutOnStick(u"broken.jpg", Made("exif_only.jpg"));
  CImageCache *cache = GetImageCache();
  EXPECT_EQ(cache->Fallback(), nullptr);
  EXPECT_EQ(cache->LoadByPath("file://broken.jpg"), nullptr);
  // Both decodes failed, and neither may leave its file open.
  EXPECT_EQ(stick_->OpenFiles(), 0u);
}

TEST_F(ImageCache, PathsAreDecodedOnceAndFailuresTriedAgain) {
  CImageCache *cache = GetImageCache();
  // There is no invalid.png on the stick in this test, so a failure gives null. It must not be
  // remembered, or the file added next would never be found.
  EXPECT_EQ(cache->LoadByPath("file://late.bmp"), nullptr);
  PutOnStick(u"late.bmp", Engine("rgb_7x5.bmp"));
  SkBitmap *bitmap = cache->LoadByPath("file://late.bmp");
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->width(), 7);
  // With the file gone, only a kept bitmap can answer the next load.
  stick_->Files().erase(u"late.bmp");
  EXPECT_EQ(cache->LoadByPath("file://late.bmp"), bitmap) << "kept, not read again";
}

TEST_F(ImageCache, ProviderIdsUseTheirMemberAndIgnoreThePackage) {
  InstallProvider();
  CImageCache *cache = GetImageCache();
  provider_.Answer = EFI_NOT_FOUND;
  EXPECT_EQ(cache->LoadById(&gBoardImagePackageGuid, 1, 2560), nullptr);
  provider_.Answer = EFI_SUCCESS;
  SkBitmap *arrow = cache->LoadById(&gBoardImagePackageGuid, 1, 2560);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->width(), 6);
  // Another package and another middle number still hit the same entry. 0x10000 | 2560 has 2560 in
  // its low 16 bits, which is all that the provider's UINT16 id can carry.
  EXPECT_EQ(cache->LoadById(&kOtherPackage, 7, 0x10000 | 2560), arrow);
  SkBitmap *first = cache->LoadById(&gBoardImagePackageGuid, 1, 2400);
  SkBitmap *second = cache->LoadById(&gBoardImagePackageGuid, 1, 2444);
  EXPECT_NE(first, nullptr);
  // The provider serves the same PNG for both ids, so different bitmaps show that each id has its
  // own entry.
  EXPECT_NE(first, second);

  ASSERT_EQ(provider_.Calls.size(), 4u) << "the failure is asked again, the hit is not";
  // Five loads make four calls. The first two are the failure and its retry, and the hit on 2560
  // adds none. For the set images the index does not follow the id one for one: 2444 is 44 above
  // 2400, but 29 is only 14 above 15.
  const ProviderCall expected[] = {{17, 2560, 0, 0}, {17, 2560, 0, 0}, {19, 2400, 28, 15}, {19, 2444, 28, 29}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(provider_.Calls[i].Member, expected[i].Member) << i;
    EXPECT_EQ(provider_.Calls[i].Id, expected[i].Id) << i;
    EXPECT_EQ(provider_.Calls[i].Kind, expected[i].Kind) << i;
    EXPECT_EQ(provider_.Calls[i].Index, expected[i].Index) << i;
  }
}

TEST_F(ImageCache, MemoryPixelsShareTheKeyTableWithFirmwareVolumeFiles) {
  AddFirmwareVolume();
  CImageCache *cache = GetImageCache();
  SkBitmap *fromVolume = cache->LoadById(&kPictureFile, 1, 0);
  ASSERT_NE(fromVolume, nullptr);
  EXPECT_EQ(fromVolume->width(), 16);

  // Pixels are 0xAARRGGBB with straight alpha: 0xFFFF0000 is opaque red, and 0x800000FF is full
  // blue at alpha 0x80.
  const UINT32 pixels[2 * 2] = {0xFFFF0000, 0x80000000 | 0x0000FF, 0x00000000, 0xFF00FF00};
  SkBitmap *fromMemory = cache->LoadFromMemory(pixels, sizeof pixels, 2, 2, &kPictureFile);
  ASSERT_NE(fromMemory, nullptr);
  EXPECT_EQ(fromMemory->getColor(0, 0), SkColorSetARGB(255, 255, 0, 0));
  // Skia keeps colours multiplied by alpha, and reading them back divides again, so blue may be
  // off by a little.
  EXPECT_NEAR(SkColorGetB(fromMemory->getColor(1, 0)), 255, 2);
  EXPECT_EQ(SkColorGetA(fromMemory->getColor(1, 0)), 0x80u);
  // Loading from memory takes over the key, so the firmware volume's picture is no longer found
  // under its id. Callers may still hold the old bitmap, which is why it has to stay valid.
  EXPECT_EQ(cache->LoadById(&kPictureFile, 1, 0), fromMemory);
  EXPECT_EQ(fromVolume->width(), 16) << "the replaced bitmap stays valid";

  // The same pixels under the same key still make a new bitmap; contents are not compared.
  SkBitmap *again = cache->LoadFromMemory(pixels, sizeof pixels, 2, 2, &kPictureFile);
  EXPECT_NE(again, fromMemory);
  EXPECT_EQ(cache->LoadById(&kPictureFile, 1, 0), again);

  // 3 x 5 pixels need 60 bytes and only 8 are given. The result has the requested size but is
  // wholly transparent: not even the two pixels that were given are copied.
  SkBitmap *shortBuffer = cache->LoadFromMemory(pixels, 8, 3, 5, &kOtherPackage);
  ASSERT_NE(shortBuffer, nullptr);
  EXPECT_EQ(shortBuffer->width(), 3);
  EXPECT_EQ(shortBuffer->height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(shortBuffer->getColor(x, y), SK_ColorTRANSPARENT);
  // The key already has an entry from the load above, but null pixels give the fallback and not
  // that entry.
  EXPECT_EQ(cache->LoadFromMemory(nullptr, 16, 2, 2, &kOtherPackage), cache->Fallback());
}

}  // namespace
