#include "engine/forms/image_scale.h"

namespace {

constexpr UINTN kFractionBits = 8;
constexpr UINTN kOne = 1u << kFractionBits;

UINT8 Mix(UINT8 topLeft, UINT8 topRight, UINT8 bottomLeft, UINT8 bottomRight, UINTN fx, UINTN fy) {
  const UINTN top = topLeft * (kOne - fx) + topRight * fx;
  const UINTN bottom = bottomLeft * (kOne - fx) + bottomRight * fx;
  return static_cast<UINT8>((top * (kOne - fy) + bottom * fy) >> (2 * kFractionBits));
}

}  // namespace

void ScaleImageBilinear(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL *source, UINTN sourceWidth, UINTN sourceHeight,
                        EFI_GRAPHICS_OUTPUT_BLT_PIXEL *target, UINTN targetWidth, UINTN targetHeight) {
  if (source == nullptr || target == nullptr || sourceWidth == 0 || sourceHeight == 0 || targetWidth == 0 ||
      targetHeight == 0)
    return;
  const UINTN stepX = sourceWidth * kOne / targetWidth;
  const UINTN stepY = sourceHeight * kOne / targetHeight;
  for (UINTN y = 0; y < targetHeight; ++y) {
    const UINTN positionY = y * stepY;
    const UINTN row = positionY >> kFractionBits;
    const UINTN nextRow = row + 1 < sourceHeight ? row + 1 : row;
    const UINTN fy = positionY & (kOne - 1);
    for (UINTN x = 0; x < targetWidth; ++x) {
      const UINTN positionX = x * stepX;
      const UINTN column = positionX >> kFractionBits;
      const UINTN nextColumn = column + 1 < sourceWidth ? column + 1 : column;
      const UINTN fx = positionX & (kOne - 1);
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL &a = source[row * sourceWidth + column];
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL &b = source[row * sourceWidth + nextColumn];
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL &c = source[nextRow * sourceWidth + column];
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL &d = source[nextRow * sourceWidth + nextColumn];
      EFI_GRAPHICS_OUTPUT_BLT_PIXEL &out = target[y * targetWidth + x];
      out.Blue = Mix(a.Blue, b.Blue, c.Blue, d.Blue, fx, fy);
      out.Green = Mix(a.Green, b.Green, c.Green, d.Green, fx, fy);
      out.Red = Mix(a.Red, b.Red, c.Red, d.Red, fx, fy);
    }
  }
}
