// The layout of the text-mode setup screen: where the six frames of a page
// sit on a 100x31 or an 80x24 screen, and the indents and label column the
// controls use. SetDefaultScreenLayout picks the text mode and the layout
// that match the text screen buffer.
#pragma once

#include "platform/uefi/types.h"

enum class FrameType : UINT32 {
  Controls = 0,
  Title = 1,
  ItemHelp = 2,
  KeyHelp = 3,
  MenuBar = 4,
  StatusLine = 5,
  Empty = 7,
};

inline constexpr UINTN kFrameCount = 6;

#pragma pack(push, 1)
struct FrameLayoutRow {
  UINT32 Type;   // a FrameType
  UINT32 Shown;  // 0: the frame draws nothing
  UINT8 Width;
  UINT8 Height;
  UINT8 Top;
  UINT8 Left;
  UINT8 Foreground;
  UINT8 Background;
  UINT8 Reserved[6];
};
#pragma pack(pop)
static_assert(sizeof(FrameLayoutRow) == 20);

// The board pages' screen position of their text layout, (53, 12) on an
// 80-column screen.
struct BoardTextLayoutRecord {
  UINT8 Column = 53;
  UINT8 Row = 12;
};
extern BoardTextLayoutRecord gBoardTextLayout;

extern const FrameLayoutRow kFrameLayout80x24[kFrameCount];
extern const FrameLayoutRow kFrameLayout100x31[kFrameCount];
// The table in use; rows in the order title, menu bar, controls, item
// help, key help, status line.
extern const FrameLayoutRow *gFrameLayout;
// Columns from a frame's left edge to its controls.
extern UINT8 gControlIndent;
// Columns from a control's left edge to its value.
extern UINT8 gLabelColumn;
extern UINT8 gPromptIndent;

// The row of the table in use with the frame type; NULL when none of its
// six rows has it.
const FrameLayoutRow *FindFrameLayout(FrameType type);

// Selects the text mode of the text screen buffer, then the indents, the
// label column (24, or 37 on 100 columns) and the frame table.
void SetDefaultScreenLayout();
