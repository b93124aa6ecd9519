// Raw sections read from the first of several volumes that holds the file,
// into the caller's buffer or a new one; the handle array is always freed.
#include "engine/forms/fv_section.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/uefi/protocols/image.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr EFI_GUID kPicture = {0x63819805, 0x67BB, 0x46EF, {0xAA, 0x8D, 0x15, 0x24, 0xA1, 0x9A, 0x01, 0xE4}};

// A volume that holds one file with one raw section, or refuses.
struct FakeVolume {
  EFI_FIRMWARE_VOLUME2_PROTOCOL Protocol{};
  std::string Content;
  EFI_STATUS Failure = EFI_SUCCESS;
  UINTN Reads = 0;
  EFI_SECTION_TYPE AskedType = 0;
};

FakeVolume *Self(const EFI_FIRMWARE_VOLUME2_PROTOCOL *protocol) {
  return reinterpret_cast<FakeVolume *>(const_cast<EFI_FIRMWARE_VOLUME2_PROTOCOL *>(protocol));
}

EFI_STATUS EFIAPI FakeReadSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL *protocol, const EFI_GUID *name,
                                  EFI_SECTION_TYPE type, UINTN instance, void **buffer, UINTN *size,
                                  UINT32 *authentication) {
  FakeVolume *volume = Self(protocol);
  ++volume->Reads;
  volume->AskedType = type;
  if (volume->Failure != EFI_SUCCESS) return volume->Failure;
  if (*name != kPicture || type != EFI_SECTION_RAW || instance != 0) return EFI_NOT_FOUND;
  *authentication = 0;
  if (*buffer == nullptr) {
    *buffer = AllocatePool(volume->Content.size());
  } else if (*size < volume->Content.size()) {
    std::memcpy(*buffer, volume->Content.data(), *size);
    *size = volume->Content.size();
    return EFI_WARN_BUFFER_TOO_SMALL;
  }
  std::memcpy(*buffer, volume->Content.data(), volume->Content.size());
  *size = volume->Content.size();
  return EFI_SUCCESS;
}

class FvSection : public UtilMachineTest {
 protected:
  EFI_HANDLE AddVolume(FakeVolume &volume) {
    volume.Protocol.ReadSection = FakeReadSection;
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(BS()->InstallProtocolInterface(&handle, &gEfiFirmwareVolume2ProtocolGuid, EFI_NATIVE_INTERFACE,
                                             &volume.Protocol),
              EFI_SUCCESS);
    return handle;
  }
  // The handle array the way callers get it: from LocateHandleBuffer.
  PoolPtr<EFI_HANDLE> Volumes(UINTN *count) {
    PoolPtr<EFI_HANDLE> handles;
    EXPECT_EQ(BS()->LocateHandleBuffer(ByProtocol, &gEfiFirmwareVolume2ProtocolGuid, nullptr, count, handles.out()),
              EFI_SUCCESS);
    return handles;
  }
};

TEST_F(FvSection, FirstVolumeWithTheFileWinsAndTheHandlesAreFreed) {
  FakeVolume without{{}, "", EFI_NOT_FOUND};
  FakeVolume holder{{}, "BM picture bytes"};
  FakeVolume later{{}, "another copy"};
  AddVolume(without);
  AddVolume(holder);
  AddVolume(later);
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles = Volumes(&count);
  const size_t blocksBefore = Machine().LivePoolBlocks();

  void *buffer = nullptr;
  UINTN size = 0;
  ASSERT_EQ(ReadFvFileSection(kPicture, &buffer, &size, count, std::move(handles)), EFI_SUCCESS);
  EXPECT_EQ(std::string(static_cast<char *>(buffer), size), "BM picture bytes");
  EXPECT_EQ(holder.AskedType, EFI_SECTION_RAW);
  EXPECT_EQ(later.Reads, 0u);
  // One block came (the section), one went (the handle array).
  EXPECT_EQ(Machine().LivePoolBlocks(), blocksBefore);
  FreePool(buffer);
}

TEST_F(FvSection, NoVolumeWithTheFileIsNotFoundAndStillFreesTheHandles) {
  FakeVolume a{{}, "", EFI_NOT_FOUND};
  FakeVolume b{{}, "", EFI_DEVICE_ERROR};
  AddVolume(a);
  AddVolume(b);
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles = Volumes(&count);
  const size_t blocksBefore = Machine().LivePoolBlocks();
  void *buffer = nullptr;
  UINTN size = 0;
  EXPECT_EQ(ReadFvFileSection(kPicture, &buffer, &size, count, std::move(handles)), EFI_NOT_FOUND);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(b.Reads, 1u);
  EXPECT_EQ(Machine().LivePoolBlocks(), blocksBefore - 1);
}

TEST_F(FvSection, CallersBufferIsFilledOrTooSmallEndsTheSearch) {
  FakeVolume first{{}, "0123456789"};
  FakeVolume second{{}, "01"};
  AddVolume(first);
  AddVolume(second);

  char room[16] = {};
  void *buffer = room;
  UINTN size = sizeof(room);
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles = Volumes(&count);
  ASSERT_EQ(ReadFvFileSection(kPicture, &buffer, &size, count, std::move(handles)), EFI_SUCCESS);
  EXPECT_EQ(buffer, static_cast<void *>(room));
  EXPECT_EQ(std::string(room, size), "0123456789");

  char small[4] = {};
  buffer = small;
  size = sizeof(small);
  handles = Volumes(&count);
  EXPECT_EQ(ReadFvFileSection(kPicture, &buffer, &size, count, std::move(handles)), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(second.Reads, 0u);
}

}  // namespace
