// The picture file of a screen capture: an uncompressed 32-bit bitmap whose
// rows run from the bottom of the screen to its top, each pixel's four
// bytes (blue, green, red, reserved) as the screen holds them.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/protocols/file_system.h"
#include "platform/uefi/types.h"

#pragma pack(push, 1)
struct BitmapFileHeader {
  UINT8 Magic[2] = {'B', 'M'};
  UINT32 FileSize = 0;
  UINT32 Reserved = 0;
  UINT32 PixelOffset = 0;
  UINT32 InfoSize = 0;
  INT32 Width = 0;
  // Positive: the first row in the file is the bottom one.
  INT32 Height = 0;
  UINT16 Planes = 0;
  UINT16 BitsPerPixel = 0;
  UINT32 Compression = 0;
  UINT32 ImageSize = 0;
  INT32 XPixelsPerMetre = 0;
  INT32 YPixelsPerMetre = 0;
  UINT32 ColoursUsed = 0;
  UINT32 ColoursImportant = 0;
};
#pragma pack(pop)
static_assert(sizeof(BitmapFileHeader) == 54);

inline constexpr UINT32 kBitmapInfoHeaderSize = 40;
inline constexpr UINT32 kBitmapBytesPerPixel = 4;

// The whole file for width x height pixels, top row first in pixels. Empty
// when the sizes do not make a picture or it cannot be allocated; *size
// gets the file's length.
PoolPtr<UINT8> BuildBitmapImage(const UINT32 *pixels, UINT32 width, UINT32 height, UINTN *size);

// Writes the picture of pixelCount pixels, width to a row, to file from its
// start. EFI_OUT_OF_RESOURCES when the image cannot be allocated,
// EFI_UNSUPPORTED unless every byte was written.
EFI_STATUS WriteBitmapFile(EFI_FILE_PROTOCOL *file, const UINT32 *pixels, UINTN pixelCount, UINT32 width);
