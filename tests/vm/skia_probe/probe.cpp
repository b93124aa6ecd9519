// A UEFI application that shows the drawing libraries working in firmware:
// it draws text in two faces, three filled rectangles and a decoded PNG onto
// Graphics Output, and checks that a damaged PNG is refused. The virtual
// machine test reads the screen and the messages sent to the debug port.
//
// What it draws, and what the machine test checks, is in LAYOUT.md beside
// this file. Below the checked areas it also draws a line in four scripts
// from the setup face and the decoded PNG, for a person to look at.
#include "SkBitmap.h"
#include "SkCanvas.h"
#include "SkCodec.h"
#include "SkData.h"
#include "SkPaint.h"
#include "SkRect.h"
#include "SkStream.h"
#include "SkTypeface.h"

#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/uefi/protocols/console.h"
#include "platform/uefi/protocols/graphics.h"

#include "probe_data.h"

namespace {

constexpr UINT16 kDebugPort = 0x402;
constexpr int kFaceIndex = 0;
constexpr SkScalar kPngScale = 4;
constexpr UINT32 kPreferredWidth = 1024;
constexpr UINT32 kPreferredHeight = 768;
constexpr UINTN kStallMicroseconds = 1000000;
// Lines the probe writes to the console after drawing, at the bottom of
// the text window, clear of the picture and without scrolling it.
constexpr UINTN kConsoleLinesAfterDrawing = 4;

struct ProbeRect {
  int X;
  int Y;
  int Width;
  int Height;
  SkColor Color;
};

constexpr ProbeRect kRectangles[] = {
    {40, 200, 160, 100, SK_ColorRED},
    {240, 200, 160, 100, SK_ColorGREEN},
    {440, 200, 160, 100, SK_ColorBLUE},
};

// Writes an ASCII line to the console and to the debug port.
void Report(const char *line) {
  for (const char *c = line; *c != '\0'; ++c) IoWrite8(kDebugPort, static_cast<UINT8>(*c));
  IoWrite8(kDebugPort, '\n');
  CHAR16 wide[96] = {};
  UINTN length = 0;
  for (; line[length] != '\0' && length + 3 < sizeof(wide) / sizeof(wide[0]); ++length) wide[length] = line[length];
  wide[length++] = '\r';
  wide[length++] = '\n';
  gST->ConOut->OutputString(gST->ConOut, wide);
}

sk_sp<SkTypeface> FaceFrom(const ProbeBlob &blob) {
  // The stream does not copy: the bytes are part of this image.
  return sk_sp<SkTypeface>(SkTypeface::CreateFromStream(new SkMemoryStream(blob.Data, blob.Size, false), kFaceIndex));
}

void DrawText(SkCanvas &canvas, const sk_sp<SkTypeface> &face, const char *utf8, SkScalar size, SkScalar x,
              SkScalar y) {
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setColor(SK_ColorBLACK);
  paint.setTextSize(size);
  paint.setTypeface(face);
  paint.setTextEncoding(SkPaint::kUTF8_TextEncoding);
  canvas.drawText(utf8, __builtin_strlen(utf8), x, y, paint);
}

// Decodes a PNG held in memory; false when the codec refuses it.
bool DecodePng(const ProbeBlob &blob, SkBitmap &bitmap) {
  sk_sp<SkData> data(SkData::NewWithoutCopy(blob.Data, blob.Size));
  SkCodec *codec = SkCodec::NewFromData(data.get());
  if (codec == nullptr) return false;
  const SkImageInfo info = codec->getInfo().makeColorType(kN32_SkColorType).makeAlphaType(kPremul_SkAlphaType);
  bool decoded =
      bitmap.tryAllocPixels(info) && codec->getPixels(info, bitmap.getPixels(), bitmap.rowBytes()) == SkCodec::kSuccess;
  delete codec;
  return decoded;
}

EFI_GRAPHICS_OUTPUT_PROTOCOL *LocateGraphicsOutput() {
  void *interface = nullptr;
  if (gBS->LocateProtocol(&gEfiGraphicsOutputProtocolGuid, nullptr, &interface) != EFI_SUCCESS) return nullptr;
  return static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL *>(interface);
}

// Switches to 1024x768 when the display offers it; else keeps the mode.
void PreferMode(EFI_GRAPHICS_OUTPUT_PROTOCOL *gop) {
  for (UINT32 mode = 0; mode < gop->Mode->MaxMode; ++mode) {
    UINTN size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION *info = nullptr;
    if (gop->QueryMode(gop, mode, &size, &info) != EFI_SUCCESS) continue;
    const bool preferred =
        info->HorizontalResolution == kPreferredWidth && info->VerticalResolution == kPreferredHeight;
    gBS->FreePool(info);
    if (preferred) {
      if (mode != gop->Mode->Mode) gop->SetMode(gop, mode);
      return;
    }
  }
}

void MoveConsoleBelowDrawing() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *console = gST->ConOut;
  UINTN columns = 0;
  UINTN rows = 0;
  if (console->QueryMode(console, static_cast<UINTN>(console->Mode->Mode), &columns, &rows) != EFI_SUCCESS) return;
  if (rows > kConsoleLinesAfterDrawing) console->SetCursorPosition(console, 0, rows - kConsoleLinesAfterDrawing - 1);
}

void DrawScene(SkCanvas &canvas) {
  canvas.clear(SK_ColorWHITE);
  DrawText(canvas, FaceFrom(kProbeDroidSans), "Foyer probe: Skia + FreeType", 32, 40, 80);
  SkPaint fill;
  for (const ProbeRect &rect : kRectangles) {
    fill.setColor(rect.Color);
    canvas.drawRect(SkRect::MakeXYWH(rect.X, rect.Y, rect.Width, rect.Height), fill);
  }
  // Latin, Cyrillic, Chinese and Korean from the one setup face.
  DrawText(canvas, FaceFrom(kProbeWqy),
           "Latin \xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0 "
           "\xE4\xB8\xAD\xE6\x96\x87 \xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4",
           28, 40, 360);
  SkBitmap picture;
  if (DecodePng(kProbeGoodPng, picture)) {
    canvas.save();
    canvas.translate(40, 400);
    canvas.scale(kPngScale, kPngScale);
    canvas.drawBitmap(picture, 0, 0);
    canvas.restore();
    Report("probe: png decoded");
  } else {
    Report("probe: png not decoded");
  }
}

}  // namespace

EFI_STATUS EFIAPI SkiaProbeEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE *systemTable) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL *gop = LocateGraphicsOutput();
  if (gop == nullptr) {
    Report("probe: no graphics output");
    return EFI_UNSUPPORTED;
  }
  PreferMode(gop);
  const int width = static_cast<int>(gop->Mode->Info->HorizontalResolution);
  const int height = static_cast<int>(gop->Mode->Info->VerticalResolution);

  // N32 is blue, green, red, alpha in memory: the layout of a Blt pixel.
  SkBitmap screen;
  if (!screen.tryAllocPixels(SkImageInfo::MakeN32Premul(width, height))) {
    Report("probe: no memory for the screen");
    return EFI_OUT_OF_RESOURCES;
  }
  {
    SkCanvas canvas(screen);
    DrawScene(canvas);
  }
  gop->Blt(gop, static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(screen.getPixels()), EfiBltBufferToVideo, 0, 0, 0, 0,
           width, height, screen.rowBytes());
  MoveConsoleBelowDrawing();
  Report("probe: screen drawn");

  SkBitmap damaged;
  Report(DecodePng(kProbeDamagedPng, damaged) ? "probe: damaged png decoded" : "probe: damaged png refused");
  Report("probe: done");
  // Returning would hand the screen back to the firmware, which redraws it.
  for (;;) gBS->Stall(kStallMicroseconds);
}
