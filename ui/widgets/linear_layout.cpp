#include "ui/widgets/linear_layout.h"

void CLinearLayout::Arrange(CView *view) {
  if (view == nullptr) return;
  const bool vertical = orientation_ == LinearOrientation::Vertical;
  INT32 position = start_;
  for (CView *child = view->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (!child->IsVisible() || child->GetSkipLayout()) continue;
    if (vertical) {
      child->SetY(position);
      position += child->GetHeight() + spacing_;
    } else {
      child->SetX(position);
      position += child->GetWidth() + spacing_;
    }
  }
}

void CLinearLayout::ArrangeAdded(CView *view, CView *child) {
  AddItem(child);
  Arrange(view);
}

void CLinearLayout::ArrangeRemoved(CView *view, CView *child) {
  items_.Remove(child);
  Arrange(view);
}

void CLinearLayout::Release() {
  if (--refCount_ == 0) delete this;
}

void CLinearLayout::AddItem(CView *item) { items_.Add(item); }

void CLinearLayout::Link(CView *view) {
  if (view == nullptr || items_.Count() == 0) return;
  items_.Link(view);
  Arrange(view);
}
