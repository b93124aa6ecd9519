// Turns the event loop's pointer events into calls on views: hover and
// leave, press, drag, release and click on the view under the pointer
// within the hit-test root. The views it remembers are forgotten the moment
// they die, and each call holds a reference to its view, so a handler may
// remove its own view.
#pragma once

#include <vector>

#include "ui/runtime/loop/listeners.h"
#include "ui/runtime/views/view_lifetime.h"

class CInputDispatcher final : public CPointerListener, public CViewLifetimeObserver {
 public:
  static constexpr INT32 kNoPress = -1;
  // A release farther than this from its press, on either axis, is no click.
  static constexpr INT32 kClickSlop = 20;

  void OnMove(INT32 x, INT32 y, UINT32 flags) override;
  void OnLeftDown(INT32 x, INT32 y, UINT32 flags) override;
  void OnLeftUp(INT32 x, INT32 y, UINT32 flags) override;
  void OnRightDown(INT32 x, INT32 y, UINT32 flags) override;
  void OnRightUp(INT32 x, INT32 y, UINT32 flags) override;
  void OnMiddleDown(INT32 x, INT32 y, UINT32 flags) override;
  void OnExtraButtonA(INT32 x, INT32 y, UINT32 flags) override;
  void OnExtraButtonB(INT32 x, INT32 y, UINT32 flags) override;
  void OnExtraButtonC(INT32 x, INT32 y, UINT32 flags) override;
  void ClearHover() override;
  void CancelPress() override;

  void OnViewDying(CView *view) override;

  // The subtree that is hit-tested; the previous root is kept on a stack.
  void PushHitRoot(CView *root);
  void PopHitRoot();
  CView *HitRoot() const { return hitRoot_; }
  // A pop-up that takes all pointer input while it is up: only its views
  // are hit, so a click beside it reaches nothing behind. Null: none.
  void SetPointerOwner(CView *owner) { pointerOwner_ = owner; }
  CView *PointerOwner() const { return pointerOwner_; }

  CView *HoverView() const { return hoverView_; }
  CView *CapturedView() const { return capturedView_; }
  bool HasPress() const { return pressX_ != kNoPress; }
  CKeyListener *FocusManager() const { return focusManager_; }
  // The key face: sends keys to the view it was told has the focus. Nothing
  // registers it; keys reach views through the focus manager.
  CKeyListener *KeyFace() { return &keyFace_; }
  UINT32 ListenerIndex() const { return listenerIndex_; }

  // While set, the pointer does nothing but forget its press.
  bool InputDisabled = false;

 private:
  friend CInputDispatcher *GetInputDispatcher();
  CInputDispatcher() = default;

  class CKeyFace final : public CKeyListener {
   public:
    explicit CKeyFace(CInputDispatcher &owner) : owner_(owner) {}
    void OnKey(KeyAction action) override;
    void Reset() override;
    void SetFocus(CView *view) override;
    CView *FocusedView = nullptr;

   private:
    CInputDispatcher &owner_;
  };

  bool Active() const { return !InputDisabled && hitRoot_ != nullptr; }
  CView *Hit(INT32 x, INT32 y, UINT32 flags) const;
  CView *FocusedView() const;

  CKeyFace keyFace_{*this};
  std::vector<CView *> rootStack_;
  CView *hitRoot_ = nullptr;
  CView *pointerOwner_ = nullptr;
  CView *capturedView_ = nullptr;
  UINT32 listenerIndex_ = 0;
  CView *hoverView_ = nullptr;
  INT32 pressX_ = kNoPress;
  INT32 pressY_ = kNoPress;
  CKeyListener *focusManager_ = nullptr;
};

// Made on first use with the focus manager; both register with the event
// loop. Never destroyed.
CInputDispatcher *GetInputDispatcher();
// The dispatcher when it has been made, without making it.
CInputDispatcher *FindInputDispatcher();
