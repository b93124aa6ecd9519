#include "board/screen_capture/bitmap_file.h"

#include "board/file_system/file_access.h"
#include "platform/memory.h"

namespace {

constexpr UINT16 kOnePlane = 1;
constexpr UINT16 kBitsPerPixel = 32;
// A file size must fit the header's 32-bit field.
constexpr UINT64 kLargestFile = 0xFFFFFFFFull;

}  // namespace

PoolPtr<UINT8> BuildBitmapImage(const UINT32 *pixels, UINT32 width, UINT32 height, UINTN *size) {
  if (size != nullptr) *size = 0;
  if (pixels == nullptr || width == 0 || height == 0) return {};
  const UINT64 rowBytes = static_cast<UINT64>(width) * kBitmapBytesPerPixel;
  const UINT64 imageBytes = rowBytes * height;
  const UINT64 fileBytes = sizeof(BitmapFileHeader) + imageBytes;
  if (fileBytes > kLargestFile) return {};
  PoolPtr<UINT8> image = PoolPtr<UINT8>::Allocate(static_cast<UINTN>(fileBytes));
  if (!image) return {};

  BitmapFileHeader header;
  header.FileSize = static_cast<UINT32>(fileBytes);
  header.PixelOffset = sizeof(BitmapFileHeader);
  header.InfoSize = kBitmapInfoHeaderSize;
  header.Width = static_cast<INT32>(width);
  header.Height = static_cast<INT32>(height);
  header.Planes = kOnePlane;
  header.BitsPerPixel = kBitsPerPixel;
  header.ImageSize = static_cast<UINT32>(imageBytes);
  CopyMem(image.get(), &header, sizeof(header));

  UINT8 *out = image.get() + sizeof(BitmapFileHeader);
  for (UINT32 row = height; row > 0; --row) {
    CopyMem(out, pixels + static_cast<UINT64>(row - 1) * width, static_cast<UINTN>(rowBytes));
    out += rowBytes;
  }
  if (size != nullptr) *size = static_cast<UINTN>(fileBytes);
  return image;
}

EFI_STATUS WriteBitmapFile(EFI_FILE_PROTOCOL *file, const UINT32 *pixels, UINTN pixelCount, UINT32 width) {
  if (file == nullptr || width == 0) return EFI_UNSUPPORTED;
  UINTN size = 0;
  PoolPtr<UINT8> image = BuildBitmapImage(pixels, width, static_cast<UINT32>(pixelCount / width), &size);
  if (!image) return EFI_OUT_OF_RESOURCES;
  UINTN written = 0;
  if (WriteFileBuffer(file, image.get(), &written, size) != size) return EFI_UNSUPPORTED;
  return EFI_SUCCESS;
}
