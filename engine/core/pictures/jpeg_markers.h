// The segments of a baseline JPEG file up to its scan: the frame header, the
// quantisation and Huffman tables, and where the entropy data starts.
#pragma once

#include <span>

#include "engine/core/pictures/jpeg_huffman.h"
#include "platform/uefi/types.h"

enum class JpegMarker : UINT8 {
  BaselineFrame = 0xC0,
  HuffmanTables = 0xC4,
  StartOfImage = 0xD8,
  EndOfImage = 0xD9,
  StartOfScan = 0xDA,
  QuantisationTables = 0xDB,
  RestartInterval = 0xDD,
};

inline constexpr UINTN kJpegComponents = 3;  // Y, Cb, Cr
inline constexpr UINTN kJpegBlockValues = 64;

enum JpegComponent : UINTN { kJpegLuma = 0, kJpegBlueChroma = 1, kJpegRedChroma = 2 };

// The Huffman tables by their class-and-id byte 0x00, 0x01, 0x10, 0x11.
enum JpegHuffmanSlot : UINTN {
  kJpegDcLuma = 0,
  kJpegDcChroma = 1,
  kJpegAcLuma = 2,
  kJpegAcChroma = 3,
  kJpegHuffmanSlots = 4
};
// The quantisation tables by their id.
enum JpegQuantisationSlot : UINTN { kJpegQuantLuma = 0, kJpegQuantChroma = 1, kJpegQuantSlots = 2 };

// Sampling bytes: horizontal factor in the high nibble, vertical in the low.
inline constexpr UINT8 kJpegSampling1x1 = 0x11;
inline constexpr UINT8 kJpegSampling2x2 = 0x22;

struct JpegTables {
  UINT8 Quantisation[kJpegQuantSlots][kJpegBlockValues] = {};  // in zigzag order
  bool HasQuantisation[kJpegQuantSlots] = {};
  JpegHuffmanTable Huffman[kJpegHuffmanSlots] = {};
  bool HasHuffman[kJpegHuffmanSlots] = {};
};

struct JpegPicture {
  UINT16 Width = 0;
  UINT16 Height = 0;
  UINT8 Sampling[kJpegComponents] = {};
  UINT16 RestartInterval = 0;
  std::span<const UINT8> EntropyData;  // from the first byte after the scan header to the end of the file
  JpegTables Tables;
};

// Walks the segments from SOI to SOS and fills *picture. False for anything
// but an 8-bit three-component baseline frame with both quantisation tables
// and all four Huffman tables, or for any segment that does not fit the
// file.
bool ParseJpegMarkers(std::span<const UINT8> file, JpegPicture *picture);

// Loads every table of one DQT or DHT segment body (the bytes after its
// length field). Tables of other ids are passed over; false when a table
// does not fit the body or is not one this decoder reads.
bool LoadJpegTables(JpegMarker marker, std::span<const UINT8> body, JpegTables *tables);
