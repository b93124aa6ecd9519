#include "ui/runtime/views/box_blur.h"

#include "platform/pool.h"

namespace {

constexpr INT32 kWindow = 2 * kBoxBlurRadius + 1;
// A sum of one window of bytes is below 256 x 21.
constexpr INT32 kDivisionTableSize = 256 * kWindow;
// Working memory is width x height x 3 integers: refuse sizes that would
// overflow it.
constexpr INT32 kMaxSide = 16384;

INT32 Clamp(INT32 value, INT32 low, INT32 high) { return value < low ? low : (value > high ? high : value); }

INT32 Max(INT32 a, INT32 b) { return a > b ? a : b; }
INT32 Min(INT32 a, INT32 b) { return a < b ? a : b; }

}  // namespace

void BoxBlurSurface(UINT32 *pixels, INT32 width, INT32 height) {
  if (pixels == nullptr || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
  const UINTN count = static_cast<UINTN>(width) * static_cast<UINTN>(height);
  PoolPtr<INT32> red(static_cast<INT32 *>(AllocatePool(count * sizeof(INT32))));
  PoolPtr<INT32> green(static_cast<INT32 *>(AllocatePool(count * sizeof(INT32))));
  PoolPtr<INT32> blue(static_cast<INT32 *>(AllocatePool(count * sizeof(INT32))));
  PoolPtr<INT32> table(static_cast<INT32 *>(AllocatePool(kDivisionTableSize * sizeof(INT32))));
  if (!red || !green || !blue || !table) return;
  for (INT32 i = 0; i < kDivisionTableSize; ++i) table[i] = i / kWindow;

  for (INT32 y = 0; y < height; ++y) {
    const UINT32 *row = pixels + static_cast<UINTN>(y) * width;
    INT32 r = 0, g = 0, b = 0;
    for (INT32 i = -kBoxBlurRadius; i <= kBoxBlurRadius; ++i) {
      const UINT32 p = row[Clamp(i, 0, width - 1)];
      r += (p >> 16) & 0xFF;
      g += (p >> 8) & 0xFF;
      b += p & 0xFF;
    }
    for (INT32 x = 0; x < width; ++x) {
      const UINTN at = static_cast<UINTN>(y) * width + x;
      red[at] = table[r];
      green[at] = table[g];
      blue[at] = table[b];
      const UINT32 in = row[Min(x + kBoxBlurRadius + 1, width - 1)];
      const UINT32 out = row[Max(x - kBoxBlurRadius, 0)];
      r += static_cast<INT32>((in >> 16) & 0xFF) - static_cast<INT32>((out >> 16) & 0xFF);
      g += static_cast<INT32>((in >> 8) & 0xFF) - static_cast<INT32>((out >> 8) & 0xFF);
      b += static_cast<INT32>(in & 0xFF) - static_cast<INT32>(out & 0xFF);
    }
  }

  for (INT32 x = 0; x < width; ++x) {
    INT32 r = 0, g = 0, b = 0;
    for (INT32 i = -kBoxBlurRadius; i <= kBoxBlurRadius; ++i) {
      const UINTN at = static_cast<UINTN>(Clamp(i, 0, height - 1)) * width + x;
      r += red[at];
      g += green[at];
      b += blue[at];
    }
    for (INT32 y = 0; y < height; ++y) {
      pixels[static_cast<UINTN>(y) * width + x] = 0xFF000000u | static_cast<UINT32>(table[r]) << 16 |
                                                  static_cast<UINT32>(table[g]) << 8 | static_cast<UINT32>(table[b]);
      const UINTN in = static_cast<UINTN>(Min(y + kBoxBlurRadius + 1, height - 1)) * width + x;
      const UINTN out = static_cast<UINTN>(Max(y - kBoxBlurRadius, 0)) * width + x;
      r += red[in] - red[out];
      g += green[in] - green[out];
      b += blue[in] - blue[out];
    }
  }
}
