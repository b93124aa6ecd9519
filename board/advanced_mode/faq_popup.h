// The FAQ pop-up: a card over the bottom bar pointing to the FAQ page. It
// rises while the pointer is on its button and stays up once chosen.
#pragma once

#include <span>

#include "ui/widgets/page_table.h"

std::span<const PageTableRow> FaqPopupRows();
void BuildFaqPopup();
void ShowFaqPopup(SetupNodeItem *button);
// Brings the pop-up's view to the front (raise) or sends it to the back.
void RaiseFaqPopup(bool raise);
