// Views take their pictures from the image cache once the setup has made
// it their source: by path, by provider id, and from memory under a key.
#include <gtest/gtest.h>

#include <memory>

#include "SkBitmap.h"
#include "platform/services.h"
#include "tests/firmware/file_volume.h"
#include "tests/firmware/firmware_test.h"
#include "tests/ui/pictures/picture_files.h"
#include "ui/runtime/pictures/view_pictures.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr EFI_GUID kKey = {0x5A5A5A5A, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}};

class ViewPictures : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(nullptr, ST());
    stick_ = std::make_unique<sim::FileVolume>(Machine(), sim::UsbVolumePath());
    // The 7 x 5 pixels of this file are the width and height the test expects from the view.
    const std::vector<unsigned char> bmp = picture_files::Engine("rgb_7x5.bmp");
    stick_->Files()[u"logo.bmp"] = std::vector<UINT8>(bmp.begin(), bmp.end());
    // The cache becomes the views' source before the view exists and before a picture is asked
    // for.
    UseImageCacheForViews();
    view_ = new CView(nullptr);
  }
  void TearDown() override {
    view_->Release();
    FirmwareTest::TearDown();
  }
  std::unique_ptr<sim::FileVolume> stick_;
  CView *view_ = nullptr;
};

TEST_F(ViewPictures, ViewsGetCachedPicturesAndNoneForFailures) {
  view_->SetImageByPath(reinterpret_cast<const CHAR16 *>(u"file://logo.bmp"));
  ASSERT_NE(view_->GetImage(), nullptr);
  EXPECT_EQ(view_->GetImageWidth(), 7);
  EXPECT_EQ(view_->GetImageHeight(), 5);

  // The view still holds the logo here, so the checks also show that a failed load drops the
  // earlier picture: the width falls from 7 to 0.
  view_->SetImageByPath(reinterpret_cast<const CHAR16 *>(u"file://missing.png"));
  EXPECT_EQ(view_->GetImage(), nullptr) << "no fallback on the stick";
  EXPECT_EQ(view_->GetImageWidth(), 0);

  // The memory call gets a byte count but no dimensions, so the view is sized first: 2 x 1 pixels
  // of 4 bytes make the 8 bytes passed.
  view_->SetWidth(2);
  view_->SetHeight(1);
  const UINT32 pixels[2] = {0xFF00FF00, 0xFFFF0000};
  view_->SetImageFromMemory(pixels, sizeof pixels, &kKey);
  ASSERT_NE(view_->GetImage(), nullptr);
  // The second pixel, 0xFFFF0000, is opaque red; the first is green, so a mixed-up position would
  // show.
  EXPECT_EQ(view_->GetImage()->getColor(1, 0), SkColorSetARGB(255, 255, 0, 0));
}

}  // namespace
