#include "ui/widgets/linear_layout.h"

#include "ui/runtime/views/layout_batch.h"

void CLinearLayout::Arrange(CView *view) {
  if (view == nullptr) return;
  if (CLayoutBatch::Active()) {
    CLayoutBatch::Defer(view);
    return;
  }
  if (view == arranging_) {
    again_ = true;
    return;
  }
  // One layout may arrange several views, one inside another's pass.
  CView *const outer = arranging_;
  const bool outerAgain = again_;
  arranging_ = view;
  do {
    again_ = false;
    Place(view);
  } while (again_);
  arranging_ = outer;
  again_ = outerAgain;
}

void CLinearLayout::Place(CView *view) {
  const bool vertical = orientation_ == LinearOrientation::Vertical;
  INT32 position = start_;
  bool moved = false;
  for (CView *child = view->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (!child->IsVisible() || child->GetSkipLayout()) continue;
    if (vertical) {
      moved = child->PlaceY(position) || moved;
      position += child->GetHeight() + spacing_;
    } else {
      moved = child->PlaceX(position) || moved;
      position += child->GetWidth() + spacing_;
    }
  }
  // What each moved child's SetX or SetY would have told the view.
  if (moved) view->OnChildChanged(true);
}
