// BMP decoding. Every size is checked against the file before the buffer is
// chosen, so once pixels are written the decoding cannot fail.
#include "engine/core/pictures/bmp_decoder.h"

#include "engine/core/pictures/blt_buffer.h"
#include "platform/byte_reader.h"

namespace {

constexpr UINT8 kSignature[2] = {'B', 'M'};
// A U32 read from here leaves the reader at byte 14, where the info header opens with its own
// size.
constexpr UINTN kPixelOffsetField = 10;
constexpr UINT64 kFileHeaderSize = 14;
constexpr UINT32 kInfoHeaderSize = 40;  // the smallest header with these fields
constexpr UINTN kColoursUsedField = 46;
constexpr UINT32 kUncompressed = 0;
constexpr UINTN kPaletteEntrySize = 4;  // blue, green, red, reserved
constexpr UINT64 kRowAlignment = 4;
constexpr UINTN kMaxPaletteEntries = 256;

// The sizes are UINT64 because 32-bit file fields feed their sums and products, which could wrap
// at 32 bits before FitsFile compares them with the file size.
struct BmpLayout {
  UINT32 Width = 0;
  UINT32 Height = 0;
  UINT16 BitsPerPixel = 0;
  UINT64 PixelOffset = 0;
  UINT64 RowStride = 0;  // bytes from one stored row to the next
  UINT64 RowBytes = 0;   // bytes of pixels in a row, without the padding
  UINT64 PaletteOffset = 0;
  UINT32 PaletteEntries = 0;
};

bool SupportedDepth(UINT16 bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

// Reads the fields in file order and asks in.Ok() once at the end, so *layout may be partly filled
// when this gives false.
bool ReadLayout(ByteReader &in, BmpLayout *layout) {
  const UINT8 first = in.U8();
  const UINT8 second = in.U8();
  in.Seek(kPixelOffsetField);
  layout->PixelOffset = in.U32();
  const UINT32 headerSize = in.U32();
  layout->Width = in.U32();
  // Read as unsigned, the negative height of a top-down file becomes 2^31 or more, and FitsFile
  // refuses it whatever the width.
  layout->Height = in.U32();
  in.U16();  // planes
  layout->BitsPerPixel = in.U16();
  const UINT32 compression = in.U32();
  in.Seek(kColoursUsedField);
  const UINT32 coloursUsed = in.U32();
  if (!in.Ok() || first != kSignature[0] || second != kSignature[1] || compression != kUncompressed ||
      headerSize < kInfoHeaderSize || !SupportedDepth(layout->BitsPerPixel))
    return false;

  const UINT64 rowBits = static_cast<UINT64>(layout->Width) * layout->BitsPerPixel;
  // Bits round up to whole bytes, then bytes to a multiple of 4: 5 pixels of 24 bits are 120 bits,
  // so RowBytes is 15 and RowStride 16.
  layout->RowBytes = (rowBits + 7) / 8;
  layout->RowStride = (layout->RowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  layout->PaletteOffset = kFileHeaderSize + headerSize;
  if (layout->BitsPerPixel <= 8) {
    const UINT32 full = 1u << layout->BitsPerPixel;
    // A count of 0 means a full palette, and one above full is cut down: at 4 bits, 0 and 300 both
    // give 16. PaletteEntries thus never exceeds the 256 entries of the array ReadPalette fills.
    layout->PaletteEntries = coloursUsed != 0 && coloursUsed < full ? coloursUsed : full;
  }
  return true;
}

bool FitsFile(const BmpLayout &layout, UINTN imageSize) {
  const UINT64 pixels = static_cast<UINT64>(layout.Width) * layout.Height;
  // Has to come first: with no zero height, Height - 1 cannot wrap, and below 2^30 pixels the
  // products that follow stay far within 64 bits.
  if (pixels == 0 || pixels >= kMaxPicturePixels) return false;
  // The last row counts without its padding, so a file that ends right after its last pixel is
  // accepted.
  const UINT64 dataEnd = layout.PixelOffset + layout.RowStride * (layout.Height - 1) + layout.RowBytes;
  const UINT64 paletteEnd = layout.PaletteOffset + static_cast<UINT64>(layout.PaletteEntries) * kPaletteEntrySize;
  return dataEnd <= imageSize && paletteEnd <= imageSize;
}

void ReadPalette(ByteReader &in, const BmpLayout &layout, EFI_GRAPHICS_OUTPUT_BLT_PIXEL *palette) {
  in.Seek(layout.PaletteOffset);
  for (UINT32 i = 0; i < layout.PaletteEntries; ++i) {
    palette[i].Blue = in.U8();
    palette[i].Green = in.U8();
    palette[i].Red = in.U8();
    in.U8();
  }
}

void SetColour(EFI_GRAPHICS_OUTPUT_BLT_PIXEL &pixel, const EFI_GRAPHICS_OUTPUT_BLT_PIXEL &colour) {
  pixel.Blue = colour.Blue;
  pixel.Green = colour.Green;
  pixel.Red = colour.Red;
}

// One stored row into one output row. Palette indices past the palette are
// black.
void DecodeRow(std::span<const UINT8> row, const BmpLayout &layout, const EFI_GRAPHICS_OUTPUT_BLT_PIXEL *palette,
               EFI_GRAPHICS_OUTPUT_BLT_PIXEL *out) {
  const UINT16 bits = layout.BitsPerPixel;
  for (UINT32 x = 0; x < layout.Width; ++x) {
    if (bits <= 8) {
      const UINT64 bitOffset = static_cast<UINT64>(x) * bits;
      // Depths up to 8 divide 8, so a pixel never crosses a byte. At 4 bits, x = 3 has bitOffset
      // 12 and takes row[1] with shift 0, the low nibble.
      const UINT8 shift = static_cast<UINT8>(8 - bits - bitOffset % 8);  // most significant pixel first
      const UINT8 index = static_cast<UINT8>((row[bitOffset / 8] >> shift) & ((1u << bits) - 1));
      SetColour(out[x], palette[index]);
    } else {
      // Pixels are 3 or 4 bytes apart; the fourth byte of a 32-bit pixel is not used.
      const UINTN at = static_cast<UINTN>(x) * (bits / 8);
      out[x].Blue = row[at];
      out[x].Green = row[at + 1];
      out[x].Red = row[at + 2];
    }
  }
}

}  // namespace

EFI_STATUS ConvertBmpToBltBuffer(const void *image, UINTN imageSize, EFI_GRAPHICS_OUTPUT_BLT_PIXEL **blt,
                                 UINTN *bltSize, UINTN *height, UINTN *width) {
  if (image == nullptr || blt == nullptr || bltSize == nullptr || height == nullptr || width == nullptr)
    return EFI_INVALID_PARAMETER;
  ByteReader in(image, imageSize);
  BmpLayout layout;
  if (!ReadLayout(in, &layout) || !FitsFile(layout, imageSize)) return EFI_UNSUPPORTED;

  const UINTN needed = static_cast<UINTN>(layout.Width) * layout.Height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);
  BltTarget target;
  const EFI_STATUS status = ProvideBltBuffer(blt, bltSize, needed, &target);
  if (EFI_ERROR(status)) return status;

  // Full size whatever PaletteEntries says, because an 8-bit index can reach 255 even when the
  // file stores fewer colours.
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL palette[kMaxPaletteEntries] = {};
  ReadPalette(in, layout, palette);
  for (UINT32 stored = 0; stored < layout.Height; ++stored) {
    // A seek for each row steps over the padding that Take leaves unread.
    in.Seek(layout.PixelOffset + stored * layout.RowStride);
    const std::span<const UINT8> row = in.Take(layout.RowBytes);
    // Rows are stored bottom-up.
    const UINTN outRow = layout.Height - 1 - stored;
    DecodeRow(row, layout, palette, target.Pixels + outRow * layout.Width);
  }

  *blt = target.Pixels;
  *bltSize = needed;
  *height = layout.Height;
  *width = layout.Width;
  return EFI_SUCCESS;
}
