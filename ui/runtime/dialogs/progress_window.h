// The progress window: another driver's progress pop-up shown graphically,
// a title, a text, a bar and the percentage. Each call runs one turn of a
// nested loop, so the caller's work goes on between updates.
#pragma once

#include "platform/uefi/protocols/hii.h"
#include "ui/runtime/setup/setup_node.h"

enum class ProgressAction : UINT8 {
  Open = 1,
  Update = 2,
  Close = 3,
};

namespace item_kind {
inline constexpr UINT32 kProgressRoot = 0x10120;
inline constexpr UINT32 kProgressBar = 0x10121;
}  // namespace item_kind

// The bar item's record: the percentage shown.
struct ProgressValueRecord {
  UINT32 Percent = 0;
};

// EFI_NOT_READY without a text console (nothing is shown); EFI_UNSUPPORTED
// for an update without a handle; else EFI_SUCCESS. Other actions do
// nothing.
EFI_STATUS ShowProgressPopup(UINT8 action, const CHAR16 *title, const CHAR16 *text, UINT64 percent, void **handle);

// Shows percent in the open window and draws it without reading input,
// for a caller whose work keys and clicks must not interrupt. EFI_NOT_READY
// when no window is up.
EFI_STATUS RedrawProgressPopup(UINT64 percent);

// The window's root while it is up, else null.
SetupNode *ProgressWindowNode();
// The engine string the percentage is shown in; the same for every update.
EFI_STRING_ID ProgressPercentStringId();
