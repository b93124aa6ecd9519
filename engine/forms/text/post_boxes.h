// The engine's own text boxes behind the post manager: message boxes with
// buttons or hot keys, the progress box, the timed information box, the
// box of text entry fields and the post menu. Each reads keys itself, also
// when its caller runs at TPL_CALLBACK.
#pragma once

#include "engine/forms/text/post_box_records.h"

// choice: the index of the chosen button, 0xFF when the box was not shown.
EFI_STATUS ShowTextMessageBox(const CHAR16 *title, const CHAR16 *message, UINT8 type, UINT8 *choice);
// Ends with a choice, or with one of the hot keys (written to key), or for
// type 0 without hot keys at the first key.
EFI_STATUS ShowTextMessageBoxEx(const CHAR16 *title, const CHAR16 *message, const CHAR16 *legend, UINT32 style,
                                UINT8 type, const UINT16 *options, UINT16 optionCount, const PostKeyRecord *hotKeys,
                                UINT16 hotKeyCount, UINT8 *choice, PostKeyRecord *key);

enum class ProgressBoxAction : UINT8 {
  Open = 1,
  Update = 2,
  Close = 3,
};
// box: the handle that Open writes and Update and Close take.
EFI_STATUS ShowProgressBox(UINT8 action, const CHAR16 *title, const CHAR16 *message, const CHAR16 *legend,
                           UINT64 percent, void **box, PostKeyRecord *key);
// With seconds 0 the box stays; otherwise a timer, written to event, ends
// it and it is gone from the screen at the next flush.
EFI_STATUS ShowInfoBox(const CHAR16 *title, const CHAR16 *message, UINT64 seconds, EFI_EVENT *event);
// EFI_ABORTED after Esc; on acceptance every item's buffer holds its text.
EFI_STATUS ShowTextEntryBox(EFI_HII_HANDLE hiiHandle, UINT16 title, TextEntryItem *items, UINT16 count,
                            TextEntryFilter filter);
// hiiHandle NULL: the engine's own strings. selection: the caller's index
// of the initial item in, of the chosen one out. EFI_ABORTED when the
// menu is left without a choice.
EFI_STATUS ShowPostMenu(EFI_HII_HANDLE hiiHandle, UINT16 title, UINT16 legend, PostMenuItem *items, UINT16 count,
                        UINT16 *selection);
