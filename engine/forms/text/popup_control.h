// A framed box centred on the text screen, with a title, and in the legend
// layout a title box above and a legend box below it.
#pragma once

#include "engine/forms/text/engine_object.h"

class PopupControl : public ControlObject {
 public:
  ~PopupControl() override;
  EFI_STATUS Initialize(const void *source) override;
  // Fits the box to the screen, centres it and draws box and title.
  EFI_STATUS Draw() override;
  EFI_STATUS SetFocus(bool focus) override;

  // Takes a copy of the title (NULL: none).
  EFI_STATUS SetTitle(const CHAR16 *title);
  // Turns on the legend layout with a copy of the legend (NULL: an empty
  // legend box).
  EFI_STATUS SetLegendLayout(const CHAR16 *legend);
  void SetFramed(bool framed) { framed_ = framed ? 1 : 0; }
  // The colours of the pop-ups in the colour scheme.
  void UsePopupColours();
  // Rows the legend layout adds above and below the box.
  UINT16 TitleRows() const;
  UINT16 LegendRows() const;

 protected:
  void DrawTitle(UINTN row);

  CHAR16 *title_ = nullptr;
  CHAR16 *boxLegend_ = nullptr;
  UINT8 initialised_ = 0;
  UINT8 framed_ = 1;
  UINT16 legendMode_ = 0;
};
