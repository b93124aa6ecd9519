// The frame the save summary and the change log share: a card with a
// title, a line of text, a divider, the list of changes and the buttons.
// Each opening builds its pop-up anew.
#pragma once

#include "board/change_log/change_entries.h"
#include "ui/runtime/setup/board_list.h"
#include "ui/runtime/setup/setup_node.h"

// The rows' own ids; a row's layout group is its own id + kLayoutOffset.
namespace change_popup {
inline constexpr UINT32 kRoot = 40960;
inline constexpr UINT32 kTitle = 40964;
inline constexpr UINT32 kText = 40965;
inline constexpr UINT32 kDivider = 40966;
inline constexpr UINT32 kList = 40967;
inline constexpr UINT32 kFirstButton = 40968;
inline constexpr UINT32 kSecondButton = 40969;
inline constexpr INT32 kLayoutOffset = 10;
}  // namespace change_popup

struct ChangePopupTexts {
  UINT16 Title = 0;
  UINT16 Text = 0;
  UINT16 FirstButton = 0;
  ItemHandler FirstHandler = nullptr;
  // 0: the first button is the only one.
  UINT16 SecondButton = 0;
  ItemHandler SecondHandler = nullptr;
};

// Builds the pop-up with its list bound to list; null when out of memory.
SetupNode *BuildChangePopup(const ChangePopupTexts &texts, BoardListRecord *list);
// Releases the pop-up's widgets and frees its nodes; *root becomes null.
void ReleaseChangePopup(SetupNode **root);
// The item of the pop-up's first button, for the focus.
SetupNodeItem *ChangePopupFirstButton(SetupNode *root);

// The list's text when there is nothing to show, in English.
inline constexpr CHAR16 kNoChangesText[] = u"You have not made any changes to the BIOS settings.";
// That text in the language now in force (the English one when the
// engine's strings lack it); valid until the next call.
const CHAR16 *NoChangesText();

// The lines the list shows at most (its rows are counted in a byte); the
// log keeps every change.
inline constexpr UINT32 kMaxListedChanges = 255;

// What a change list shows: one line per entry, or the one line that says
// there is nothing to show.
struct ChangeListLines {
  const CHAR16 *Lines[kMaxListedChanges] = {};
};
// Binds list to the first kMaxListedChanges of entries, or to
// NoChangesText() when there are none. The lines borrow entries' texts.
void ListChangeLines(const ChangeEntries &entries, ChangeListLines *lines, BoardListRecord *list);

// "Cancel": the current form page comes back in front.
void ReturnToCurrentFormPage(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
