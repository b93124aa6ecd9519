// Entry boxes of a board page over buffers the page owns: a text of a
// bounded length (shown plainly or hidden) or a number within a range.
// The box shows the buffer and stores what the user commits into it
// before the row's handler runs.
#pragma once

#include "ui/runtime/setup/node_items.h"

namespace item_kind {
inline constexpr UINT32 kBoardTextEntry = 0x10039;
inline constexpr UINT32 kBoardSecretEntry = 0x1003A;
inline constexpr UINT32 kBoardNumberEntry = 0x1003B;
}  // namespace item_kind

constexpr bool IsBoardEntryKind(UINT32 kind) {
  return kind >= item_kind::kBoardTextEntry && kind <= item_kind::kBoardNumberEntry;
}

// The item's data record. Text entries use Text and Capacity (characters,
// the terminator included); number entries use Number and Maximum.
struct BoardEntryRecord {
  CHAR16 *Text = nullptr;
  UINTN Capacity = 0;
  UINT16 *Number = nullptr;
  UINT16 Maximum = 0;
};

// The buffer's value as the box shows it; empty without a record.
DisplayBlock BoardEntryDisplay(const SetupNodeItem &item);
// The limits the box gets: the text's room or the number's range.
void *NewBoardEntryPayload(const SetupNodeItem &item);
// Stores a committed text (CHAR16, terminated) or number (UINT16): a text
// is cut to the buffer's room, a number to the maximum.
void StoreBoardEntry(const SetupNodeItem &item, const void *payload);

// A hidden entry's box hands over its text on Enter, as a plain one does.
void PrepareBoardEntryWidget(const SetupNode &node);
