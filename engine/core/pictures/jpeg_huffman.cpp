// Canonical Huffman codes, the entropy bit reader and value decoding.
#include "engine/core/pictures/jpeg_huffman.h"

namespace {

constexpr UINT8 kMarkerPrefix = 0xFF;
constexpr UINT8 kStuffedZero = 0x00;

}  // namespace

UINTN BuildJpegHuffmanCodes(JpegHuffmanTable &codes, std::span<const UINT8> table) {
  ByteReader in(table);
  in.U8();  // class and id
  UINT8 counts[kJpegMaxCodeLength] = {};
  UINTN total = 0;
  for (UINT8 &count : counts) {
    count = in.U8();
    total += count;
  }
  const std::span<const UINT8> values = in.Take(total);
  if (!in.Ok() || total == 0 || total > kJpegMaxHuffmanValues) return 0;

  UINT32 code = 0;
  UINTN written = 0;
  for (UINTN length = 1; length <= kJpegMaxCodeLength; ++length) {
    for (UINTN i = 0; i < counts[length - 1]; ++i) {
      // A code must fit its length, or it would collide with a longer one.
      if (code >= (1u << length)) return 0;
      codes.Codes[written] = {static_cast<UINT16>(length), static_cast<UINT16>(code), values[written]};
      ++written;
      ++code;
    }
    code <<= 1;
  }
  codes.Codes[written] = {kJpegHuffmanEndMark, 0, 0};
  return written * 3;
}

UINT32 ReadJpegBit(JpegBitReader &reader) {
  if (reader.Failed) return 0;
  if (reader.BitsLeft == 0) {
    const UINT8 byte = reader.In.U8();
    const bool marker = byte == kMarkerPrefix && reader.In.U8() != kStuffedZero;
    if (marker || !reader.In.Ok()) {
      reader.Failed = true;
      return 0;
    }
    reader.Byte = byte;
    reader.BitsLeft = 8;
  }
  --reader.BitsLeft;
  return (reader.Byte >> reader.BitsLeft) & 1;
}

bool DecodeHuffmanValue(JpegBitReader &reader, const JpegHuffmanTable &table, UINT8 *symbol, INT16 *value) {
  UINT32 code = 0;
  UINTN entry = 0;
  for (UINT16 length = 1; length <= kJpegMaxCodeLength; ++length) {
    code = (code << 1) | ReadJpegBit(reader);
    if (reader.Failed) return false;
    // Codes are in order of length: look only at the ones of this length.
    for (; table.Codes[entry].Length == length; ++entry) {
      if (table.Codes[entry].Code != code) continue;
      *symbol = static_cast<UINT8>(table.Codes[entry].Value);
      const UINT32 extraCount = *symbol & 0x0F;
      UINT32 extra = 0;
      for (UINT32 i = 0; i < extraCount; ++i) extra = (extra << 1) | ReadJpegBit(reader);
      if (reader.Failed) return false;
      INT32 number = static_cast<INT32>(extra);
      // A leading 0 bit marks a negative number.
      if (extraCount != 0 && (extra >> (extraCount - 1)) == 0) number -= static_cast<INT32>((1u << extraCount) - 1);
      *value = static_cast<INT16>(number);
      return true;
    }
  }
  return false;
}
