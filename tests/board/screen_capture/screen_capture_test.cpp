// The screen capture: the bitmap file laid out as the format defines it,
// and F12 on the simulated machine, which saves the screen as it was to
// the chosen USB volume under the clock's name, says so, tells of a
// missing stick or a failed write, and leaves the volume list of a page
// underneath as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "board/file_system/file_system_list.h"
#include "board/screen_capture/bitmap_file.h"
#include "board/screen_capture/capture_file_name.h"
#include "board/screen_capture/screen_capture.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/services.h"
#include "resources/engine_strings.h"
#include "tests/board/screen_machine.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/firmware/file_volume.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/screen.h"
#include "ui/runtime/setup/board_list.h"
#include "ui/runtime/setup/node_pages.h"

namespace {

using Bytes = std::vector<UINT8>;

// Tests the capture from the pixel array to the file on the stick. The bitmap builder and the name
// formatter are checked alone against literal bytes and names; the ScreenCapture fixture then
// paints a known picture, sets the clock and starts captures on simulated volumes. Message boxes
// would wait for a user, so the fake keyboard's poll records each one in gBoxes and answers it.
// The tests read the result from three places: the files on the volumes, the recorded boxes and
// the page shown last.
constexpr EFI_GUID kDriverFile = {0x51C2A7E4, 0x0B39, 0x4F6D, {0x8E, 0x21, 0x7C, 0x55, 0x90, 0x13, 0xAB, 0x6E}};

// Pool memory comes from the simulated machine.
class BitmapImage : public FirmwareTest {
 protected:
  void SetUp() override { RecordImageServices(Machine().CreateImageHandle(nullptr, kDriverFile), ST()); }
};

TEST_F(BitmapImage, HeaderAndBottomUpRowsOfATinyPicture) {
  // Two rows of three pixels: the first row (the top) is 1, 2, 3.
  const UINT32 pixels[] = {0x00010203, 0x00040506, 0x00070809, 0x000A0B0C, 0x000D0E0F, 0x00101112};
  UINTN size = 0;
  PoolPtr<UINT8> image = BuildBitmapImage(pixels, 3, 2, &size);
  ASSERT_TRUE(image);
  // A 14-byte file header, a 40-byte information header and 2 rows of 3 pixels at 4 bytes each: 14
  // + 40 + 24 = 78. The pixels therefore start at byte 54.
  ASSERT_EQ(size, 78u);
  // A 3 x 2 32-bit bitmap with a 40-byte information header, byte by byte.
  const Bytes header = {'B', 'M', 78, 0, 0,  0, 0, 0, 0, 0, 54, 0, 0, 0,         //
                        40,  0,   0,  0, 3,  0, 0, 0, 2, 0, 0,  0, 1, 0, 32, 0,  //
                        0,   0,   0,  0, 24, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0,  //
                        0,   0,   0,  0, 0,  0, 0, 0};
  EXPECT_EQ(Bytes(image.get(), image.get() + 54), header);
  // Blue, green, red, reserved: the bottom row first.
  const Bytes body = {0x0C, 0x0B, 0x0A, 0, 0x0F, 0x0E, 0x0D, 0, 0x12, 0x11, 0x10, 0,
                      0x03, 0x02, 0x01, 0, 0x06, 0x05, 0x04, 0, 0x09, 0x08, 0x07, 0};
  // A pixel is stored low byte first, so 0x000A0B0C becomes 0C 0B 0A 00. Rows of 4-byte pixels
  // already end on a 4-byte boundary and need no padding.
  EXPECT_EQ(Bytes(image.get() + 54, image.get() + size), body);
}

TEST_F(BitmapImage, RefusesWhatIsNoPicture) {
  const UINT32 pixel = 0;
  // Starts at a value other than zero so that the check below proves that a refusal resets it.
  UINTN size = 5;
  EXPECT_FALSE(BuildBitmapImage(nullptr, 1, 1, &size));
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(BuildBitmapImage(&pixel, 0, 1, &size));
  EXPECT_FALSE(BuildBitmapImage(&pixel, 1, 0, &size));
}

TEST(CaptureFileName, TwoDigitFieldsAfterTheVolume) {
  struct Case {
    EFI_TIME Time;
    const char16_t *Name;
  } cases[] = {
      {{2018, 12, 31, 23, 59, 59, 0, 0, 0, 0, 0}, u"fs3:\\181231235959.BMP"},
      {{2026, 1, 2, 3, 4, 5, 0, 0, 0, 0, 0}, u"fs3:\\260102030405.BMP"},
  };
  // The year keeps its last two digits and each other field is padded to two, so 2 January 2026,
  // 03:04:05 becomes 260102030405.
  for (const Case &c : cases) {
    CHAR16 name[kCaptureFileNameChars] = {};
    FormatCaptureFileName(name, kCaptureFileNameChars, u"fs3:\\", c.Time);
    EXPECT_EQ(std::u16string(name), c.Name);
  }
  CHAR16 text[100] = {};
  // The message is the given text, one space and the same file name that the capture writes.
  FormatCaptureSavedText(text, 100, u"Image saved in", u"fs3:\\", cases[0].Time);
  EXPECT_EQ(std::u16string(text), u"Image saved in fs3:\\181231235959.BMP");
}

// While a message box is up, each poll of the keyboard notes it and
// answers it.
struct Boxes {
  std::vector<MessagePopupContent> Shown;
};
// Global because the keyboard's read function gets no pointer to the test; the fixture's SetUp
// empties it before each test.
Boxes gBoxes;

EFI_STATUS EFIAPI ReadKey(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *, EFI_KEY_DATA *) {
  // ModalQuit is set once a box has been answered. Without that condition, a further poll before
  // the box closes would record the same box twice.
  if (gModalDialogActive && gLastShownPageNode == gMessagePopupNode && !GetEventLoop()->ModalQuit) {
    gBoxes.Shown.push_back(MessagePopupShown());
    AnswerMessageBox(kMessageBoxFirstButton);
  }
  // No key is ever delivered: the box is answered by the call above, not by a keystroke.
  return EFI_NOT_READY;
}
// Only the read function is filled in; a call through any other member would go through a null
// pointer.
EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL gInput = {nullptr, ReadKey, nullptr, nullptr, nullptr, nullptr};

constexpr UINT32 kWidth = ScreenMachine::kWidth;
constexpr UINT32 kHeight = ScreenMachine::kHeight;

class ScreenCapture : public FirmwareTest {
 protected:
  void SetUp() override {
    gImageHandle = nullptr;
    RecordImageServices(Machine().CreateImageHandle(nullptr, kDriverFile), ST());
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    // A failed ASSERT inside Attach only returns from Attach. The wrapper makes SetUp stop as
    // well, before it uses a screen that is not there.
    ASSERT_NO_FATAL_FAILURE(screen_.Attach(Machine(), &gInput));
    gBoxes = Boxes{};
    EFI_TIME time = {2018, 12, 31, 23, 59, 59, 0, 0, 0, 0, 0};
    // The capture names its file by this clock, so the tests can expect 181231235959.BMP.
    ASSERT_EQ(RT()->SetTime(&time), EFI_SUCCESS);
    PaintScreen();
  }
  void TearDown() override {
    // The page, the capture state and the volume list are globals that outlive the fixture. The
    // earlier page is shown first, so that the capture's own page is no longer the one on show
    // when it is released.
    ShowPageNode(&screen_.Before, nullptr);
    ReleaseScreenCapture();
    FreeFileSystemList();
    ScreenMachine::Detach();
    FirmwareTest::TearDown();
  }

  // A picture whose every pixel differs from its neighbours and whose
  // rows differ: a flipped or shifted copy cannot pass for it.
  void PaintScreen() {
    frame_.resize(static_cast<size_t>(kWidth) * kHeight);
    for (UINT32 y = 0; y < kHeight; ++y)
      for (UINT32 x = 0; x < kWidth; ++x) frame_[y * kWidth + x] = (y << 12) ^ (x * 0x10101u) ^ 0x00A05000u;
    // The last argument, a row length of 0, tells Blt that the buffer is exactly as wide as the
    // rectangle, so the rows follow one another without a gap.
    ASSERT_EQ(screen_.Gop->Blt(screen_.Gop, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(frame_.data()),
                               EfiBltBufferToVideo, 0, 0, 0, 0, kWidth, kHeight, 0),
              EFI_SUCCESS);
  }

  // Uses the same builder as the capture, so it proves which pixels were saved but not the file
  // layout, which the BitmapImage tests cover. It reads frame_ at the time of the call.
  Bytes ExpectedFile() const {
    UINTN size = 0;
    PoolPtr<UINT8> image = BuildBitmapImage(frame_.data(), kWidth, kHeight, &size);
    return Bytes(image.get(), image.get() + size);
  }

  // Plays the page's part: the first call asks the callback to fill the list, the second passes
  // the chosen row, counted from 0. Only the second result is returned.
  static INT32 Choose(INT32 row) {
    INT32 fill = kBoardListFill;
    CaptureDriveListCallback(nullptr, &fill);
    return CaptureDriveListCallback(nullptr, &row);
  }

  static EFI_STRING_ID Id(EngineString id) { return static_cast<EFI_STRING_ID>(id); }

  static std::u16string EngineText(EFI_STRING_ID id) {
    PoolPtr<CHAR16> text(GetHiiStringCopy(gEngineHiiHandle, id, nullptr));
    // A text that is not found gives a readable mismatch; building a string from a null pointer
    // would be undefined.
    return text ? std::u16string(text.get()) : u"<none>";
  }

  ScreenMachine screen_;
  std::vector<UINT32> frame_;
};

TEST_F(ScreenCapture, SavesTheScreenAsItWasToTheChosenUsbVolume) {
  sim::FileVolume disk(Machine(), sim::SataVolumePath());
  sim::FileVolume first(Machine(), sim::UsbVolumePath());
  sim::FileVolume second(Machine(), sim::UsbVolumePath(1));

  StartScreenCapture(nullptr, nullptr, nullptr);
  ASSERT_NE(gScreenCapture.Page, nullptr);
  EXPECT_EQ(gLastShownPageNode, gScreenCapture.Page);
  EXPECT_TRUE(gBoxes.Shown.empty());
  // F12 again over the pop-up changes nothing.
  SetupNode *page = gScreenCapture.Page;
  StartScreenCapture(nullptr, nullptr, nullptr);
  EXPECT_EQ(gScreenCapture.Page, page);

  // What is drawn after the key is not in the picture.
  const Bytes expected = ExpectedFile();
  std::fill(frame_.begin(), frame_.end(), 0);
  PaintScreen();

  // Rows count USB volumes only, while names count all volumes: row 1 is the second stick, yet its
  // name is fs2 because the SATA disk is numbered too.
  ASSERT_EQ(Choose(1), 0);
  EXPECT_TRUE(first.Files().empty());
  EXPECT_TRUE(disk.Files().empty());
  ASSERT_EQ(second.Files().size(), 1u);
  EXPECT_EQ(second.Files().begin()->first, u"181231235959.BMP");
  const Bytes &file = second.Files().begin()->second;
  // 54 + 1024 * 768 * 4 = 3,145,782 bytes.
  EXPECT_EQ(file.size(), 54u + kWidth * kHeight * 4u);
  EXPECT_TRUE(file == expected);
  // The file must be closed again after the write.
  EXPECT_EQ(second.OpenFiles(), 0u);

  ASSERT_EQ(gBoxes.Shown.size(), 1u);
  EXPECT_EQ(EngineText(gBoxes.Shown[0].Title), EngineText(Id(EngineString::CaptureSavedTitle)));
  // This text is composed at run time with the file name, so it is compared as text and not by its
  // string ID.
  EXPECT_EQ(EngineText(gBoxes.Shown[0].Text), u"Image saved in fs2:\\181231235959.BMP");
  EXPECT_EQ(gLastShownPageNode, &screen_.Before);
}

TEST_F(ScreenCapture, WithoutAUsbVolumeSaysSoAndShowsNoPopup) {
  sim::FileVolume disk(Machine(), sim::SataVolumePath());
  StartScreenCapture(nullptr, nullptr, nullptr);
  // The box comes from the key press itself; no row has been chosen.
  ASSERT_EQ(gBoxes.Shown.size(), 1u);
  EXPECT_EQ(gBoxes.Shown[0].Title, Id(EngineString::CaptureFailedTitle));
  EXPECT_EQ(gBoxes.Shown[0].Text, Id(EngineString::CaptureNoUsb));
  EXPECT_EQ(gLastShownPageNode, &screen_.Before);
  EXPECT_TRUE(disk.Files().empty());
  // Ending early must clear the busy mark too.
  EXPECT_FALSE(gScreenCapture.Busy);
}

TEST_F(ScreenCapture, FailedCreateAndFailedWriteHaveTheirMessages) {
  struct Case {
    bool FailWrites;
    bool Removed;
    const char16_t *Text;
  } cases[] = {
      {true, false, u"USB flash drive is out of resources."},
      {false, true, u"USB flash drive with NTFS format is not supported."},
  };
  // In the first case the file is created but its writes fail; in the second the volume is gone,
  // so the file cannot even be created. Each cause has its own text under the same title.
  for (const Case &c : cases) {
    gBoxes = Boxes{};
    auto stick = std::make_unique<sim::FileVolume>(Machine(), sim::UsbVolumePath());
    stick->FailWrites(c.FailWrites);
    StartScreenCapture(nullptr, nullptr, nullptr);
    ASSERT_NE(gScreenCapture.Page, nullptr);
    // Removed only after the key: with no stick present at the key press, the capture would report
    // the missing USB volume instead.
    if (c.Removed) stick->Remove();
    Choose(0);
    ASSERT_EQ(gBoxes.Shown.size(), 1u);
    EXPECT_EQ(EngineText(gBoxes.Shown[0].Title), u"Screen Capture Failed");
    EXPECT_EQ(EngineText(gBoxes.Shown[0].Text), c.Text);
    EXPECT_EQ(gLastShownPageNode, &screen_.Before);
    // The capture's own volume list has to be released after a failure as well.
    EXPECT_EQ(gScreenCapture.Volumes.VolumeCount, 0u);
    // The next case's list must not find this stick's handle after its
    // volume is gone.
    stick->Remove();
  }
}

TEST_F(ScreenCapture, LeavesThePageListUnderneathAsItWas) {
  sim::FileVolume stick(Machine(), sim::UsbVolumePath());
  ASSERT_EQ(RefreshFileSystemList(), EFI_SUCCESS);
  CHAR16 **names = gFileSystemList.Names;
  const UINT64 count = gFileSystemList.VolumeCount;
  // Added after the page's list was made. If the capture refreshed that shared list, its count
  // would go from 1 to 2.
  sim::FileVolume later(Machine(), sim::UsbVolumePath(1));

  StartScreenCapture(nullptr, nullptr, nullptr);
  // Row 1 exists only in the capture's own list, which already holds the later stick.
  Choose(1);
  ASSERT_EQ(later.Files().size(), 1u);
  StartScreenCapture(nullptr, nullptr, nullptr);
  // The second capture is closed without a choice, so both ways out of the pop-up are covered.
  CloseCapturePage(nullptr, nullptr, 0, nullptr);

  // The same pointer shows that the array was not rebuilt; reading the first name below checks
  // that its content is still there.
  EXPECT_EQ(gFileSystemList.Names, names);
  EXPECT_EQ(gFileSystemList.VolumeCount, count);
  EXPECT_EQ(std::u16string(gFileSystemList.Names[0]), u"fs0:\\");
}

}  // namespace
