#include "engine/core/post_logo.h"

#include <algorithm>

#include "engine/core/console_notify.h"
#include "engine/core/engine_setup_variable.h"
#include "engine/core/gop_modes.h"
#include "engine/core/pictures/bmp_decoder.h"
#include "engine/core/pictures/jpeg_decoder.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/boot_logo_table.h"
#include "engine/forms/fv_section.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/image_scale.h"
#include "engine/forms/quiet_boot_mode.h"
#include "platform/byte_reader.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/image.h"
#include "resources/engine_strings.h"

UINT8 gLogoScaledMode = 0;
UINT8 gLogoBoxCounter = 0;
LogoBox gLogoBox;
UINT64 gLogoWidth = 0;
UINT64 gLogoHeight = 0;
UINT64 gLogoScreenWidth = 0;
UINT64 gLogoScreenHeight = 0;

namespace {

constexpr UINT16 kBmpSignature = 0x4D42;   // "BM"
constexpr UINT16 kJpegSignature = 0xD8FF;  // FF D8
constexpr UINT64 kScaledPercent = 40;
constexpr UINT64 kGoldenPerMille = 382;
constexpr UINTN kHighResolutionWidth = 3840;
constexpr UINTN kHighResolutionHeight = 2160;
constexpr UINT32 kPromptGrey = 0x00989898;
constexpr UINT32 kPromptBlack = 0;
constexpr UINTN kPromptOffsetY = 60;
constexpr UINTN kBmpHeaderSize = 54;
constexpr UINTN kBmpInfoHeaderSize = 40;
constexpr UINT16 kBmpBitsPerPixel = 24;
constexpr UINTN kMinimumCaptureBuffer = 0x400000;

struct Corner {
  INT64 X = 0;
  INT64 Y = 0;
};

Corner AlignedCorner(UINT32 alignment, INT64 w, INT64 h, INT64 screenW, INT64 screenH, INT64 x, INT64 y) {
  switch (static_cast<ImageAlignment>(alignment)) {
    case ImageAlignment::TopLeft:
      return {x, y};
    case ImageAlignment::TopCentre:
      return {(screenW - w) / 2, y};
    case ImageAlignment::TopRight:
      return {screenW - w - x, y};
    case ImageAlignment::MiddleRight:
      return {screenW - w - x, (screenH - h) / 2};
    case ImageAlignment::BottomRight:
      return {screenW - w - x, screenH - h - y};
    case ImageAlignment::BottomCentre:
      return {(screenW - w) / 2, screenH - h - y};
    case ImageAlignment::BottomLeft:
      return {x, screenH - h - y};
    case ImageAlignment::MiddleLeft:
      return {x, (screenH - h) / 2};
    case ImageAlignment::GoldenCentre: {
      const bool small = w <= screenW * static_cast<INT64>(kScaledPercent) / 100 &&
                         h <= screenH * static_cast<INT64>(kScaledPercent) / 100;
      return {(screenW - w) / 2,
              small ? screenH * static_cast<INT64>(kGoldenPerMille) / 1000 - h / 2 : (screenH - h) / 2};
    }
    default:
      return {x, y};
  }
}

void RecordInBox(UINT64 left, UINT64 top, UINT64 width, UINT64 height) {
  if (gLogoBoxCounter == 0) return;
  const UINT64 right = left + width;
  const UINT64 bottom = top + height;
  if (gLogoBoxCounter == 1) {
    gLogoBox = {left, top, right, bottom};
  } else {
    gLogoBox.Left = std::min(gLogoBox.Left, left);
    gLogoBox.Top = std::min(gLogoBox.Top, top);
    gLogoBox.Right = std::max(gLogoBox.Right, right);
    gLogoBox.Bottom = std::max(gLogoBox.Bottom, bottom);
  }
  if (gLogoBoxCounter < 0xFF) ++gLogoBoxCounter;
}

void WriteU16(UINT8 *at, UINT16 value) { CopyMem(at, &value, sizeof(value)); }
void WriteU32(UINT8 *at, UINT32 value) { CopyMem(at, &value, sizeof(value)); }

bool DrawMainLogo() {
  void *picture = nullptr;
  UINTN size = 0;
  if (EFI_ERROR(ReadPictureFile(kMainLogoFile, &picture, &size))) return true;
  PoolPtr<UINT8> owned(static_cast<UINT8 *>(picture));
  const std::optional<EngineSetupVariable> variable = ReadEngineSetupVariable();
  UINT32 alignment = static_cast<UINT32>(ImageAlignment::GoldenCentre);
  if (variable && variable->QuietBoot == static_cast<UINT8>(QuietBootMode::ScaledLogo)) {
    gLogoScaledMode = 1;
    SelectGopModeForQuietBoot();
    alignment = static_cast<UINT32>(ImageAlignment::TopCentre);
  } else {
    gLogoScaledMode = 0;
  }
  gLogoBoxCounter = 1;
  UINTN width = 0;
  UINTN height = 0;
  const EFI_STATUS status = DisplayImageAt(owned.get(), size, alignment, 0, 0, true, &width, &height);
  if (EFI_ERROR(status)) return false;
  gLogoWidth = width;
  gLogoHeight = height;
  return true;
}

// Returns false when a picture failed; *drawn counts what was drawn.
bool DrawBadgingPictures(bool logoDrawn) {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiOemBadgingProtocolGuid, nullptr, &count, handles.out())))
    return true;
  bool ok = true;
  bool first = true;
  for (UINTN i = 0; i < count; ++i) {
    EFI_OEM_BADGING_PROTOCOL *badging = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiOemBadgingProtocolGuid, reinterpret_cast<void **>(&badging))))
      continue;
    UINT32 instance = 0;
    for (;;) {
      UINT32 format = 0;
      UINT8 *image = nullptr;
      UINTN size = 0;
      UINT32 attribute = 0;
      UINTN x = 0;
      UINTN y = 0;
      if (EFI_ERROR(badging->GetImage(badging, &instance, &format, &image, &size, &attribute, &x, &y))) break;
      PoolPtr<UINT8> owned(image);
      UINTN width = 0;
      UINTN height = 0;
      if (EFI_ERROR(DisplayImageAt(image, size, attribute, static_cast<INT64>(x), static_cast<INT64>(y),
                                   first && !logoDrawn, &width, &height)))
        ok = false;
      else {
        gLogoWidth = width;
        gLogoHeight = height;
      }
      first = false;
    }
  }
  return ok;
}

void InstallTableForBox() {
  const UINTN width = gLogoBox.Right - gLogoBox.Left;
  const UINTN height = gLogoBox.Bottom - gLogoBox.Top;
  UINTN size = 0;
  UINT8 *bmp = CaptureLogoAsBmp(gLogoBox.Left, gLogoBox.Top, width, height, &size);
  if (bmp == nullptr) return;
  InstallBootLogoTable(reinterpret_cast<UINTN>(bmp), static_cast<UINT32>(gLogoBox.Left),
                       static_cast<UINT32>(gLogoBox.Top), true);
  if (gBootLogoTable == nullptr || gBootLogoTable->ImageAddress != reinterpret_cast<UINTN>(bmp)) FreePool(bmp);
}

void DrawSetupPrompt() {
  PoolPtr<CHAR16> prompt(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::PostSetupPrompt), nullptr));
  if (!prompt) return;
  gPostManagerProtocol.DisplayBitmapString(
      prompt.get(), 0, kPromptOffsetY, static_cast<UINT32>(ImageAlignment::BottomCentre), kPromptGrey, kPromptBlack);
}

}  // namespace

EFI_STATUS ReadPictureFile(const EFI_GUID &file, void **picture, UINTN *size) {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiFirmwareVolume2ProtocolGuid, nullptr, &count, handles.out())))
    return EFI_NOT_FOUND;
  *picture = nullptr;
  *size = 0;
  return ReadFvFileSection(file, picture, size, count, std::move(handles));
}

void BlitAlignedImage(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL *bitmap, UINT32 alignment, UINTN width, UINTN height, INT64 x,
                      INT64 y, UINTN rowPixels) {
  UINTN screenW = 0;
  UINTN screenH = 0;
  GetScreenSize(&screenW, &screenH);
  if (bitmap == nullptr || screenW == 0 || screenH == 0) return;
  const Corner corner = AlignedCorner(alignment, static_cast<INT64>(width), static_cast<INT64>(height),
                                      static_cast<INT64>(screenW), static_cast<INT64>(screenH), x, y);
  const INT64 sourceX = corner.X < 0 ? -corner.X : 0;
  const INT64 sourceY = corner.Y < 0 ? -corner.Y : 0;
  const INT64 left = corner.X < 0 ? 0 : corner.X;
  const INT64 top = corner.Y < 0 ? 0 : corner.Y;
  const INT64 copyW = std::min(static_cast<INT64>(width) - sourceX, static_cast<INT64>(screenW) - left);
  const INT64 copyH = std::min(static_cast<INT64>(height) - sourceY, static_cast<INT64>(screenH) - top);
  if (copyW <= 0 || copyH <= 0) return;
  gGop->Blt(gGop, const_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(bitmap), EfiBltBufferToVideo, static_cast<UINTN>(sourceX),
            static_cast<UINTN>(sourceY), static_cast<UINTN>(left), static_cast<UINTN>(top), static_cast<UINTN>(copyW),
            static_cast<UINTN>(copyH), rowPixels * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
  RecordInBox(static_cast<UINT64>(left), static_cast<UINT64>(top), static_cast<UINT64>(copyW),
              static_cast<UINT64>(copyH));
}

EFI_STATUS DisplayImageAt(const void *image, UINTN imageSize, UINT32 alignment, INT64 x, INT64 y, bool fitScreen,
                          UINTN *width, UINTN *height) {
  RelocateGop();
  if (gGop == nullptr || image == nullptr) return EFI_UNSUPPORTED;
  ByteReader in(std::span<const UINT8>(static_cast<const UINT8 *>(image), imageSize));
  const UINT16 signature = in.U16();
  if (!in.Ok()) return EFI_UNSUPPORTED;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL *decoded = nullptr;
  UINTN bltSize = 0;
  UINTN w = 0;
  UINTN h = 0;
  EFI_STATUS status = EFI_UNSUPPORTED;
  if (signature == kBmpSignature)
    status = ConvertBmpToBltBuffer(image, imageSize, &decoded, &bltSize, &h, &w);
  else if (signature == kJpegSignature) {
    UINT32 scratch = 0;
    status = ConvertJpegToBltBuffer(image, imageSize, &decoded, &bltSize, &h, &scratch, &w);
  }
  if (EFI_ERROR(status)) return status;
  PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> bitmap(decoded);

  UINTN screenW = 0;
  UINTN screenH = 0;
  GetScreenSize(&screenW, &screenH);
  if (fitScreen && (w > screenW || h > screenH) && gLogoScaledMode == 0) {
    SetNearestGopMode(w, h);
    GetScreenSize(&screenW, &screenH);
  }
  if (gLogoBoxCounter != 0 && gLogoScaledMode != 0) {
    const UINT64 boxW = screenW * kScaledPercent / 100;
    const UINT64 boxH = screenH * kScaledPercent / 100;
    UINT64 scaledW = boxW;
    UINT64 scaledH = w != 0 ? h * boxW / w : 0;
    if (scaledH > boxH) {
      scaledH = boxH;
      scaledW = h != 0 ? w * boxH / h : 0;
    }
    if (scaledW == 0 || scaledH == 0) return EFI_UNSUPPORTED;
    PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> scaled(static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(
        AllocatePool(scaledW * scaledH * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL))));
    if (!scaled) return EFI_OUT_OF_RESOURCES;
    ScaleImageBilinear(bitmap.get(), w, h, scaled.get(), scaledW, scaledH);
    bitmap = std::move(scaled);
    w = scaledW;
    h = scaledH;
    if (alignment == static_cast<UINT32>(ImageAlignment::TopCentre))
      y = static_cast<INT64>(screenH * kGoldenPerMille / 1000) - static_cast<INT64>(h / 2);
  } else if (w > screenW || h > screenH) {
    *width = w;
    *height = h;
    return EFI_SUCCESS;
  }
  BlitAlignedImage(bitmap.get(), alignment, w, h, x, y, w);
  *width = w;
  *height = h;
  return EFI_SUCCESS;
}

UINT8 *CaptureLogoAsBmp(UINTN x, UINTN y, UINTN width, UINTN height, UINTN *size) {
  *size = 0;
  if (gGop == nullptr || width == 0 || height == 0) return nullptr;
  PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels(static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(
      AllocatePool(width * height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL))));
  if (!pixels) return nullptr;
  if (EFI_ERROR(gGop->Blt(gGop, pixels.get(), EfiBltVideoToBltBuffer, x, y, 0, 0, width, height, 0))) return nullptr;
  const UINTN rowBytes = (width * 3 + 3) & ~UINTN{3};
  const UINTN imageBytes = rowBytes * height;
  const UINTN fileBytes = imageBytes + kBmpHeaderSize;
  UINT8 *bmp = static_cast<UINT8 *>(AllocateZeroPool(std::max(fileBytes, kMinimumCaptureBuffer)));
  if (bmp == nullptr) return nullptr;
  WriteU16(bmp, kBmpSignature);
  WriteU32(bmp + 2, static_cast<UINT32>(fileBytes));
  WriteU32(bmp + 10, static_cast<UINT32>(kBmpHeaderSize));
  WriteU32(bmp + 14, static_cast<UINT32>(kBmpInfoHeaderSize));
  WriteU32(bmp + 18, static_cast<UINT32>(width));
  WriteU32(bmp + 22, static_cast<UINT32>(height));
  WriteU16(bmp + 26, 1);
  WriteU16(bmp + 28, kBmpBitsPerPixel);
  WriteU32(bmp + 34, static_cast<UINT32>(imageBytes));
  for (UINTN row = 0; row < height; ++row) {
    UINT8 *out = bmp + kBmpHeaderSize + (height - 1 - row) * rowBytes;
    for (UINTN column = 0; column < width; ++column) {
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL &p = pixels[row * width + column];
      out[column * 3] = p.Blue;
      out[column * 3 + 1] = p.Green;
      out[column * 3 + 2] = p.Red;
    }
  }
  *size = fileBytes;
  return bmp;
}

void DrawPostScreen() {
  SelectPreferredGopMode();
  bool ok = DrawMainLogo();
  const bool logoDrawn = gLogoWidth != 0;
  ok = DrawBadgingPictures(logoDrawn) && ok;
  gLogoBoxCounter = 0;
  UINTN screenW = 0;
  UINTN screenH = 0;
  GetScreenSize(&screenW, &screenH);
  if (ok) {
    if (gLogoScaledMode != 0 && gLogoBox.Right > gLogoBox.Left) InstallTableForBox();
    if (screenW < kHighResolutionWidth && screenH < kHighResolutionHeight) DrawSetupPrompt();
  }
  gLogoScreenWidth = screenW;
  gLogoScreenHeight = screenH;
}
