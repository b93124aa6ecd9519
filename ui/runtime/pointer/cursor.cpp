// The cursor object.
#include "ui/runtime/pointer/cursor.h"

#include <new>

#include "SkCanvas.h"
#include "SkPaint.h"
#include "SkPath.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr SkColor kArrowFill = 0xFFF2F5F8;
constexpr SkColor kArrowEdge = 0xFF0F1318;

// Without the board's picture the cursor draws an arrow of its own, so that
// the pointer stays visible on a board without an image provider.
class CCursor final : public CController {
 public:
  void Draw(CSurface *surface) override {
    const CView *view = GetView();
    // The arrow is drawn only while the view has no image, so it never lies over the board's
    // picture.
    if (view == nullptr || surface == nullptr || view->GetImage() != nullptr) return;
    SkPath arrow;
    // The outline spans x 1 to 16 and y 1 to 25, inside the 32 pixel view. The margin leaves room
    // for the stroke: half of 1.5 takes the left edge from 1 to 0.25.
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 21);
    arrow.lineTo(6, 16);
    arrow.lineTo(10, 25);
    arrow.lineTo(13, 24);
    arrow.lineTo(9, 15);
    arrow.lineTo(16, 15);
    arrow.close();
    SkPaint paint;
    paint.setAntiAlias(true);
    paint.setColor(kArrowFill);
    surface->Canvas()->drawPath(arrow, paint);
    // The edge is stroked after the fill, so that its inner half stays visible.
    paint.setStyle(SkPaint::kStroke_Style);
    paint.setStrokeWidth(1.5f);
    paint.setColor(kArrowEdge);
    surface->Canvas()->drawPath(arrow, paint);
  }
};

}  // namespace

CController *CreateCursorView(CView *parentView) {
  auto *cursor = new (std::nothrow) CCursor();
  if (cursor == nullptr) return nullptr;
  auto *view = new (std::nothrow) CView(parentView);
  if (view == nullptr) {
    // No view has taken the cursor, so both references are dropped here: the caller's and the one
    // meant for the view.
    cursor->Release();
    cursor->Release();
    return nullptr;
  }
  view->SetController(cursor);
  view->SetWidth(kCursorSize);
  view->SetHeight(kCursorSize);
  view->SetRenderRequest(true);
  view->SetShowImage(true);
  view->SetImageById(&kBoardImagePackageGuid, static_cast<UINT32>(CursorImage::Arrow));
  return cursor;
}
