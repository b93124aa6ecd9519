// The file port: the built-in face in memory, and "file://" paths searched
// across the volumes in the order the driver's own volume first.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"
#include "tests/firmware/file_volume.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/files/file_stream.h"

namespace {

constexpr EFI_GUID kDriverFile = {0x4E0C1A2B, 0x7D11, 0x4C5E, {0x9A, 0x01, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};

std::vector<UINT8> Bytes(const std::string &text) { return {text.begin(), text.end()}; }

std::string ReadAll(FileStream *stream) {
  std::string out(stream->Size, '\0');
  EXPECT_EQ(FileRead(stream, out.data(), out.size()), out.size());
  return out;
}

class FilePort : public FirmwareTest {
 protected:
  sim::FileVolume &AddVolume() {
    volumes_.push_back(
        std::make_unique<sim::FileVolume>(Machine(), sim::UsbVolumePath(static_cast<int>(volumes_.size()))));
    return *volumes_.back();
  }
  // The driver as loaded from a device handle (a volume, or none).
  void LoadDriverFrom(EFI_HANDLE device) {
    gImageHandle = nullptr;
    RecordImageServices(Machine().CreateImageHandle(device, kDriverFile), ST());
  }
  // What path opens to, or "<none>".
  std::string Open(const char *path) {
    FileStream *stream = FileOpenForRead(path);
    if (stream == nullptr) return "<none>";
    std::string text = ReadAll(stream);
    FileClose(stream);
    return text;
  }

  std::vector<std::unique_ptr<sim::FileVolume>> volumes_;
};

TEST_F(FilePort, BuiltInFaceIsServedFromTheImageByItsExactName) {
  LoadDriverFrom(nullptr);
  std::ifstream in(FOYER_TEST_FONTS "/DroidSans.ttf", std::ios::binary);
  const std::string expected{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Open("DroidSans.ttf"), expected);
  EXPECT_EQ(Open("droidsans.ttf"), "<none>");
  EXPECT_EQ(Open("DroidSans.ttf "), "<none>");
}

TEST_F(FilePort, MemoryStreamSeeksWithinItsSizeAndReadsNothingPastTheEnd) {
  LoadDriverFrom(nullptr);
  FileStream *stream = FileOpenForRead("DroidSans.ttf");
  ASSERT_NE(stream, nullptr);
  struct SeekCase {
    UINT32 From;
    INT64 Offset;
    SeekOrigin Whence;
    EFI_STATUS Status;
    UINT32 Position;
  };
  const UINT32 size = stream->Size;
  const SeekCase cases[] = {
      {4, 10, SeekOrigin::Current, EFI_SUCCESS, 14},
      {4, 10, SeekOrigin::Start, EFI_SUCCESS, 10},
      {4, 0, SeekOrigin::End, EFI_SUCCESS, size},
      {4, -5, SeekOrigin::Current, EFI_INVALID_PARAMETER, 4},
      {4, size, SeekOrigin::Current, EFI_INVALID_PARAMETER, 4},
      {4, 1, static_cast<SeekOrigin>(7), EFI_INVALID_PARAMETER, 4},
  };
  for (const SeekCase &c : cases) {
    stream->Position = c.From;
    EXPECT_EQ(FileSeek(stream, c.Offset, c.Whence), c.Status) << c.Offset;
    EXPECT_EQ(stream->Position, c.Position) << c.Offset;
  }
  UINT8 buffer[8] = {};
  stream->Position = size - 4;
  EXPECT_EQ(FileRead(stream, buffer, sizeof buffer), 0u);
  EXPECT_EQ(stream->Position, size - 4);
  EXPECT_EQ(FileRead(stream, buffer, 4), 4u);
  FileClose(stream);
}

TEST_F(FilePort, DriversOwnVolumeIsTriedFirstThenEveryOtherInOrder) {
  for (int i = 0; i < 4; ++i) AddVolume();
  volumes_[1]->Files()[u"a.ttf"] = Bytes("on one");
  volumes_[2]->Files()[u"a.ttf"] = Bytes("on two");
  volumes_[3]->Files()[u"a.ttf"] = Bytes("on three");
  LoadDriverFrom(volumes_[2]->Handle());
  EXPECT_EQ(Open("file://a.ttf"), "on two");
  EXPECT_EQ(Open("FILE://a.ttf"), "on two");
  volumes_[2]->Files().erase(u"a.ttf");
  EXPECT_EQ(Open("file://a.ttf"), "on one");
  EXPECT_EQ(Open("file://b.ttf"), "<none>");
  for (auto &volume : volumes_) EXPECT_EQ(volume->OpenFiles(), 0u);
}

TEST_F(FilePort, VolumeNumbersAreIndicesInDecimalWhateverTheLabels) {
  for (int i = 0; i < 12; ++i) AddVolume();
  LoadDriverFrom(nullptr);
  // A stick labelled "fs1" must not capture the name of the second volume.
  volumes_[0]->SetLabel(u"fs1");
  volumes_[0]->Files()[u"x.png"] = Bytes("labelled");
  volumes_[1]->Files()[u"x.png"] = Bytes("second");
  volumes_[11]->Files()[u"late.png"] = Bytes("twelfth");
  EXPECT_EQ(Open("file://fs1:\\x.png"), "second");
  EXPECT_EQ(Open("file://fs11:\\late.png"), "twelfth");
  EXPECT_EQ(Open("file://late.png"), "twelfth");
}

TEST_F(FilePort, ShortDeviceReadsReportWhatArrived) {
  sim::FileVolume &volume = AddVolume();
  volume.Files()[u"slow.bin"] = Bytes("0123456789");
  volume.LimitReads(3);
  LoadDriverFrom(volume.Handle());
  FileStream *stream = FileOpenForRead("file://slow.bin");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Size, 10u);
  char buffer[10] = {};
  EXPECT_EQ(FileRead(stream, buffer, 10), 3u);
  EXPECT_EQ(std::string(buffer, 3), "012");
  EXPECT_EQ(FileRead(stream, buffer, 10), 0u) << "passes the end after the short read";
  EXPECT_EQ(FileRead(stream, buffer, 7), 3u);
  EXPECT_EQ(std::string(buffer, 3), "345");
  FileClose(stream);
  EXPECT_EQ(volume.OpenFiles(), 0u);
}

}  // namespace
