// The board's flash driver: the driver that every firmware image carries
// for its own board, which checks that an image suits the board and writes
// it. The updater starts the driver found in the image and calls it
// through this protocol; the image itself is passed without a size, so
// the driver reads the sizes from the image's capsule header.
#pragma once

#include <stddef.h>

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gFlashDriverProtocolGuid = {
    0x87D4C966, 0x0B3D, 0x486B, {0x8D, 0x53, 0xE5, 0xD1, 0xC9, 0xD8, 0x2E, 0x40}};
// The firmware file that carries the driver in an image; its PE32 section
// is the driver.
inline constexpr EFI_GUID gFlashDriverFileGuid = {
    0x97AF1D95, 0x203C, 0x42DE, {0x8D, 0x6B, 0xD1, 0x3E, 0xB7, 0xE5, 0xA5, 0x5A}};
// The capsule GUID of the board's firmware images.
inline constexpr EFI_GUID gBoardFirmwareImageCapsuleGuid = {
    0x4A3CA68B, 0x7723, 0x48FB, {0x80, 0x3D, 0x57, 0x8C, 0xC1, 0xFE, 0xC4, 0x4D}};

// Written to the control word before every Check and Flash.
inline constexpr UINT32 kFlashControlWord = 0x40101;
// The third argument of Check and Flash.
inline constexpr UINT32 kFlashCallMode = 16;

// What the driver tells about the image it last checked (its own board
// before that). Every pointer is the driver's own memory.
#pragma pack(push, 1)
struct FlashDriverData {
  UINT8 Reserved0[0x19];
  CHAR8 *VersionPart1;
  CHAR8 *VersionPart2;
  UINT8 Reserved1[0x08];
  CHAR8 *Date;
  UINT8 Reserved2[0x04];
  UINT32 *ControlWord;
  // Counts down while Flash works; its value when Flash began is the whole.
  UINT32 *ProgressCounter;
  CHAR8 *Model;
  // Why the last Flash failed.
  CHAR8 *ErrorText;
};
#pragma pack(pop)
static_assert(sizeof(FlashDriverData) == 0x5D);
static_assert(offsetof(FlashDriverData, VersionPart1) == 0x19);
static_assert(offsetof(FlashDriverData, Date) == 0x31);
static_assert(offsetof(FlashDriverData, ControlWord) == 0x3D);
static_assert(offsetof(FlashDriverData, Model) == 0x4D);
static_assert(offsetof(FlashDriverData, ErrorText) == 0x55);

using FLASH_PROGRESS_CALLBACK = void(EFIAPI *)();

// Both return 0 for success. Image is the start of the image as read or
// downloaded, its capsule header included.
struct FLASH_DRIVER_PROTOCOL {
  UINT64 Reserved;
  FlashDriverData *Data;
  UINT32(EFIAPI *Flash)(const void *Image, FLASH_PROGRESS_CALLBACK Progress, UINT32 Mode);
  UINT32(EFIAPI *Check)(const void *Image, FLASH_PROGRESS_CALLBACK Callback, UINT32 Mode);
};
static_assert(sizeof(FLASH_DRIVER_PROTOCOL) == 0x20);
