#include "ui/widgets/scroll_controller.h"

#include "SkCanvas.h"
#include "SkPaint.h"
#include "ui/runtime/redraw/redraw_manager.h"
#include "ui/runtime/timing/animation.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/view_change_call.h"

namespace {

DragAxes AxesOf(ScrollMode mode) { return mode == ScrollMode::Vertical ? DragAxes::Y : DragAxes::Both; }

// Every move of the content re-renders the clip, thumb included.
class CScrollRedrawCall : public CViewChangeCall {
 public:
  explicit CScrollRedrawCall(CView *clip) : clip_(clip) {}
  void Run() override { clip_->MarkDirty(); }

 private:
  CView *clip_ = nullptr;
};

class CScrollBoundsCall : public CViewChangeCall {
 public:
  explicit CScrollBoundsCall(CScrollController *owner) : owner_(owner) {}
  void Run() override { owner_->UpdateBounds(); }

 private:
  CScrollController *owner_ = nullptr;
};

bool Forwarded(UINT32 code) {
  constexpr UINT32 kRelink = 3;
  return code == kRelink || (code >= 0x9006 && code <= 0x9009) || (code >= 0x900C && code <= 0x900D) ||
         (code >= 0x9010 && code <= 0x9013) || (code >= 0x10001 && code <= 0x10002);
}

}  // namespace

CScrollController::CScrollController(CView *parentView, ScrollMode mode) : mode_(mode), animator_(AxesOf(mode)) {
  animator_.FlingAxes = AxesOf(mode);
  auto *clip = new CView(parentView);
  clip->SetController(this);
  if (parentView != nullptr) parentView->OnChildAdded(clip);
  clip->SetClipChildren(true);
  clip->SetAcceptsInput(true);
  clip->SetRenderRequest(true);
  (new CScrollRedrawCall(clip))->Listen(clip, ViewChange::Y);
}

CScrollController::~CScrollController() { RemoveAnimation(animator_.Fling.Timing); }

void CScrollController::SetContentView(CView *content) {
  content_ = content;
  animator_.Drag.DragTarget = content;
  animator_.FlingTarget = content;
  UpdateBounds();
  (new CScrollBoundsCall(this))->Listen(content, ViewChange::Width | ViewChange::Height);
}

void CScrollController::UpdateBounds() {
  UpdateXBounds();
  UpdateYBounds();
}

// The content may not leave a gap at the start or the end; content smaller
// than the clip gets a minimum above its maximum, which keeps it at 0.
void CScrollController::UpdateXBounds() {
  if (content_ == nullptr || GetView() == nullptr) return;
  const INT32 minimum = GetView()->GetWidth() - content_->GetWidth();
  animator_.Drag.DragMinX = animator_.FlingMinX = minimum;
  animator_.Drag.DragMaxX = animator_.FlingMaxX = 0;
}

void CScrollController::UpdateYBounds() {
  if (content_ == nullptr || GetView() == nullptr) return;
  const INT32 minimum = GetView()->GetHeight() - content_->GetHeight();
  animator_.Drag.DragMinY = animator_.FlingMinY = minimum;
  animator_.Drag.DragMaxY = animator_.FlingMaxY = 0;
}

void CScrollController::OnWidthChanged() { UpdateXBounds(); }
void CScrollController::OnHeightChanged() { UpdateYBounds(); }

std::optional<ScrollThumb> CScrollController::Thumb() const {
  if (mode_ != ScrollMode::Vertical || content_ == nullptr || GetView() == nullptr) return std::nullopt;
  const INT32 h = GetView()->GetHeight();
  const INT32 c = content_->GetHeight();
  if (c <= h || h <= 0) return std::nullopt;
  INT32 length = h - (c - h) * h / c;
  if (length == 0) length = kShortestThumb;
  INT32 top = -(content_->GetY() * h / c);
  if (top + length > h) top = h - length;
  return ScrollThumb{top, length};
}

void CScrollController::Draw(CSurface *surface) {
  const auto thumb = Thumb();
  if (!thumb || surface == nullptr) return;
  const INT32 w = GetView()->GetWidth();
  SkPaint paint;
  paint.setStyle(SkPaint::kFill_Style);
  paint.setColor(kThumbColour);
  surface->Canvas()->drawRect(
      SkRect::MakeLTRB(SkIntToScalar(w - kThumbStripLeft), SkIntToScalar(thumb->Top),
                       SkIntToScalar(w - kThumbStripRight), SkIntToScalar(thumb->Top + thumb->Length)),
      paint);
}

void CScrollController::OnLeftDown(INT32 x, INT32 y, UINT32 state, CView *target) {
  const auto thumb = Thumb();
  CView *clip = GetView();
  const INT32 w = clip->GetWidth();
  // The press comes up from the view it hit (a row of the content, most
  // often), in that view's coordinates: the thumb lies in the clip's.
  if (target != nullptr && target != clip) {
    x += target->GetAbsoluteX() - clip->GetAbsoluteX();
    y += target->GetAbsoluteY() - clip->GetAbsoluteY();
  }
  // Exactly the pixels the thumb is drawn on.
  animator_.Drag.Proportional = thumb && x >= w - kThumbStripLeft && x < w - kThumbStripRight && y >= thumb->Top &&
                                y < thumb->Top + thumb->Length;
  if (content_ != nullptr) animator_.BeginDrag();
}

void CScrollController::OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (content_ != nullptr) animator_.EndDrag();
  CView *parent = GetView() != nullptr ? GetView()->GetParent() : nullptr;
  if (parent != nullptr) parent->OnLeftUp(x, y, state, target);
}

void CScrollController::OnCommand(UINT32 code) {
  if (!Forwarded(code) || GetView() == nullptr) return;
  for (CView *ancestor = GetView()->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
    if (ancestor->GetController() != nullptr) {
      ancestor->SendCommand(code);
      return;
    }
  }
}
