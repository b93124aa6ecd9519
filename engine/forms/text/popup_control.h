// A framed box centred on the text screen, with a title.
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

 protected:
  CHAR16 *title_ = nullptr;
  UINT8 initialised_ = 0;
  UINT8 framed_ = 1;
};
