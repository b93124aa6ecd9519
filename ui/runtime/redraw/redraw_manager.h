// Turns requests from views into one render and one compose per turn of the
// event loop. It keeps the list of changed screen rectangles, composes the
// view tree into the full-screen bitmap only inside them, and copies exactly
// those rectangles to the screen.
#pragma once

#include "ui/runtime/loop/listeners.h"
#include "ui/runtime/redraw/dirty_list.h"
#include "ui/runtime/views/redraw_target.h"
#include "ui/runtime/views/view_lifetime.h"
#include "ui/runtime/views/view_rect.h"

class CSurface;

class CRedrawManager final : public CEventCallback,
                             public CCursorMover,
                             public CViewRedrawTarget,
                             public CViewLifetimeObserver {
 public:
  // Draws into a bitmap of the root view's size, remade only when that size
  // changed since the last run; registers with the event loop once. The
  // whole screen is dirty afterwards, so every run starts with a full frame.
  void Attach(CView *root);
  void SetCursorView(CView *view) { cursorView_ = view; }
  void SetTooltipView(CView *view) { tooltipView_ = view; }
  // Forgotten when the view dies, also before Attach has run.
  void SetPageView(CView *view) {
    AddViewLifetimeObserver(this);
    pageView_ = view;
  }
  CView *CursorView() const { return cursorView_; }
  CView *TooltipView() const { return tooltipView_; }
  CView *PageView() const { return pageView_; }
  // Places the cursor view's top-left corner at the pointer.
  void MoveCursor(INT32 x, INT32 y) override;

  void MarkViewDirty(CView *view) override;
  void InvalidateView(CView *view) override;
  CView *GetRootView() override { return rootView_; }
  UINT32 *GetScreenPixels() override;

  void OnEvent(LoopEvent kind, UINT32 parameter) override;
  void OnViewDying(CView *view) override;

  // Adds a screen rectangle to the dirty list and asks for a compose.
  void AddDirtyRect(const ViewRect &r);
  const CDirtyList &DirtyList() const { return dirty_; }
  CSurface *Bitmap() const { return bitmap_; }

 private:
  friend CRedrawManager *GetRedrawManager();
  CRedrawManager() = default;

  void Render();
  void Compose();

  bool composePending_ = false;
  bool renderPending_ = false;
  bool registered_ = false;
  UINT32 renderCallbackIndex_ = 0;
  UINT32 composeCallbackIndex_ = 0;
  CView *rootView_ = nullptr;
  CView *cursorView_ = nullptr;
  CView *tooltipView_ = nullptr;
  CView *pageView_ = nullptr;
  CSurface *bitmap_ = nullptr;
  CDirtyList dirty_;
};

// Made on first use; never destroyed.
CRedrawManager *GetRedrawManager();
