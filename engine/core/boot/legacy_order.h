// Reading "LegacyDevOrder": groups of a u32 BBS device type, a u16 length
// (the length field and the entries) and u16 entries whose low byte is a
// BBS table index and whose high byte is 0xFF for a disabled device.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/types.h"

inline constexpr UINT16 kLegacyEntryDisabled = 0xFF00;
inline constexpr UINT16 kLegacyIndexMask = 0x00FF;
inline constexpr UINTN kLegacyGroupHeaderSize = 6;  // type and length
inline constexpr UINTN kLegacyGroupLengthOffset = 4;

struct LegacyOrderGroup {
  UINT32 Type = 0;
  UINTN Offset = 0;      // of the group in the variable
  UINTN Count = 0;       // entries
  UINTN NextOffset = 0;  // of the following group
  UINT16 Entry(std::span<const UINT8> order, UINTN i) const;
};

// The group at offset, or nothing when its length is 0, not below the
// variable's size, or runs past the end.
std::optional<LegacyOrderGroup> LegacyGroupAt(std::span<const UINT8> order, UINTN offset);

inline bool IsLegacyEntryEnabled(UINT16 entry) { return entry < kLegacyEntryDisabled; }
