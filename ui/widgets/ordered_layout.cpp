#include "ui/widgets/ordered_layout.h"

void COrderedLayout::ArrangeAdded(CView *view, CView *child) {
  AddItem(child);
  Arrange(view);
}

void COrderedLayout::ArrangeRemoved(CView *view, CView *child) {
  items_.Remove(child);
  Arrange(view);
}

void COrderedLayout::Link(CView *view) {
  if (view == nullptr || items_.Count() == 0) return;
  items_.Link(view);
  Arrange(view);
}
