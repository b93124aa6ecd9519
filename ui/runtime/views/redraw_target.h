// What the view tree needs of whoever puts it on the screen: the redraw
// manager registers itself here. With no target the tree still works (it
// marks itself dirty and renders when asked) but nothing reaches a screen.
#pragma once

#include "platform/uefi/types.h"

class CView;

class CViewRedrawTarget {
 public:
  // The view has already marked itself dirty (CView::OnDirty ran); the
  // target only has to ask for a render pass this turn.
  virtual void MarkViewDirty(CView *view) = 0;
  // The view's current screen area (bounds, glow, rotation) must be
  // composed again.
  virtual void InvalidateView(CView *view) = 0;
  // The root of everything drawn, or NULL before start-up.
  virtual CView *GetRootView() = 0;
  // The full-screen ARGB pixels that compose draws into, root width x
  // height, rows of width x 4 bytes; NULL when there is no screen bitmap.
  virtual UINT32 *GetScreenPixels() = 0;

 protected:
  ~CViewRedrawTarget() = default;
};

void SetViewRedrawTarget(CViewRedrawTarget *target);
CViewRedrawTarget *GetViewRedrawTarget();
