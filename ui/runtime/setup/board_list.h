// The record behind a board page's option list (item kinds kOptionListRows
// and kBoardList, payload kind OptionList): the page keeps the texts, and
// one callback both fills them and hears which row was chosen.
#pragma once

#include "platform/uefi/types.h"

struct SetupNodeItem;

// The choices the callback is given besides a row index.
inline constexpr INT32 kBoardListFill = -1;    // put the texts in before the list is shown
inline constexpr INT32 kBoardListEscape = -2;  // the list was left with Escape

struct BoardListRecord {
  // The list's title, first as in every board text record; 0 none.
  UINT16 StringId = 0;
  INT32 (*Callback)(SetupNodeItem *item, INT32 *choice) = nullptr;
  // Count texts, owned by the page; a null text shows an empty row.
  const CHAR16 *const *Texts = nullptr;
  UINT32 Count = 0;
};

// The record of a board list item; null for any other item.
BoardListRecord *BoardListOf(const SetupNodeItem *item);
