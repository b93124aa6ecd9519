// A controller that owns its view: it makes the view under a parent view,
// attaches itself, adds a clipping content view inside it and draws a
// rounded panel (drop shadow, border stroke, fill) as the view's content.
// A left press can start one of three behaviours: move, resize or fling.
#pragma once

#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/press_behaviour.h"

class CPanel : public CController {
 public:
  explicit CPanel(CView *parentView);
  ~CPanel() override;

  void Draw(CSurface *surface) override;
  CPanel *GetPanel() override { return this; }
  void OnLeftDown(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) override;
  // The content view keeps the insets on both sides.
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  CView *GetContentView() const { return contentView_; }
  INT32 GetContentInsetX() const { return contentInsetX_; }
  INT32 GetContentInsetY() const { return contentInsetY_; }
  // Moves the content view to the new insets and sizes it.
  void SetContentInsets(INT32 x, INT32 y);

  UINT32 GetFillColor() const { return fillColor_; }
  void SetFillColor(UINT32 argb) { fillColor_ = argb; }
  UINT32 GetBorderColor() const { return borderColor_; }
  void SetBorderColor(UINT32 argb) { borderColor_ = argb; }
  UINT32 GetShadowColor() const { return shadowColor_; }
  void SetShadowColor(UINT32 argb) { shadowColor_ = argb; }
  INT32 GetCornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(INT32 radius) { cornerRadius_ = radius; }
  // The shape is inset by this much; the shadow's blur radius is 2 less.
  INT32 GetShadowInset() const { return shadowInset_; }
  void SetShadowInset(INT32 inset) { shadowInset_ = inset; }

  // The press behaviours, tested in this order. The panel owns the
  // behaviours installed; a flag without a behaviour still takes the press.
  bool GetMoveOnPress() const { return moveOnPress_; }
  void SetMoveOnPress(bool on) { moveOnPress_ = on; }
  bool GetResizeOnPress() const { return resizeOnPress_; }
  void SetResizeOnPress(bool on) { resizeOnPress_ = on; }
  bool GetFlingOnPress() const { return flingOnPress_; }
  void SetFlingOnPress(bool on) { flingOnPress_ = on; }
  CPressBehaviour *GetDragTracker() const { return dragTracker_; }
  void SetDragTracker(CPressBehaviour *tracker);
  CPressBehaviour *GetResizeTracker() const { return resizeTracker_; }
  void SetResizeTracker(CPressBehaviour *tracker);
  CPressBehaviour *GetDragAnimator() const { return dragAnimator_; }
  void SetDragAnimator(CPressBehaviour *animator);

 protected:
  INT32 contentInsetX_ = 30;
  INT32 contentInsetY_ = 30;
  UINT32 fillColor_ = 0x80FFFFFF;
  UINT32 borderColor_ = 0xFF404040;
  UINT32 shadowColor_ = 0xFF000000;
  INT32 cornerRadius_ = 5;
  INT32 shadowInset_ = 10;
  bool moveOnPress_ = false;
  bool resizeOnPress_ = false;
  bool flingOnPress_ = false;
  CPressBehaviour *dragTracker_ = nullptr;
  CPressBehaviour *resizeTracker_ = nullptr;
  CPressBehaviour *dragAnimator_ = nullptr;
  CView *contentView_ = nullptr;
};
