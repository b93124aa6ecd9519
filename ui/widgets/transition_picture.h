// A picture that gives way to another in 400 ms: the new one (front view)
// slides in from the right, or in grow mode widens from the left edge,
// while the old one (back view) fades out. The page puts the old picture
// on BackView() itself (SetImageById with the control's image package),
// sets growMode, gives the new id with SetImageId and calls
// StartTransition. A click sends the owner event 9.
#pragma once

#include "ui/runtime/timing/animation.h"
#include "ui/widgets/widget.h"

inline constexpr UINT32 kTransitionMs = 400;

class CTransitionPicture : public CWidget, public CAnimationListener {
 public:
  explicit CTransitionPicture(CView *parentView);
  ~CTransitionPicture() override;

  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override;
  bool OnKey(UINT32 action) override { return CControl::OnKey(action); }
  void OnFocus() override { CControl::OnFocus(); }
  void OnBlur() override { CControl::OnBlur(); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const PropertyRecord *list) override;
  void UpdateVisuals() override;

  // The control's picture, shown at once on the front view.
  void SetImageId(UINT16 id);
  // A transition still running ends at its final state first.
  void StartTransition();
  void StepTransition(double progress);
  void FinishTransition();

  void OnProgress(AnimationTiming &timing, double progress) override { StepTransition(progress); }
  void OnFinish(AnimationTiming &timing) override { FinishTransition(); }

  CView *FrontView() const { return front_; }
  CView *BackView() const { return back_; }
  bool IsRunning() const { return running_; }
  const AnimationTiming &Timing() const { return animation_; }

  // Nonzero: the new picture grows instead of sliding.
  INT32 growMode = 0;

 private:
  void ShowControlImage(CView *view);

  CView *front_ = nullptr;
  CView *back_ = nullptr;
  AnimationTiming animation_;
  UINT8 startAlpha_ = 0;
  UINT8 endAlpha_ = 0;
  bool running_ = false;
  INT32 fromX_ = 0;
  INT32 fromY_ = 0;
  INT32 toX_ = 0;
  INT32 toY_ = 0;
  INT32 homeX_ = 0;
  INT32 homeY_ = 0;
  INT32 homeWidth_ = 0;
  INT32 homeHeight_ = 0;
};
