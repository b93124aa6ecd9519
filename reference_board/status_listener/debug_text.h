// Finding the text of a debug status-code record. A string-data record
// names its text through a pointer; the text is read only as far as the
// record's own sizes allow when it lies inside the record, so a record that
// claims less than its text is cut rather than over-read.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/protocols/status_code.h"

namespace board {

enum class TextEncoding : UINT32 { Ascii, Ucs2 };

struct DebugText {
  TextEncoding Encoding = TextEncoding::Ascii;
  std::span<const UINT8> Bytes;  // the characters, without a terminator
};

// The text of a string-data record, or nothing for any other record or a
// record whose header does not hold together.
std::optional<DebugText> FindDebugText(const EFI_STATUS_CODE_DATA *data);

// Text that lies outside its record ends at its terminator or after this
// many characters.
inline constexpr UINTN kMaxDetachedTextCharacters = 4096;

}  // namespace board
