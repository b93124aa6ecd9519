// The controller of the page layer and holder of the graphical setup's root
// objects: the root view covering the screen, the page layer (its view),
// the cursor, the tooltip box and the screen size. One for the power-on,
// filled in by the start-up of the graphical setup.
#pragma once

#include "ui/runtime/views/controller.h"

class CLabelBox;

class CRootController : public CController {
 public:
  CRootController() = default;
  // Detaches from the page layer and destroys the root view outright.
  ~CRootController() override;

  CView *RootView = nullptr;
  CController *Cursor = nullptr;
  CLabelBox *Tooltip = nullptr;
  UINT32 ScreenWidth = 0;
  UINT32 ScreenHeight = 0;
};

// The singleton, made on first use; its only reference is its own.
CRootController *GetRootController();
