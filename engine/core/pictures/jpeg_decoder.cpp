// Baseline JPEG decoding into a BLT buffer.
#include "engine/core/pictures/jpeg_decoder.h"

#include <new>
#include <type_traits>

#include "engine/core/pictures/blt_buffer.h"
#include "engine/core/pictures/jpeg_transform.h"
#include "platform/memory.h"
#include "platform/pool.h"

namespace {

constexpr UINTN kBlockSide = 8;
// Used for both samplings, so a 16 x 16 MCU at the right or bottom edge still lies wholly inside
// the buffer.
constexpr UINTN kGridSide = 16;  // the decoder's buffer is whole 16 x 16 blocks
constexpr INT16 kLevelShift = 128;
constexpr UINT8 kLastCoefficient = 63;
constexpr UINT8 kZeroRunShift = 4;
constexpr UINT8 kEndOfBlock = 0;
constexpr UINTN kLumaBlocksOf16x16 = 4;
constexpr UINT8 kMarkerPrefix = 0xFF;

// The zigzag index of each natural (row-major) position.
constexpr UINT8 kZigzagIndex[kJpegBlockValues] = {0,  1,  5,  6,  14, 15, 27, 28, 2,  4,  7,  13, 16, 26, 29, 42,
                                                  3,  8,  12, 17, 25, 30, 41, 43, 9,  11, 18, 24, 31, 40, 44, 53,
                                                  10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38, 46, 51, 55, 60,
                                                  21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63};

static_assert(std::is_trivially_destructible_v<JpegDecoder>, "freed as plain pool memory");

// Gives 32 for 17 and 16, and leaves exact multiples as they are.
UINTN RoundUp(UINTN value, UINTN multiple) { return (value + multiple - 1) / multiple * multiple; }

bool LumaIs2x2(const JpegPicture &picture) { return picture.Sampling[kJpegLuma] == kJpegSampling2x2; }

// What the decoder can draw: chroma at full block resolution, no restarts.
bool Decodable(const JpegPicture &picture) {
  const UINT8 luma = picture.Sampling[kJpegLuma];
  return (luma == kJpegSampling1x1 || luma == kJpegSampling2x2) &&
         picture.Sampling[kJpegBlueChroma] == kJpegSampling1x1 &&
         picture.Sampling[kJpegRedChroma] == kJpegSampling1x1 && picture.RestartInterval == 0;
}

// Every block of every component takes at least a one-bit DC code and a
// one-bit end-of-block code, so a picture whose entropy data is shorter than
// that cannot be whole: refused before its pixels are allocated.
constexpr UINT64 kLeastBitsPerBlock = 2;
constexpr UINT64 kChromaBlocksPerMcu = 2;
constexpr UINT64 kLumaBlocks2x2 = 4;

// A lower bound only, since the entropy bytes run to the end of the file and include whatever
// follows the scan. A 17 x 16 picture with 2x2 luma has 2 MCUs of 6 blocks, so it needs at least
// 24 bits, or 3 bytes.
bool EntropyDataCanHold(const JpegPicture &picture) {
  const UINT64 mcuSide = LumaIs2x2(picture) ? 2 * kBlockSide : kBlockSide;
  const UINT64 lumaBlocks = LumaIs2x2(picture) ? kLumaBlocks2x2 : 1;
  const UINT64 mcus = ((picture.Width + mcuSide - 1) / mcuSide) * ((picture.Height + mcuSide - 1) / mcuSide);
  return mcus * (lumaBlocks + kChromaBlocksPerMcu) * kLeastBitsPerBlock <= UINT64{picture.EntropyData.size()} * 8;
}

// A wrapping 16-bit sum, as the coefficient arithmetic is 16 bits wide.
INT16 Add16(INT32 a, INT32 b) { return static_cast<INT16>(static_cast<UINT16>(a + b)); }

// After the last MCU only the padding bits of the current byte may remain
// before the end-of-image marker.
bool EndsAtEndOfImage(JpegBitReader &bits) {
  // Reading bytes straight from bits.In drops the unread bits of bits.Byte. If that byte was a
  // data FF, ReadJpegBit has already taken its stuffed zero, so the next byte must open the
  // marker.
  const UINT8 prefix = bits.In.U8();
  const UINT8 code = bits.In.U8();
  return bits.In.Ok() && prefix == kMarkerPrefix && code == static_cast<UINT8>(JpegMarker::EndOfImage);
}

// Needs rowLength >= width. Row 0 is already in place. With width 20 and rowLength 32, row 1 moves
// from pixel 32 to pixel 20, so source and destination overlap and CopyMem has to cope with that.
void CropRows(EFI_GRAPHICS_OUTPUT_BLT_PIXEL *pixels, UINTN rowLength, UINTN width, UINTN height) {
  // Each row moves towards the start, never onto a row not yet moved.
  for (UINTN row = 1; row < height; ++row)
    CopyMem(pixels + row * width, pixels + row * rowLength, width * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
}

}  // namespace

// Coefficients are gathered and dequantised in zigzag order, then reordered and transformed in
// place. The bit reader and dcPrediction carry over to the next call, so blocks have to be decoded
// in the order of the scan.
bool DecodeJpegBlock(JpegBitReader &bits, const JpegHuffmanTable &dcTable, const JpegHuffmanTable &acTable,
                     JpegBlock &block, INT16 &dcPrediction, const UINT8 *quantisation, bool levelShift) {
  INT16 zigzag[kJpegBlockValues] = {};
  UINT8 symbol = 0;
  INT16 difference = 0;
  if (!DecodeHuffmanValue(bits, dcTable, &symbol, &difference)) return false;
  for (UINTN position = 1; position <= kLastCoefficient;) {
    INT16 value = 0;
    if (!DecodeHuffmanValue(bits, acTable, &symbol, &value)) return false;
    if (symbol == kEndOfBlock) break;
    // The high nibble counts the zeros before the value. Symbol 0x32 at position 1 skips 3, stores
    // at 4 and goes on at 5; 0xF0 skips 15 and stores a 0, which makes 16 zeros.
    position += symbol >> kZeroRunShift;
    // Keeps the store inside zigzag: a run that passes position 63 ends the block just as an
    // end-of-block symbol does.
    if (position > kLastCoefficient) break;
    zigzag[position++] = value;
  }
  // The stream holds only the change from the component's previous block: differences of 5 and
  // then -2 give DC values 5 and 3.
  dcPrediction = Add16(dcPrediction, difference);
  zigzag[0] = dcPrediction;

  // Has to come before the reordering, because the quantisation table is in zigzag order too.
  // Products are cut to 16 bits.
  for (UINTN i = 0; i < kJpegBlockValues; ++i) zigzag[i] = static_cast<INT16>(zigzag[i] * quantisation[i]);
  // Natural position 8, the start of the second row, takes zigzag value 2.
  for (UINTN i = 0; i < kJpegBlockValues; ++i) block[i] = zigzag[kZigzagIndex[i]];
  // Two one-dimensional passes make the 8 x 8 transform: the rows with neighbouring values, then
  // the columns with values 8 apart.
  for (UINTN row = 0; row < kBlockSide; ++row) JpegInverseDct(block + row * kBlockSide, 1);
  for (UINTN column = 0; column < kBlockSide; ++column) JpegInverseDct(block + column, kBlockSide);
  // Luma moves up by 128 to be centred on mid-grey. Chroma is decoded without the shift and
  // reaches JpegYCbCrToRgb as signed values around zero.
  if (levelShift)
    for (INT16 &value : block) value = Add16(value, kLevelShift);
  return true;
}

// The Reserved byte of each pixel is not written, so the buffer must be zeroed beforehand. With
// RowLength and RowCount multiples of 16, as ConvertJpegToBltBuffer sets them, the limits cut
// nothing off.
void StoreJpegBlock(JpegDecoder &decoder, UINTN x, UINTN y, const UINT32 *colours) {
  for (UINTN row = 0; row < kBlockSide && y + row < decoder.RowCount; ++row) {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL *out = decoder.Output + (y + row) * decoder.RowLength;
    for (UINTN column = 0; column < kBlockSide && x + column < decoder.RowLength; ++column) {
      const UINT32 colour = colours[row * kBlockSide + column];
      out[x + column].Blue = static_cast<UINT8>(colour);
      out[x + column].Green = static_cast<UINT8>(colour >> 8);
      out[x + column].Red = static_cast<UINT8>(colour >> 16);
    }
  }
}

// The blocks are interleaved in the entropy data as all luma, then Cb, then Cr, and this order
// must be kept. The four luma blocks of a 2x2 MCU share one DC prediction, each building on the
// block before it.
bool DecodeJpegMcu(JpegDecoder &decoder, UINTN mcuX, UINTN mcuY) {
  const JpegTables &tables = decoder.Picture.Tables;
  const bool wide = LumaIs2x2(decoder.Picture);
  const UINTN lumaBlocks = wide ? kLumaBlocksOf16x16 : 1;
  const UINTN mcuSide = wide ? 2 * kBlockSide : kBlockSide;

  JpegBlock luma[kLumaBlocksOf16x16];
  JpegBlock blue;
  JpegBlock red;
  for (UINTN i = 0; i < lumaBlocks; ++i)
    if (!DecodeJpegBlock(decoder.Bits, tables.Huffman[kJpegDcLuma], tables.Huffman[kJpegAcLuma], luma[i],
                         decoder.Prediction[kJpegLuma], tables.Quantisation[kJpegQuantLuma], true))
      return false;
  if (!DecodeJpegBlock(decoder.Bits, tables.Huffman[kJpegDcChroma], tables.Huffman[kJpegAcChroma], blue,
                       decoder.Prediction[kJpegBlueChroma], tables.Quantisation[kJpegQuantChroma], false) ||
      !DecodeJpegBlock(decoder.Bits, tables.Huffman[kJpegDcChroma], tables.Huffman[kJpegAcChroma], red,
                       decoder.Prediction[kJpegRedChroma], tables.Quantisation[kJpegQuantChroma], false))
    return false;

  // Luma blocks go top-left, top-right, bottom-left, bottom-right; each
  // chroma sample of a 16 x 16 MCU covers 2 x 2 luma pixels.
  UINT32 colours[kJpegBlockValues];
  for (UINTN i = 0; i < lumaBlocks; ++i) {
    const UINTN blockX = (i % 2) * kBlockSide;
    const UINTN blockY = (i / 2) * kBlockSide;
    for (UINTN py = 0; py < kBlockSide; ++py) {
      for (UINTN px = 0; px < kBlockSide; ++px) {
        // In the fourth block of a 2x2 MCU, blockX and blockY are 8, so py = 2 and px = 5 use
        // chroma row 5, column 6, which is index 46.
        const UINTN chroma = wide ? ((blockY + py) / 2) * kBlockSide + (blockX + px) / 2 : py * kBlockSide + px;
        colours[py * kBlockSide + px] = JpegYCbCrToRgb(luma[i][py * kBlockSide + px], blue[chroma], red[chroma]);
      }
    }
    StoreJpegBlock(decoder, mcuX * mcuSide + blockX, mcuY * mcuSide + blockY, colours);
  }
  return true;
}

// Expects Picture to be parsed and Output, RowLength and RowCount to be set. It resets the
// predictions and the bit reader itself.
bool DecodeJpegImage(JpegDecoder &decoder) {
  for (INT16 &prediction : decoder.Prediction) prediction = 0;
  decoder.Bits = JpegBitReader{};
  decoder.Bits.In = ByteReader(decoder.Picture.EntropyData);

  const UINTN mcuSide = LumaIs2x2(decoder.Picture) ? 2 * kBlockSide : kBlockSide;
  const UINTN rows = RoundUp(decoder.Picture.Height, mcuSide) / mcuSide;
  const UINTN columns = RoundUp(decoder.Picture.Width, mcuSide) / mcuSide;
  // Left to right, then top to bottom, as the MCUs are stored. None can be skipped, since its bits
  // and DC differences are needed to decode the next.
  for (UINTN y = 0; y < rows; ++y)
    for (UINTN x = 0; x < columns; ++x)
      if (!DecodeJpegMcu(decoder, x, y)) return false;
  return EndsAtEndOfImage(decoder.Bits);
}

EFI_STATUS ConvertJpegToBltBuffer(const void *image, UINTN imageSize, EFI_GRAPHICS_OUTPUT_BLT_PIXEL **blt,
                                  UINTN *bltSize, UINTN *height, UINT32 *widthScratch, UINTN *width) {
  if (image == nullptr || blt == nullptr || bltSize == nullptr || height == nullptr || widthScratch == nullptr ||
      width == nullptr)
    return EFI_INVALID_PARAMETER;

  // The tables are too large for the stack.
  PoolPtr<JpegDecoder> decoder(static_cast<JpegDecoder *>(AllocatePool(sizeof(JpegDecoder))));
  if (!decoder) return EFI_OUT_OF_RESOURCES;
  // The pool memory is raw, so the constructor has to run before use: ParseJpegMarkers relies on
  // the table flags starting as false and RestartInterval as 0.
  new (decoder.get()) JpegDecoder();
  JpegPicture &picture = decoder->Picture;
  if (!ParseJpegMarkers({static_cast<const UINT8 *>(image), imageSize}, &picture) || !Decodable(picture) ||
      !EntropyDataCanHold(picture))
    return EFI_UNSUPPORTED;

  // A 100 x 50 picture is decoded on 112 x 64 pixels and needs 28672 bytes, though *bltSize ends
  // as 20000 after cropping.
  const UINTN rowLength = RoundUp(picture.Width, kGridSide);
  const UINTN rowCount = RoundUp(picture.Height, kGridSide);
  // The product is taken in 64 bits because sides of 65535 round up to 65536, which gives 2^32
  // pixels.
  if (static_cast<UINT64>(rowLength) * rowCount >= kMaxPicturePixels) return EFI_UNSUPPORTED;
  const UINTN needed = rowLength * rowCount * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);
  BltTarget target;
  const EFI_STATUS status = ProvideBltBuffer(blt, bltSize, needed, &target);
  if (EFI_ERROR(status)) return status;
  // A new buffer is already zero-filled. A caller's buffer is cleared here for the Reserved bytes,
  // which decoding leaves alone.
  if (!target.Allocated) ZeroMem(target.Pixels, needed);

  *widthScratch = picture.Width;
  decoder->Output = target.Pixels;
  decoder->RowLength = rowLength;
  decoder->RowCount = rowCount;
  if (!DecodeJpegImage(*decoder)) {
    // *blt has not been set yet, so the caller never receives the freed pointer. A caller's own
    // buffer is kept, but its contents have been overwritten.
    if (target.Allocated) FreePool(target.Pixels);
    return EFI_UNSUPPORTED;
  }

  // Only possible once all MCUs are stored, because StoreJpegBlock places rows rowLength apart.
  CropRows(target.Pixels, rowLength, picture.Width, picture.Height);
  *blt = target.Pixels;
  *bltSize = static_cast<UINTN>(picture.Width) * picture.Height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);
  *height = picture.Height;
  *width = picture.Width;
  return EFI_SUCCESS;
}
