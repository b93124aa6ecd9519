// Drawing the divider with Skia.
#include "ui/runtime/drag/divider_controller.h"

#include <new>

#include "SkCanvas.h"
#include "SkGradientShader.h"
#include "SkPaint.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

namespace {

struct Line {
  SkPoint From;
  SkPoint To;
};

// The line through the middle of the view, along its length.
Line MiddleLine(bool horizontal, INT32 width, INT32 height) {
  if (horizontal) return {SkPoint::Make(0, height / 2), SkPoint::Make(width, height / 2)};
  return {SkPoint::Make(width / 2, 0), SkPoint::Make(width / 2, height)};
}

struct Fade {
  SkPoint Centre;
  INT32 Radius = 0;
  SkColor Outer = SK_ColorTRANSPARENT;
};

Fade FadeOf(DividerStyle style, INT32 width, INT32 height, SkColor foreground) {
  switch (style) {
    case DividerStyle::FadeFromRight:
      return {SkPoint::Make(width, height / 2), width, SK_ColorTRANSPARENT};
    case DividerStyle::FadeFromLeft:
      return {SkPoint::Make(0, height / 2), width, SkColorSetA(foreground, 0)};
    default:
      return {SkPoint::Make(width / 2, height / 2), width / 2, SK_ColorTRANSPARENT};
  }
}

}  // namespace

CDividerController::CDividerController(CView *parentView, DividerStyle style, DividerOrientation orientation)
    : Style(style), Orientation(orientation) {
  auto *view = new (std::nothrow) CView(parentView);
  if (view == nullptr) return;
  view->SetController(this);
  view->SetRenderRequest(true);
}

void CDividerController::Draw(CSurface *surface) {
  const CView *view = GetView();
  if (view == nullptr || surface == nullptr) return;
  const INT32 width = view->GetWidth();
  const INT32 height = view->GetHeight();
  const bool horizontal = Orientation == DividerOrientation::Horizontal;
  const SkColor foreground = view->GetForegroundColor();
  SkCanvas *canvas = surface->Canvas();
  SkPaint paint;
  paint.setColor(foreground);

  switch (Style) {
    case DividerStyle::Hairline:
      if (horizontal)
        canvas->drawLine(0, height - 1, width, height - 1, paint);
      else
        canvas->drawLine(width - 1, 0, width - 1, height, paint);
      return;
    case DividerStyle::Bar:
    case DividerStyle::FadeFromRight:
    case DividerStyle::FadeFromLeft:
    case DividerStyle::FadeFromCentre:
      break;
    default:
      return;
  }
  paint.setStrokeWidth(horizontal ? height : width);
  if (Style != DividerStyle::Bar) {
    const Fade fade = FadeOf(Style, width, height, foreground);
    if (fade.Radius > 0) {
      const SkColor colours[] = {foreground, fade.Outer};
      paint.setShader(
          SkGradientShader::MakeRadial(fade.Centre, fade.Radius, colours, nullptr, 2, SkShader::kClamp_TileMode));
    }
  }
  const Line line = MiddleLine(horizontal, width, height);
  canvas->drawLine(line.From.x(), line.From.y(), line.To.x(), line.To.y(), paint);
}
