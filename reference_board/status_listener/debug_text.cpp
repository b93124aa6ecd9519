#include "reference_board/status_listener/debug_text.h"

#include "platform/byte_reader.h"

namespace board {
namespace {

// The string-data record as reporters lay it out: the common header, the
// kind of string, and the address of its text.
#pragma pack(push, 1)
struct StringDataRecord {
  EFI_STATUS_CODE_DATA Header;
  UINT32 StringType;
  UINT64 String;
};
#pragma pack(pop)
static_assert(sizeof(StringDataRecord) == 32);

enum class StringType : UINT32 { Ascii = 0, Unicode = 1, Token = 2 };

UINTN CharacterSize(TextEncoding encoding) { return encoding == TextEncoding::Ucs2 ? 2 : 1; }

// The characters of region up to the first NUL character.
std::span<const UINT8> UpToTerminator(std::span<const UINT8> region, TextEncoding encoding) {
  const UINTN step = CharacterSize(encoding);
  ByteReader in(region);
  UINTN length = 0;
  while (in.Remaining() >= step) {
    const UINT16 c = step == 2 ? in.U16() : in.U8();
    if (c == 0) break;
    length += step;
  }
  return region.first(length);
}

}  // namespace

std::optional<DebugText> FindDebugText(const EFI_STATUS_CODE_DATA *data) {
  if (data == nullptr) return std::nullopt;
  const UINTN headerSize = data->HeaderSize;
  if (headerSize < sizeof(EFI_STATUS_CODE_DATA) || !(data->Type == gEfiStatusCodeDataTypeStringGuid))
    return std::nullopt;

  const auto *base = reinterpret_cast<const UINT8 *>(data);
  const std::span<const UINT8> record(base, headerSize + data->Size);
  ByteReader in(record);
  in.Seek(headerSize);
  const UINT32 type = in.U32();
  const UINT64 address = in.U64();
  if (!in.Ok() || address == 0) return std::nullopt;

  DebugText text;
  if (type == static_cast<UINT32>(StringType::Ascii)) {
    text.Encoding = TextEncoding::Ascii;
  } else if (type == static_cast<UINT32>(StringType::Unicode)) {
    text.Encoding = TextEncoding::Ucs2;
  } else {
    return std::nullopt;
  }

  const auto *start = reinterpret_cast<const UINT8 *>(static_cast<UINTN>(address));
  const UINTN recordStart = reinterpret_cast<UINTN>(base);
  const UINTN recordEnd = recordStart + record.size();
  std::span<const UINT8> region;
  if (address >= recordStart && address < recordEnd) {
    region = std::span<const UINT8>(start, static_cast<UINTN>(recordEnd - address));
  } else {
    region = std::span<const UINT8>(start, kMaxDetachedTextCharacters * CharacterSize(text.Encoding));
  }
  text.Bytes = UpToTerminator(region, text.Encoding);
  return text;
}

}  // namespace board
