// A divider between parts of a panel: a hairline along the view's far edge,
// a bar that fills the view, or that bar fading out from one end, both ends
// or the middle. It draws in the view's foreground colour.
#pragma once

#include "ui/runtime/views/controller.h"

enum class DividerStyle : INT32 {
  Hairline = 0,
  Bar = 1,
  FadeFromRight = 4,   // brightest at the far end, fading to transparent black
  FadeFromLeft = 5,    // brightest at the near end, fading to the colour made transparent
  FadeFromCentre = 6,  // brightest in the middle, fading to transparent black
};

enum class DividerOrientation : INT32 { Horizontal = 0, Vertical = 1 };

class CDividerController : public CController {
 public:
  // Makes the divider's view under parentView and attaches to it.
  explicit CDividerController(CView *parentView, DividerStyle style = DividerStyle::Bar,
                              DividerOrientation orientation = DividerOrientation::Horizontal);

  void Draw(CSurface *surface) override;

  DividerStyle Style = DividerStyle::Bar;
  DividerOrientation Orientation = DividerOrientation::Horizontal;
};
