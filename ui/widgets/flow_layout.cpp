#include "ui/widgets/flow_layout.h"

#include "platform/pool.h"

namespace {

// Right margin and gap of the hint-bar mode.
constexpr INT32 kHintRightMargin = 10;
constexpr INT32 kHintGap = 15;

struct Box {
  INT32 Left = 0;
  INT32 Top = 0;
  INT32 Right = 0;
  INT32 Bottom = 0;

  bool Empty() const { return Right <= Left || Bottom <= Top; }
};

Box BoxOf(const CView *view) {
  return {view->GetX(), view->GetY(), view->GetX() + view->GetWidth(), view->GetY() + view->GetHeight()};
}

// Touching edges do not collide; empty boxes never do.
bool Collide(const Box &a, const Box &b) {
  if (a.Empty() || b.Empty()) return false;
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The views already placed, in placing order.
class PlacedViews {
 public:
  explicit PlacedViews(UINT32 capacity)
      : views_(PoolPtr<CView *>::AllocateZero(static_cast<UINTN>(capacity) * sizeof(CView *))),
        capacity_(views_ ? capacity : 0) {}

  void Add(CView *view) {
    if (count_ < capacity_) views_[count_++] = view;
  }
  CView *FirstHit(const Box &box) const {
    for (UINT32 i = 0; i < count_; ++i) {
      if (Collide(box, BoxOf(views_[i]))) return views_[i];
    }
    return nullptr;
  }

 private:
  PoolPtr<CView *> views_;
  UINT32 capacity_ = 0;
  UINT32 count_ = 0;
};

UINT32 ChildCount(const CView *view) {
  UINT32 count = 0;
  for (CView *child = view->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) ++count;
  return count;
}

}  // namespace

CFlowLayout *CFlowLayout::Create() { return new CFlowLayout(); }

void CFlowLayout::Arrange(CView *view) {
  if (view == nullptr) return;
  const UINT32 count = ChildCount(view);
  PlacedViews placed(count);
  const bool fromEnd = mode == FlowMode::FromBottomRight;
  auto first = [&]() { return fromEnd ? view->GetLastChild() : view->GetFirstChild(); };
  auto next = [&](CView *child) { return fromEnd ? child->GetPrevSibling() : child->GetNextSibling(); };

  for (CView *child = first(); child != nullptr; child = next(child)) {
    if (child->GetSkipLayout()) placed.Add(child);
  }
  // Each collision moves the candidate past one placed view, so a child
  // settles after at most one move per placed view and line.
  const UINT64 attemptLimit = (static_cast<UINT64>(count) + 1) * (count + 1);
  for (CView *child = first(); child != nullptr; child = next(child)) {
    if (child->GetSkipLayout()) continue;
    const INT32 w = child->GetWidth();
    const INT32 h = child->GetHeight();
    INT32 x = fromEnd ? view->GetWidth() - kHintRightMargin - w : leftMargin_;
    INT32 y = fromEnd ? view->GetHeight() - h : topMargin_;
    for (UINT64 attempt = 0; attempt < attemptLimit; ++attempt) {
      CView *hit = placed.FirstHit({x, y, x + w, y + h});
      if (hit == nullptr) break;
      const Box obstacle = BoxOf(hit);
      if (fromEnd) {
        x = obstacle.Left - w - kHintGap;
        if (x < 0) {
          x = leftMargin_;
          y = verticalGap_ + obstacle.Bottom;
        }
      } else {
        x = horizontalGap_ + obstacle.Right;
        if (x + w > view->GetWidth()) {
          x = leftMargin_;
          y = verticalGap_ + obstacle.Bottom;
        }
      }
    }
    child->SetX(x);
    child->SetY(y);
    placed.Add(child);
  }
  MeasureContent(view);
}

void CFlowLayout::MeasureContent(CView *view) {
  bool any = false;
  INT32 top = 0;
  INT32 bottom = 0;
  for (CView *child = view->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (!child->IsVisible()) continue;
    const INT32 childBottom = child->GetY() + child->GetHeight();
    if (!any || child->GetY() < top) top = child->GetY();
    if (!any || childBottom > bottom) bottom = childBottom;
    any = true;
  }
  contentHeight_ = bottom - top == 0 ? 0 : bottom - top + 2 * topMargin_;
}
