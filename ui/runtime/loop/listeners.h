// The interfaces through which the event loop reaches the rest of the
// graphical setup: key listeners (the focus manager), pointer listeners
// (the input dispatcher, drags), periodic tick listeners (the timer
// service) and event callbacks (redraw and animation).
#pragma once

#include <span>

#include "engine/core/hook_defaults/key_actions.h"
#include "platform/uefi/types.h"

class CView;

// What a key listener's Navigate answers.
enum class FocusNavigation : UINT32 {
  Previous = 1,        // the previous enabled entry from the current one
  Next = 2,            // the next enabled entry from the current one
  Oldest = 3,          // the first announced entry, enabled or not
  Newest = 4,          // the last announced entry, enabled or not
  LastFocusable = 5,   // the last enabled entry
  FirstFocusable = 6,  // the first enabled entry
  Current = 7,         // the entry holding the focus
};

class CKeyListener {
 public:
  virtual ~CKeyListener() = default;

  virtual void OnKey(KeyAction action) = 0;
  virtual void AddFocusable(CView *view, bool enabled) {}
  virtual void FocusFirst() {}
  virtual void MoveFocusable(std::span<CView *const> views) {}
  virtual void InsertFocusables(CView *anchor, std::span<CView *const> views) {}
  virtual void RemoveFocusables(CView *anchor, std::span<CView *const> views) {}
  virtual void Reset() {}
  virtual void EnsureFocus() {}
  virtual void SetFocus(CView *view) {}
  virtual void DropFocus(CView *view) {}
  // Stores the answer into *out, or leaves it untouched when there is none.
  virtual void Navigate(FocusNavigation kind, CView **out) {}
};

// Coordinates are absolute screen pixels; the loop passes flags 0.
class CPointerListener {
 public:
  virtual ~CPointerListener() = default;

  virtual void OnMove(INT32 x, INT32 y, UINT32 flags) {}
  virtual void OnLeftDown(INT32 x, INT32 y, UINT32 flags) {}
  virtual void OnLeftUp(INT32 x, INT32 y, UINT32 flags) {}
  virtual void OnRightDown(INT32 x, INT32 y, UINT32 flags) {}
  virtual void OnRightUp(INT32 x, INT32 y, UINT32 flags) {}
  virtual void OnMiddleDown(INT32 x, INT32 y, UINT32 flags) {}
  virtual void OnExtraButtonA(INT32 x, INT32 y, UINT32 flags) {}
  virtual void OnExtraButtonB(INT32 x, INT32 y, UINT32 flags) {}
  virtual void OnExtraButtonC(INT32 x, INT32 y, UINT32 flags) {}
  virtual void ClearHover() {}
  // Forget the press in progress, so that the next left release is no click.
  virtual void CancelPress() {}
};

// What follows the pointer on the screen: the redraw manager's cursor view.
class CCursorMover {
 public:
  virtual ~CCursorMover() = default;
  virtual void MoveCursor(INT32 x, INT32 y) = 0;
};

class CTickListener {
 public:
  virtual ~CTickListener() = default;
  virtual void OnTick() = 0;
};

// The kinds of event callback the loop fires.
enum class LoopEvent : UINT32 {
  Render = 1,         // bring view caches up to date
  Compose = 2,        // compose the dirty rectangles and copy them out
  AnimationTick = 3,  // advance the running animations
};

class CEventCallback {
 public:
  virtual ~CEventCallback() = default;
  virtual void OnEvent(LoopEvent kind, UINT32 parameter) = 0;
};
