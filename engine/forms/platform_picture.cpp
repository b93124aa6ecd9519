#include "engine/forms/platform_picture.h"

#include "engine/core/pictures/bmp_decoder.h"
#include "engine/core/post_logo.h"
#include "platform/byte_reader.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_policy.h"

namespace {

constexpr UINT16 kBmpSignature = 0x4D42;  // "BM"
constexpr UINTN kBmpFileHeaderSize = 14;

// The picture as a span of the size its BMP file header gives; the service
// hands out no size of its own.
std::span<const UINT8> BmpFile(const void *picture) {
  ByteReader header(picture, kBmpFileHeaderSize);
  const UINT16 signature = header.U16();
  const UINT32 fileSize = header.U32();
  if (!header.Ok() || signature != kBmpSignature || fileSize < kBmpFileHeaderSize) return {};
  return {static_cast<const UINT8 *>(picture), fileSize};
}

void DrawBmp(const void *picture, UINTN x, UINTN y) {
  const std::span<const UINT8> file = BmpFile(picture);
  if (file.empty()) return;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL *pixels = nullptr;
  UINTN size = 0;
  UINTN width = 0;
  UINTN height = 0;
  if (EFI_ERROR(ConvertBmpToBltBuffer(file.data(), file.size(), &pixels, &size, &height, &width))) return;
  const PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> owned(pixels);
  BlitAlignedImage(owned.get(), static_cast<UINT32>(ImageAlignment::Offset), width, height, static_cast<INT64>(x),
                   static_cast<INT64>(y), width);
}

}  // namespace

void ShowPlatformPicture() {
  PLATFORM_PICTURE_PROTOCOL *service = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gPlatformPictureProtocolGuid, nullptr, reinterpret_cast<void **>(&service))) ||
      service == nullptr)
    return;
  UINTN x = 0;
  UINTN y = 0;
  const void *picture = nullptr;
  if (!EFI_ERROR(service->GetPicture(service, &x, &y, &picture)) && picture != nullptr) DrawBmp(picture, x, y);
  service->Release(service);
}
