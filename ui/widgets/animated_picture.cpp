/*
 * Moves a picture by itself, either by turning it or by stepping through frame pictures. Each
 * finished period arrives through OnFinish in NextFrame, which advances angle and frame together
 * and marks the view dirty; the following Draw picks the image and turns the canvas for a spinning
 * one. SetMode changes only the period and the sequence, while EnableAnimation starts and stops
 * the movement.
 */
#include "ui/widgets/animated_picture.h"

#include "SkCanvas.h"
#include "SkPaint.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"
#include "ui/runtime/views/view_image_source.h"

namespace {

constexpr UINT32 kFastPeriodMs = 33;
constexpr UINT32 kSlowPeriodMs = 500;
constexpr UINT32 kMediumPeriodMs = 62;
constexpr INT32 kSixFrames = 6;
constexpr INT32 kTenFrames = 10;
constexpr UINT16 kFullTurn = 360;

}  // namespace

CAnimatedPicture::CAnimatedPicture(CView *parentView) : CWidget(parentView) {
  animation_.Duration = kAnimatedPictureStartPeriodMs;
  animation_.Repeat = true;
  animation_.Listener = this;
}

// The timing is a member and points back here as its listener, so it is taken out before the
// object goes.
CAnimatedPicture::~CAnimatedPicture() { RemoveAnimation(animation_); }

void CAnimatedPicture::SetState(ControlState state) {
  CControl::SetState(state);
  if (state == ControlState::Hidden) GetView()->SetVisible(false);
}

void CAnimatedPicture::SetMode(UINT8 mode) {
  switch (static_cast<AnimatedPictureMode>(mode)) {
    case AnimatedPictureMode::SixFrames:
      animation_.Duration = kFastPeriodMs;
      longSequence_ = false;
      return;
    case AnimatedPictureMode::TenFrames:
      animation_.Duration = kFastPeriodMs;
      longSequence_ = true;
      return;
    // From here on the modes change only the period; the sequence chosen earlier stays in force.
    case AnimatedPictureMode::Fast:
    case AnimatedPictureMode::FastToo:
      animation_.Duration = kFastPeriodMs;
      return;
    case AnimatedPictureMode::Slow:
      animation_.Duration = kSlowPeriodMs;
      return;
    case AnimatedPictureMode::Medium:
      animation_.Duration = kMediumPeriodMs;
      return;
  }
}

void CAnimatedPicture::EnableAnimation(bool on) {
  tickCount_ = 0;
  if (on) {
    StartAnimation(animation_);
    running_ = true;
  } else {
    animation_.Running = false;
    spinAngle_ = 0;
    running_ = false;
  }
  GetView()->MarkDirty();
}

void CAnimatedPicture::NextFrame() {
  ++tickCount_;
  if (tickCallback != nullptr) tickCallback(tickContext, tickCount_);
  // Fifteen steps of 24 degrees make a turn: 336 + 24 = 360, which wraps to 0.
  spinAngle_ = static_cast<UINT16>((spinAngle_ + kSpinStepDegrees) % kFullTurn);
  // The remainder also repairs an index left from the longer sequence: 8 becomes 9 % 6 = 3.
  frameIndex_ = (frameIndex_ + 1) % (longSequence_ ? kTenFrames : kSixFrames);
  GetView()->MarkDirty();
}

UINT32 CAnimatedPicture::CurrentImageId() const {
  // A spin picture wins over a still one, and either wins over the frames.
  if (spinImageId != 0) return spinImageId;
  if (stillImageId != 0) return stillImageId;
  const UINT32 first = longSequence_ ? kTenFrameFirstImage : kSixFrameFirstImage;
  // Image ids run downwards: index 5 of the short sequence gives 1844 - 5 = 1839.
  return first - static_cast<UINT32>(frameIndex_);
}

void CAnimatedPicture::Draw(CSurface *surface) {
  CPanel::Draw(surface);
  CViewImageSource *source = GetViewImageSource();
  if (surface == nullptr || source == nullptr || images[0].Package == nullptr) return;
  const ViewImage image = source->LoadById(images[0].Package, CurrentImageId());
  if (image.Bitmap == nullptr) return;
  const INT32 w = GetView()->GetWidth(), h = GetView()->GetHeight();
  SkCanvas *canvas = surface->Canvas();
  canvas->save();
  if (spinImageId != 0 && spinEnabled) {
    // The centre stays on a whole pixel.
    const INT32 halfWidth = w / 2, halfHeight = h / 2;
    const SkScalar cx = SkIntToScalar(halfWidth), cy = SkIntToScalar(halfHeight);
    // The last call acts on the picture first: its centre moves to the origin, it turns there,
    // then it moves back.
    canvas->translate(cx, cy);
    canvas->rotate(SkIntToScalar(spinAngle_));
    canvas->translate(-cx, -cy);
  }
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setFilterQuality(kLow_SkFilterQuality);
  canvas->drawBitmapRect(*image.Bitmap, SkRect::MakeIWH(image.Width, image.Height), SkRect::MakeIWH(w, h), &paint);
  canvas->restore();
}
