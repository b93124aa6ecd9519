// The modal text entry of the string and password controls: a box over
// the page that takes keys until Enter accepts or Esc cancels the text.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/text/popup_edit_control.h"

enum class EditOutcome : UINT8 {
  Accepted = 0,
  Cancelled = 1,
};

// Runs the box on the shared action object, with the console cursor at
// the typed text. Cancelled without the shared action object.
EditOutcome RunPopupEdit(PopupEditControl &edit);
// An open box under the title for up to maxLength characters starting
// from *text; on acceptance *text is replaced by a pool copy of the
// entered text. EFI_SUCCESS also when cancelled (*text kept).
EFI_STATUS RunStringEdit(const ControlInfo &question, const CHAR16 *title, UINT16 maxLength, CHAR16 **text);
// The same masked and starting empty; *text a new pool text, to be wiped.
// EFI_UNSUPPORTED when cancelled.
EFI_STATUS PromptPasswordText(const ControlInfo &question, const CHAR16 *title, UINT16 maxLength, CHAR16 **text);
