// The board's picture shown by the first POST hot key: a BMP that the
// board's picture service hands out is drawn where the service says, and
// the service is always told that the engine is done with it.
#include "engine/forms/platform_picture.h"

#include "platform/uefi/protocols/board_policy.h"
#include "tests/engine_pictures/pictures.h"
#include "tests/engine_post/post_test.h"

namespace {

// Fake picture service whose answers a test sets through its fields. The callbacks get back from
// the protocol pointer to these fields by a cast, which works because Protocol is the first
// member.
struct PictureService {
  PLATFORM_PICTURE_PROTOCOL Protocol{};  // first: the service's This
  std::vector<UINT8> File;
  bool GivesPicture = true;
  EFI_STATUS Status = EFI_SUCCESS;
  UINTN X = 0;
  UINTN Y = 0;
  int Released = 0;

  static PictureService &Of(PLATFORM_PICTURE_PROTOCOL *self) { return *reinterpret_cast<PictureService *>(self); }
  static EFI_STATUS EFIAPI GetPicture(PLATFORM_PICTURE_PROTOCOL *self, UINTN *x, UINTN *y, const void **picture) {
    // Position and picture are written whatever Status says, so the refused case hands out a valid
    // BMP pointer together with an error, and the error alone must stop the drawing.
    PictureService &service = Of(self);
    *x = service.X;
    *y = service.Y;
    *picture = service.GivesPicture ? service.File.data() : nullptr;
    return service.Status;
  }
  static EFI_STATUS EFIAPI Release(PLATFORM_PICTURE_PROTOCOL *self) {
    // A count rather than a flag, so that a second release of the same picture fails a test just
    // as a missing one does.
    ++Of(self).Released;
    return EFI_SUCCESS;
  }
};

class PlatformPicture : public PostTest {
 protected:
  void SetUp() override {
    PostTest::SetUp();
    service_.Protocol.GetPicture = &PictureService::GetPicture;
    service_.Protocol.Release = &PictureService::Release;
    // The protocol stays part of service_, so tests change the fields after this and the callbacks
    // read them when the engine calls.
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle_, &gPlatformPictureProtocolGuid, EFI_NATIVE_INTERFACE,
                                             &service_.Protocol),
              EFI_SUCCESS);
  }
  // The screen's pixels in a rectangle, as red, green, blue triples.
  pictures::RgbPicture ScreenArea(UINTN x, UINTN y, UINTN width, UINTN height) {
    pictures::RgbPicture area{width, height, {}};
    for (UINTN row = 0; row < height; ++row)
      for (UINTN column = 0; column < width; ++column) {
        // A pixel is 0x00RRGGBB and the casts keep the low byte: 0x123456 becomes 0x12, 0x34,
        // 0x56.
        const UINT32 pixel = Pixel(x + column, y + row);
        area.Pixels.insert(area.Pixels.end(), {static_cast<UINT8>(pixel >> 16), static_cast<UINT8>(pixel >> 8),
                                               static_cast<UINT8>(pixel)});
      }
    return area;
  }
  bool ScreenIsBlank() {
    const pictures::RgbPicture area = ScreenArea(0, 0, 1024, 768);
    return std::all_of(area.Pixels.begin(), area.Pixels.end(), [](UINT8 v) { return v == 0; });
  }

  PictureService service_;
  EFI_HANDLE handle_ = nullptr;
};

TEST_F(PlatformPicture, BmpIsDrawnWhereTheServiceSaysAndHandedBack) {
  service_.File = pictures::ReadFixture("rgb_7x5.bmp");
  service_.X = 100;
  service_.Y = 50;
  ShowPlatformPicture();
  const pictures::RgbPicture expected = pictures::ReadExpected("rgb_7x5");
  EXPECT_EQ(pictures::Compare(ScreenArea(100, 50, expected.Width, expected.Height), expected).Max, 0);
  // The neighbours just left and right of the first row must stay black, which catches a picture
  // drawn too wide or shifted.
  EXPECT_EQ(Pixel(99, 50), 0u);
  EXPECT_EQ(Pixel(100 + expected.Width, 50), 0u);
  EXPECT_EQ(service_.Released, 1);
}

TEST_F(PlatformPicture, AnythingButABmpDrawsNothingAndIsHandedBackToo) {
  const std::vector<UINT8> bmp = pictures::ReadFixture("rgb_7x5.bmp");
  struct Case {
    const char *What;
    std::vector<UINT8> File;
    bool GivesPicture;
    EFI_STATUS Status;
  } cases[] = {
      {"another format", pictures::ReadFixture("grey_16x16.jpg"), true, EFI_SUCCESS},
      {"refused", bmp, true, EFI_NOT_FOUND},
      {"no picture", bmp, false, EFI_SUCCESS},
  };
  // The screen is not cleared between the cases, since none may draw. Released is reset, so the
  // expected count of one holds for each case by itself.
  for (const Case &c : cases) {
    service_.File = c.File;
    service_.GivesPicture = c.GivesPicture;
    service_.Status = c.Status;
    service_.Released = 0;
    ShowPlatformPicture();
    EXPECT_TRUE(ScreenIsBlank()) << c.What;
    EXPECT_EQ(service_.Released, 1) << c.What;
  }
}

}  // namespace
