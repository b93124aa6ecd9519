// The segment walk of a baseline JPEG file and the loading of its tables.
#include "engine/core/pictures/jpeg_markers.h"

#include "platform/byte_reader.h"
#include "platform/memory.h"

namespace {

constexpr UINT8 kMarkerPrefix = 0xFF;
constexpr UINT8 kSamplePrecision = 8;
constexpr UINT8 kLastCoefficient = 63;
// A segment's length counts these two bytes but not the marker, so the body is length - 2 bytes.
constexpr UINT16 kLengthFieldSize = 2;
constexpr UINT8 kHighNibbleShift = 4;
constexpr UINT8 kEightBitPrecision = 0;

// What ParseJpegMarkers does with a segment. Refuse ends the walk and rejects the file.
enum class Segment { Skip, Frame, Huffman, Quantisation, Restart, Scan, Refuse };

bool InRange(UINT8 code, UINT8 first, UINT8 last) { return code >= first && code <= last; }

// Any byte may be cast here, known marker or not, since JpegMarker has UINT8 as its underlying
// type; unlisted values reach the range tests.
Segment Classify(UINT8 code) {
  switch (static_cast<JpegMarker>(code)) {
    case JpegMarker::BaselineFrame:
      return Segment::Frame;
    case JpegMarker::HuffmanTables:
      return Segment::Huffman;
    case JpegMarker::QuantisationTables:
      return Segment::Quantisation;
    case JpegMarker::RestartInterval:
      return Segment::Restart;
    case JpegMarker::StartOfScan:
      return Segment::Scan;
    default:
      break;
  }
  // Application segments, extensions and comments.
  if (InRange(code, 0xE0, 0xEF) || InRange(code, 0xF0, 0xFE)) return Segment::Skip;
  // Every other frame type (progressive, lossless, arithmetic), restart
  // markers outside a scan, a second SOI, an EOI before the scan, DNL, DHP,
  // EXP, fill bytes and the reserved codes.
  return Segment::Refuse;
}

// Checks come after all the reads, so *picture may hold values of a refused frame. The sampling
// bytes are stored unjudged; Decodable in the decoder decides which of them can be drawn.
bool ParseFrame(std::span<const UINT8> body, JpegPicture *picture) {
  ByteReader in(body);
  const UINT8 precision = in.U8();
  // The frame header stores height before width.
  picture->Height = in.U16BigEndian();
  picture->Width = in.U16BigEndian();
  const UINT8 components = in.U8();
  for (UINT8 &sampling : picture->Sampling) {
    in.U8();  // component id
    sampling = in.U8();
    in.U8();  // quantisation table: the decoder uses luma and chroma by position
  }
  return in.Ok() && precision == kSamplePrecision && components == kJpegComponents && picture->Width != 0 &&
         picture->Height != 0;
}

bool ParseScanHeader(std::span<const UINT8> body) {
  ByteReader in(body);
  const UINT8 components = in.U8();
  in.Skip(2 * kJpegComponents);  // component ids and table selectors
  const UINT8 spectralStart = in.U8();
  const UINT8 spectralEnd = in.U8();
  const UINT8 approximation = in.U8();
  // Coefficients 0 to 63 with no approximation mean that one scan carries the whole picture, which
  // is what DecodeJpegBlock expects.
  return in.Ok() && components == kJpegComponents && spectralStart == 0 && spectralEnd == kLastCoefficient &&
         approximation == 0;
}

// One segment may hold several tables of 65 bytes each, so the loop runs until the body is used
// up. A later table with the same id replaces the earlier one.
bool LoadQuantisationTables(ByteReader &in, JpegTables *tables) {
  while (in.Remaining() != 0) {
    const UINT8 precisionAndId = in.U8();
    const std::span<const UINT8> values = in.Take(kJpegBlockValues);
    // A 16-bit table would take 128 bytes and not fit the UINT8 storage, so it is refused even
    // when its id is unused.
    if (!in.Ok() || (precisionAndId >> kHighNibbleShift) != kEightBitPrecision) return false;
    const UINT8 id = precisionAndId & 0x0F;
    // The values have already been taken, so the reader stands at the next table.
    if (id >= kJpegQuantSlots) continue;
    CopyMem(tables->Quantisation[id], values.data(), kJpegBlockValues);
    tables->HasQuantisation[id] = true;
  }
  return true;
}

// The high nibble is the class, 0 for DC and 1 for AC, and the low nibble the id. When this gives
// false, *slot is unchanged.
bool HuffmanSlot(UINT8 classAndId, UINTN *slot) {
  switch (classAndId) {
    case 0x00:
      *slot = kJpegDcLuma;
      return true;
    case 0x01:
      *slot = kJpegDcChroma;
      return true;
    case 0x10:
      *slot = kJpegAcLuma;
      return true;
    case 0x11:
      *slot = kJpegAcChroma;
      return true;
    default:
      return false;
  }
}

// A table does not state its size, so the counts are summed first to find where it ends: 12 values
// make 1 + 16 + 12 = 29 bytes. BuildJpegHuffmanCodes then reads the same bytes again from the
// start.
bool LoadHuffmanTables(ByteReader &in, JpegTables *tables) {
  while (in.Remaining() != 0) {
    const UINTN start = in.Offset();
    const UINT8 classAndId = in.U8();
    UINTN values = 0;
    for (UINTN length = 0; length < kJpegMaxCodeLength; ++length) values += in.U8();
    in.Skip(values);
    if (!in.Ok() || values > kJpegMaxHuffmanValues) return false;
    UINTN slot = 0;
    // Tested after the skip and the size check, so a table of another id is passed over whole, but
    // a damaged one still refuses the file.
    if (!HuffmanSlot(classAndId, &slot)) continue;
    const std::span<const UINT8> table = in.Bytes().subspan(start, in.Offset() - start);
    // 0 means no usable codes; a slot is marked present only after its codes were built.
    if (BuildJpegHuffmanCodes(tables->Huffman[slot], table) == 0) return false;
    tables->HasHuffman[slot] = true;
  }
  return true;
}

bool HasAllTables(const JpegTables &tables) {
  for (const bool present : tables.HasQuantisation)
    if (!present) return false;
  for (const bool present : tables.HasHuffman)
    if (!present) return false;
  return true;
}

}  // namespace

bool LoadJpegTables(JpegMarker marker, std::span<const UINT8> body, JpegTables *tables) {
  ByteReader in(body);
  if (marker == JpegMarker::QuantisationTables) return LoadQuantisationTables(in, tables);
  if (marker == JpegMarker::HuffmanTables) return LoadHuffmanTables(in, tables);
  return false;
}

// Each pass consumes at least four bytes or returns, so the loop ends on any input. EntropyData is
// a view into `file`, which must stay in memory while the picture is decoded.
bool ParseJpegMarkers(std::span<const UINT8> file, JpegPicture *picture) {
  ByteReader in(file);
  if (in.U8() != kMarkerPrefix || in.U8() != static_cast<UINT8>(JpegMarker::StartOfImage)) return false;

  bool haveFrame = false;
  for (;;) {
    if (in.U8() != kMarkerPrefix) return false;
    const UINT8 code = in.U8();
    const UINT16 length = in.U16BigEndian();
    // Without this test, a length of 0 or 1 would make the subtraction below go negative.
    if (length < kLengthFieldSize) return false;
    const std::span<const UINT8> body = in.Take(length - kLengthFieldSize);
    if (!in.Ok()) return false;

    switch (Classify(code)) {
      case Segment::Skip:
        break;
      case Segment::Frame:
        // A second frame is refused, as it would overwrite the size and sampling of the first.
        if (haveFrame || !ParseFrame(body, picture)) return false;
        haveFrame = true;
        break;
      case Segment::Huffman:
      case Segment::Quantisation:
        if (!LoadJpegTables(static_cast<JpegMarker>(code), body, &picture->Tables)) return false;
        break;
      case Segment::Restart: {
        ByteReader interval(body);
        // Stored even when it is not 0; Decodable refuses such a picture later.
        picture->RestartInterval = interval.U16BigEndian();
        if (!interval.Ok()) return false;
        break;
      }
      case Segment::Scan:
        // The walk stops at the first scan, so the frame and all six tables must come before it.
        if (!haveFrame || !ParseScanHeader(body)) return false;
        picture->EntropyData = in.Rest();
        return HasAllTables(picture->Tables);
      case Segment::Refuse:
        return false;
    }
  }
}
