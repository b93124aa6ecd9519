// The item kinds that the node code treats itself: those of engine items,
// and the board kinds whose display data needs no record of the page that
// built them.
#pragma once

#include "platform/uefi/types.h"

namespace item_kind {
// Engine items.
inline constexpr UINT32 kPrompt = 0x10000;
inline constexpr UINT32 kHelp = 0x10001;
inline constexpr UINT32 kValue = 0x10002;
inline constexpr UINT32 kReadout = 0x10005;
inline constexpr UINT32 kFormPageNode = 0x10010;
inline constexpr UINT32 kFormPage = 0x10011;
inline constexpr UINT32 kQuestionRow = 0x10012;
inline constexpr UINT32 kActivePrompt = 0x40001;  // a prompt that always takes input

// The advanced mode's frame: its tick refreshes the timed questions of the
// form page shown.
inline constexpr UINT32 kAdvancedFrame = 0x10014;

// Board items: texts by the string id at the start of their data record.
inline constexpr UINT32 kBoardLabel = 0x10013;
inline constexpr UINT32 kBoardButton = 0x10015;
inline constexpr UINT32 kBoardFocusLabel = 0x10027;
inline constexpr UINT32 kBoardHoverLabel = 0x10028;
inline constexpr UINT32 kDialogLabel = 0x10030;
inline constexpr UINT32 kBoardBootEntry = 0x10073;
// Board lists that show an empty text.
inline constexpr UINT32 kOptionListRows = 0x1001E;
inline constexpr UINT32 kBoardList = 0x10029;
// Roots of dialogs, and board items whose cancel ends the dialog that runs.
inline constexpr UINT32 kDialogRoot = 0x10100;
inline constexpr UINT32 kPasswordDialogRoot = 0x10140;
inline constexpr UINT32 kBoardCancelList = 0x1001B;
inline constexpr UINT32 kBoardCancelPage = 0x1001C;
// Board items whose text only the page that built them can read
// (gBoardPages.GetBoardItemText): the advanced mode's tabs and parent links.
inline constexpr UINT32 kTopMenuEntry = 0x10004;
inline constexpr UINT32 kParentLink = 0x10018;
// The favourites page's tabs, tree items and favourites: their texts come
// from the board too, and tree items hear when they gain the focus.
inline constexpr UINT32 kPinlistEntry = 0x41001;
// The advanced mode's hardware monitor: its tick refreshes a reading.
inline constexpr UINT32 kMonitorPanel = 0x10019;
// Board items that never show data, and never take input.
inline constexpr UINT32 kBoardStatic = 0x10017;
inline constexpr UINT32 kBoardStaticButton = 0x10026;
inline constexpr UINT32 kBoardNothing = 0x10084;
// A board page's root whose handler hears the Escape no widget used.
inline constexpr UINT32 kBoardKeyRoot = 0x41006;
}  // namespace item_kind

// Board data records that start with the string id of their text.
struct BoardTextRecord {
  UINT16 StringId = 0;
};
