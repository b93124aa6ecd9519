// The graphical post menu: the caller's menu items offered as a list in a
// pop-up that runs its own nested loop until a row is chosen or the list
// is left.
#pragma once

#include "engine/forms/text/post_box_records.h"
#include "ui/runtime/dialogs/option_list_state.h"

// The rows offered for items: every item except hidden ones (kinds Hidden
// and ExitKey, and the hidden text id), in order, each with its own index.
// Null with *count 0 when none is offered or the allocation fails.
OptionListRow *CollectOptionListRows(const PostMenuItem *items, UINT16 itemCount, UINT16 *count);

// The caller's index of the chosen row, by the row's own index (two items
// may share a text).
EFI_STATUS MapOptionListChoice(const OptionListState &state, UINT16 *selection);

// EFI_INVALID_PARAMETER without items or selection, EFI_OUT_OF_RESOURCES
// when an allocation fails, EFI_SUCCESS with the chosen item's index in
// *selection, EFI_UNSUPPORTED when the list was left without a choice.
EFI_STATUS ShowOptionListPopup(EFI_HII_HANDLE handle, UINT16 titleId, UINT16 helpId, const PostMenuItem *items,
                               UINT16 count, UINT16 *selection);

// The pop-up's root while it is shown.
struct SetupNode;
SetupNode *OptionListPopupNode();
