// The FAQ pop-up: a card over the bottom bar pointing to the FAQ page. It
// rises while the pointer is on its button and stays up once chosen, just
// above that button, whichever page the button is on.
#pragma once

#include <span>

#include "ui/runtime/views/view_rect.h"
#include "ui/widgets/page_table.h"

std::span<const PageTableRow> FaqPopupRows();
void BuildFaqPopup();
void ShowFaqPopup(SetupNodeItem *button);
// Brings the pop-up's view to the front (raise), placed by its button, or
// sends it to the back.
void RaiseFaqPopup(SetupNodeItem *button, bool raise);

struct PopupSpot {
  INT32 X = 0;
  INT32 Y = 0;
};
// Where a pop-up of width x height goes for a button at (x, y) of size
// buttonWidth x buttonHeight: just above it, sharing its left edge, or its
// right edge when there is no room to the right; below the button when
// there is no room above; always inside the screen.
PopupSpot PopupSpotByButton(const ViewRect &button, INT32 width, INT32 height, INT32 screenWidth, INT32 screenHeight);
