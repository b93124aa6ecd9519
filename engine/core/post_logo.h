// The quiet-boot logo: pictures from the firmware volumes drawn aligned and
// clipped on the graphics screen, the bounding box of what was drawn, and
// the setup prompt below it.
#pragma once

#include "platform/uefi/protocols/graphics.h"

// Alignment codes: where a picture's corner goes relative to the screen.
enum class ImageAlignment : UINT32 {
  TopLeft = 0,
  TopCentre = 1,
  TopRight = 2,
  MiddleRight = 3,
  BottomRight = 4,
  BottomCentre = 5,
  BottomLeft = 6,
  MiddleLeft = 7,
  GoldenCentre = 8,
  Offset = 9,  // any other code: X, Y as given
};

// The rectangle of everything blitted since the box was started.
struct LogoBox {
  UINT64 Left = 0;
  UINT64 Top = 0;
  UINT64 Right = 0;
  UINT64 Bottom = 0;
};

inline constexpr EFI_GUID kMainLogoFile = {
    0x7BB28B99, 0x61BB, 0x11D5, {0x9A, 0x5D, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

extern UINT8 gLogoScaledMode;
// 0: not recording; 1: the next blit starts the box; higher: extends it.
extern UINT8 gLogoBoxCounter;
extern LogoBox gLogoBox;
extern UINT64 gLogoWidth;
extern UINT64 gLogoHeight;
extern UINT64 gLogoScreenWidth;
extern UINT64 gLogoScreenHeight;

// Draws a 32-bit bitmap of width x height (rows of rowPixels) aligned and
// clipped to the screen. A picture wholly off screen draws nothing.
void BlitAlignedImage(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL *bitmap, UINT32 alignment, UINTN width, UINTN height, INT64 x,
                      INT64 y, UINTN rowPixels);
// Decodes a BMP or JPEG picture and draws it; *width, *height receive its
// size as drawn.
EFI_STATUS DisplayImageAt(const void *image, UINTN imageSize, UINT32 alignment, INT64 x, INT64 y, bool fitScreen,
                          UINTN *width, UINTN *height);
// A 24-bit BMP of the screen rectangle in a zero-filled pool buffer of at
// least 4 MiB; NULL without a graphics output or memory.
UINT8 *CaptureLogoAsBmp(UINTN x, UINTN y, UINTN width, UINTN height, UINTN *size);
// Reads a picture file's raw section from the firmware volumes.
EFI_STATUS ReadPictureFile(const EFI_GUID &file, void **picture, UINTN *size);

// The default of the logo hook: mode, main logo, badging pictures, the
// boot-logo table and the prompt.
void DrawPostScreen();
