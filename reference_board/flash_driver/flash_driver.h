// The reference board's flash driver: checks that an image is a whole
// firmware image of this board, and "writes" it to the board's flash store
// (the file FLASHSTORE.BIN on the first volume that is not on USB), from
// which tests read it back. The same driver travels inside every image
// tools/capsule makes.
#pragma once

#include "platform/uefi/protocols/flash_driver.h"
#include "platform/uefi/system_table.h"

// What Check and Flash answer.
enum class FlashResult : UINT32 {
  Done = 0,
  NotThisBoard = 1,
  Damaged = 2,
  OutOfTurn = 3,  // the control word was not set
  WriteFailed = 4,
};

inline constexpr CHAR16 kFlashStoreName[] = u"\\FLASHSTORE.BIN";
// The store is written in blocks of this size. A good Check sets the
// progress counter to the image's blocks, and Flash counts it down to 0.
inline constexpr UINTN kFlashBlockBytes = 4096;

EFI_STATUS EFIAPI FlashDriverEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);

namespace board {
UINT32 EFIAPI CheckImage(const void *image, FLASH_PROGRESS_CALLBACK callback, UINT32 mode);
UINT32 EFIAPI FlashImage(const void *image, FLASH_PROGRESS_CALLBACK progress, UINT32 mode);
}  // namespace board
