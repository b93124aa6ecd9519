#include "ui/widgets/tree_layout.h"

CTreeLayout *CTreeLayout::Create() { return new CTreeLayout(); }

void CTreeLayout::Arrange(CView *view) {
  if (view == nullptr) return;
  INT32 y = top_;
  bool any = false;
  INT32 topEdge = 0;
  INT32 bottomEdge = 0;
  for (CView *child = view->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (!child->IsVisible()) continue;
    child->SetX(indent_ + kTreeIconRoom);
    child->SetY(y);
    y += child->GetHeight() + gap_;
    const INT32 bottom = child->GetY() + child->GetHeight();
    topEdge = any && topEdge < child->GetY() ? topEdge : child->GetY();
    bottomEdge = any && bottomEdge > bottom ? bottomEdge : bottom;
    any = true;
  }
  contentHeight_ = any && bottomEdge != topEdge ? bottomEdge - topEdge + 2 * top_ : 0;
}

void CTreeLayout::ArrangeAdded(CView *view, CView *child) {
  COrderedLayout::ArrangeAdded(view, child);
  ++childCount_;
}

void CTreeLayout::ArrangeRemoved(CView *view, CView *child) {
  COrderedLayout::ArrangeRemoved(view, child);
  if (childCount_ != 0) --childCount_;
}
