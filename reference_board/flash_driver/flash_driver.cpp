/*
 * Publishes a protocol through which a caller checks a firmware image and then writes its volumes
 * to a store file. Both calls first consume the control word that the caller sets through the
 * protocol's data, then run the same validation. Everything they report besides the result code
 * (description, progress counter, error text) lives in one global state that the caller reads
 * through pointers, so that state must stay in place while the protocol is installed.
 */
#include "reference_board/flash_driver/flash_driver.h"

#include <sha2.h>

#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/file_system.h"
#include "reference_board/flash_driver/board_image.h"
#include "resources/build_settings.h"

namespace board {
namespace {

// The firmware now in the board, until an image is checked.
constexpr CHAR8 kRunningDate[] = "02/09/2018";

// Data holds pointers into this same object, so a copy would still point at the original. The text
// buffers have one byte more than the header fields, which leaves room for a NUL after a
// completely filled field.
struct DriverState {
  FLASH_DRIVER_PROTOCOL Protocol{};
  FlashDriverData Data{};
  UINT32 ControlWord = 0;
  UINT32 Progress = 0;
  CHAR8 Model[kBoardImageModelChars + 1] = {};
  CHAR8 VersionPart1[kBoardImageVersionChars + 1] = {};
  CHAR8 VersionPart2[kBoardImageVersionChars + 1] = {};
  CHAR8 Date[kBoardImageDateChars + 1] = {};
  CHAR8 ErrorText[64] = {};
};

DriverState gDriver;

// Stops at a NUL, at the end of the source field or one short of capacity, and then terminates. An
// 8-character version without a NUL fills bytes 0-7 of its 9-byte buffer and gets its NUL in byte
// 8. Capacity must be at least 1.
void CopyText(CHAR8 *destination, UINTN capacity, const CHAR8 *source, UINTN sourceChars) {
  UINTN length = 0;
  while (length < sourceChars && length + 1 < capacity && source[length] != 0) ++length;
  CopyMem(destination, source, length);
  destination[length] = 0;
}

// The text stays until the next failure replaces it, so it means something only after a Flash that
// did not return Done.
void SetError(const CHAR8 *text) { AsciiStrCpyS(gDriver.ErrorText, sizeof(gDriver.ErrorText), text); }

bool Terminated(const CHAR8 *text, UINTN chars) {
  for (UINTN index = 0; index < chars; ++index) {
    if (text[index] == 0) return true;
  }
  return false;
}

// Takes the control word: each call must be announced.
bool InTurn() {
  const bool set = gDriver.ControlWord == kFlashControlWord;
  gDriver.ControlWord = 0;
  return set;
}

// Goes from the cheap header checks to the digest, so an image for another board is answered as
// such without hashing it. No buffer length comes in: the caller must have the whole
// CapsuleImageSize bytes in memory.
FlashResult Validate(const void *image) {
  if (image == nullptr) return FlashResult::Damaged;
  const auto *header = static_cast<const BoardImageHeader *>(image);
  // Requiring CapsuleImageSize to exceed HeaderSize, with ImageOffset equal to it, keeps the later
  // size subtractions from wrapping and leaves at least one byte of volumes.
  if (!CompareGuid(header->CapsuleGuid, gBoardFirmwareImageCapsuleGuid) || header->Signature != kBoardImageSignature ||
      header->Layout != kBoardImageLayout || header->HeaderSize != sizeof(BoardImageHeader) ||
      header->ImageOffset != header->HeaderSize || header->CapsuleImageSize <= header->HeaderSize) {
    return FlashResult::Damaged;
  }
  // AsciiStrCmp looks for a NUL, so one must be known to lie within the field before it runs.
  if (!Terminated(header->Model, kBoardImageModelChars) ||
      AsciiStrCmp(header->Model, build_settings::kBoardModelName) != 0) {
    return FlashResult::NotThisBoard;
  }
  UINT8 digest[kSha256Bytes] = {};
  SHA2_CTX context;
  SHA256Init(&context);
  SHA256Update(&context, static_cast<const uint8_t *>(image) + header->ImageOffset,
               header->CapsuleImageSize - header->ImageOffset);
  SHA256Final(digest, &context);
  if (CompareMem(digest, header->VolumesSha256, kSha256Bytes) != 0) return FlashResult::Damaged;
  return FlashResult::Done;
}

// Rounds up, to match the passes of the write loop: 4096 bytes are one block, 4097 are two.
UINT32 BlocksOf(const BoardImageHeader &header) {
  const UINTN size = header.CapsuleImageSize - header.ImageOffset;
  return static_cast<UINT32>((size + kFlashBlockBytes - 1) / kFlashBlockBytes);
}

void Describe(const BoardImageHeader &header) {
  CopyText(gDriver.Model, sizeof(gDriver.Model), header.Model, kBoardImageModelChars);
  CopyText(gDriver.VersionPart1, sizeof(gDriver.VersionPart1), header.VersionPart1, kBoardImageVersionChars);
  CopyText(gDriver.VersionPart2, sizeof(gDriver.VersionPart2), header.VersionPart2, kBoardImageVersionChars);
  CopyText(gDriver.Date, sizeof(gDriver.Date), header.Date, kBoardImageDateChars);
}

// Searches the whole path, because a partition's own node comes after the USB node of its disk. A
// handle without a device path counts as not on USB.
bool OnUsb(EFI_HANDLE handle) {
  void *interface = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handle, &gEfiDevicePathProtocolGuid, &interface)) || interface == nullptr) {
    return false;
  }
  for (auto *node = static_cast<const EFI_DEVICE_PATH_PROTOCOL *>(interface); !IsDevicePathEnd(node);
       node = NextDevicePathNode(node)) {
    // A length below the node header is malformed; a zero length would keep the walk on the same
    // node forever.
    if (DevicePathNodeLength(node) < sizeof(EFI_DEVICE_PATH_PROTOCOL)) break;
    if (node->Type == MESSAGING_DEVICE_PATH && node->SubType == MSG_USB_DP) return true;
  }
  return false;
}

// The store, emptied: FLASHSTORE.BIN on the first volume off USB.
EFI_FILE_PROTOCOL *OpenStore() {
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiSimpleFileSystemProtocolGuid, nullptr, &count, &handles))) {
    return nullptr;
  }
  EFI_FILE_PROTOCOL *store = nullptr;
  // A volume that cannot be opened or refuses the new file is passed over for the next one. The
  // caller closes the returned file.
  for (UINTN index = 0; index < count && store == nullptr; ++index) {
    if (OnUsb(handles[index])) continue;
    EFI_SIMPLE_FILE_SYSTEM_PROTOCOL *fileSystem = nullptr;
    EFI_FILE_PROTOCOL *root = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[index], &gEfiSimpleFileSystemProtocolGuid,
                                      reinterpret_cast<void **>(&fileSystem))) ||
        EFI_ERROR(fileSystem->OpenVolume(fileSystem, &root))) {
      continue;
    }
    EFI_FILE_PROTOCOL *old = nullptr;
    // Opening an existing file for creation keeps its contents, so a shorter image would leave the
    // old tail behind. Delete also closes the handle, whatever its result.
    if (!EFI_ERROR(root->Open(root, &old, kFlashStoreName, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE, 0))) {
      old->Delete(old);
    }
    if (EFI_ERROR(root->Open(root, &store, kFlashStoreName,
                             EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE, 0))) {
      store = nullptr;
    }
    root->Close(root);
  }
  gBS->FreePool(handles);
  return store;
}

}  // namespace

UINT32 EFIAPI CheckImage(const void *image, FLASH_PROGRESS_CALLBACK, UINT32 mode) {
  // InTurn comes first so that the control word is used up even when the mode is wrong. After any
  // failure the description and the counter keep their earlier values.
  if (!InTurn() || mode != kFlashCallMode) return static_cast<UINT32>(FlashResult::OutOfTurn);
  const FlashResult result = Validate(image);
  if (result == FlashResult::Done) {
    const auto &header = *static_cast<const BoardImageHeader *>(image);
    Describe(header);
    // The caller takes the counter's value before the write as the whole.
    gDriver.Progress = BlocksOf(header);
  }
  return static_cast<UINT32>(result);
}

UINT32 EFIAPI FlashImage(const void *image, FLASH_PROGRESS_CALLBACK progress, UINT32 mode) {
  if (!InTurn() || mode != kFlashCallMode) {
    SetError("The flash driver was called out of turn.");
    return static_cast<UINT32>(FlashResult::OutOfTurn);
  }
  // Validates again instead of relying on an earlier Check, since the caller may pass a different
  // image or skip Check.
  const FlashResult valid = Validate(image);
  if (valid != FlashResult::Done) {
    SetError(valid == FlashResult::NotThisBoard ? "The image is for another board." : "The image is damaged.");
    return static_cast<UINT32>(valid);
  }
  const auto *header = static_cast<const BoardImageHeader *>(image);
  const UINT8 *volumes = static_cast<const UINT8 *>(image) + header->ImageOffset;
  const UINTN size = header->CapsuleImageSize - header->ImageOffset;
  EFI_FILE_PROTOCOL *store = OpenStore();
  if (store == nullptr) {
    SetError("The flash store cannot be opened.");
    return static_cast<UINT32>(FlashResult::WriteFailed);
  }
  gDriver.Progress = BlocksOf(*header);
  FlashResult result = FlashResult::Done;
  // For 10000 bytes of volumes the passes write 4096, 4096 and 1808 bytes while the counter goes
  // from 3 to 0.
  for (UINTN offset = 0; offset < size; offset += kFlashBlockBytes) {
    UINTN block = size - offset < kFlashBlockBytes ? size - offset : kFlashBlockBytes;
    const UINTN wanted = block;
    // Write changes block to the number of bytes it wrote, so a short write is caught by comparing
    // with wanted.
    if (EFI_ERROR(store->Write(store, &block, volumes + offset)) || block != wanted) {
      SetError("Writing the flash store failed.");
      result = FlashResult::WriteFailed;
      break;
    }
    // Counted down before the callback, which therefore sees the blocks still to write. After a
    // failure the counter stays above 0 and the partly written file remains.
    --gDriver.Progress;
    if (progress != nullptr) progress();
  }
  store->Close(store);
  return static_cast<UINT32>(result);
}

}  // namespace board

EFI_STATUS EFIAPI FlashDriverEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *) {
  using board::gDriver;
  // The reset must precede the pointer assignments below, which it would otherwise clear.
  gDriver = board::DriverState{};
  AsciiStrCpyS(gDriver.Model, sizeof(gDriver.Model), build_settings::kBoardModelName);
  AsciiStrCpyS(gDriver.VersionPart1, sizeof(gDriver.VersionPart1), build_settings::kBiosVersionMajor);
  AsciiStrCpyS(gDriver.VersionPart2, sizeof(gDriver.VersionPart2), build_settings::kBiosVersionMinor);
  AsciiStrCpyS(gDriver.Date, sizeof(gDriver.Date), board::kRunningDate);
  gDriver.Data.VersionPart1 = gDriver.VersionPart1;
  gDriver.Data.VersionPart2 = gDriver.VersionPart2;
  gDriver.Data.Date = gDriver.Date;
  gDriver.Data.ControlWord = &gDriver.ControlWord;
  gDriver.Data.ProgressCounter = &gDriver.Progress;
  gDriver.Data.Model = gDriver.Model;
  gDriver.Data.ErrorText = gDriver.ErrorText;
  gDriver.Protocol.Data = &gDriver.Data;
  gDriver.Protocol.Flash = board::FlashImage;
  gDriver.Protocol.Check = board::CheckImage;
  EFI_HANDLE handle = nullptr;
  // Installed last, so that whoever finds the protocol sees its data and functions filled in.
  return gBS->InstallProtocolInterface(&handle, &gFlashDriverProtocolGuid, EFI_NATIVE_INTERFACE, &gDriver.Protocol);
}
