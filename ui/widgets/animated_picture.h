// A busy indicator that moves by itself: a picture that spins, a still
// picture, or a sequence of frame pictures (1844 down to 1839, or 1854
// down to 1845), one frame per period. The page sets spinImageId or
// stillImageId, the mode, and an optional tick callback, and switches it
// on and off with EnableAnimation. Pictures come from the control's image
// package (property 367).
#pragma once

#include "ui/runtime/timing/animation.h"
#include "ui/widgets/widget.h"

enum class AnimatedPictureMode : UINT8 {
  SixFrames = 0,
  TenFrames = 1,
  Fast = 2,
  FastToo = 3,
  Slow = 4,
  Medium = 5,
};

inline constexpr UINT32 kSixFrameFirstImage = 1844;
inline constexpr UINT32 kTenFrameFirstImage = 1854;
inline constexpr UINT16 kSpinStepDegrees = 24;
inline constexpr UINT32 kAnimatedPictureStartPeriodMs = 50;

class CAnimatedPicture : public CWidget, public CAnimationListener {
 public:
  using TickCallback = void (*)(void *context, UINT64 ticks);

  explicit CAnimatedPicture(CView *parentView);
  ~CAnimatedPicture() override;

  void Draw(CSurface *surface) override;
  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override { CControl::OnHover(x, y, state, target); }
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override { CControl::OnLeave(x, y, state, target); }
  bool OnKey(UINT32 action) override { return CControl::OnKey(action); }
  void SetState(ControlState state) override;

  // Sets the period and the frame sequence; an unknown mode changes
  // nothing.
  void SetMode(UINT8 mode);
  // Both clear the tick count; off also stops the spin at 0 degrees (the
  // frame index stays).
  void EnableAnimation(bool on);
  // The end of a period: the callback, the next angle and frame, a redraw.
  void NextFrame();
  // The picture the next draw shows.
  UINT32 CurrentImageId() const;

  void OnFinish(AnimationTiming &timing) override { NextFrame(); }

  bool IsRunning() const { return running_; }
  const AnimationTiming &Timing() const { return animation_; }
  UINT16 SpinAngle() const { return spinAngle_; }
  INT32 FrameIndex() const { return frameIndex_; }
  UINT64 TickCount() const { return tickCount_; }

  // Set by the page.
  UINT16 spinImageId = 0;
  UINT16 stillImageId = 0;
  TickCallback tickCallback = nullptr;
  void *tickContext = nullptr;
  bool spinEnabled = true;

 private:
  AnimationTiming animation_;
  UINT16 spinAngle_ = 0;
  bool running_ = false;
  UINT64 tickCount_ = 0;
  INT32 frameIndex_ = 0;
  bool longSequence_ = false;
};
