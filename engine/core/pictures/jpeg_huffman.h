// Huffman coding of baseline JPEG entropy data: the canonical code tables
// built from a DHT table, the bit reader over the entropy bytes and the
// decoding of one coded value.
#pragma once

#include <span>

#include "platform/byte_reader.h"
#include "platform/uefi/types.h"

struct JpegHuffmanCode {
  UINT16 Length = 0;
  UINT16 Code = 0;
  UINT16 Value = 0;
};

inline constexpr UINT16 kJpegHuffmanEndMark = 17;  // the Length of the entry after the last code
inline constexpr UINTN kJpegMaxCodeLength = 16;
inline constexpr UINTN kJpegMaxHuffmanValues = 256;
inline constexpr UINTN kJpegHuffmanHeaderSize = 1 + kJpegMaxCodeLength;  // class-and-id byte, code counts

// One table's codes in order of length, ended by an entry of Length
// kJpegHuffmanEndMark.
struct JpegHuffmanTable {
  JpegHuffmanCode Codes[kJpegMaxHuffmanValues + 1] = {};
};

// Builds the canonical codes of the DHT table whose class-and-id byte opens
// `table` (then the 16 code counts, then the values). Gives the number of
// UINT16 fields written before the end mark, three for each code; 0 when the
// table has no codes, more values than 256 or than `table` holds, or counts
// that no prefix code can have.
UINTN BuildJpegHuffmanCodes(JpegHuffmanTable &codes, std::span<const UINT8> table);

// Bits of the entropy data, most significant first, with the stuffed zero
// after a data byte FF removed. Any marker or the end of the bytes makes the
// reader fail: the decoder never needs bits beyond its scan.
struct JpegBitReader {
  ByteReader In{std::span<const UINT8>()};
  UINT8 Byte = 0;
  UINT8 BitsLeft = 0;  // unread bits of Byte
  bool Failed = false;
};

// The next bit, 0 once the reader has failed.
UINT32 ReadJpegBit(JpegBitReader &reader);

// Reads one Huffman symbol and its extra bits. *symbol is the symbol, *value
// the signed number its low nibble's count of extra bits gives. False when no
// code of 16 bits or fewer matches or the bits run out.
bool DecodeHuffmanValue(JpegBitReader &reader, const JpegHuffmanTable &table, UINT8 *symbol, INT16 *value);
