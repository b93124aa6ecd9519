// Puts the children of a view in one column (setting y) or one row
// (setting x): from a start position, each visible child that layouts may
// move followed by the spacing. It also keeps the children in an order of
// its own, which Link restores to the view's child chain.
//
// The children are placed without a word to the view each, which is told
// once a pass has moved any; it asks for its arrangement again, and a
// request made while the view is being arranged is served by one more
// pass once this one ends. A column of n rows is placed in a few passes
// of n and not in n passes of n, each fitting the view again.
#pragma once

#include "ui/runtime/views/view.h"
#include "ui/widgets/ordered_layout.h"

enum class LinearOrientation : UINT32 {
  Horizontal = 0,
  Vertical = 1,
};

class CLinearLayout : public COrderedLayout {
 public:
  // Starts with one reference, the creator's.
  CLinearLayout(LinearOrientation orientation, INT32 start, INT32 spacing)
      : orientation_(orientation), start_(start), spacing_(spacing) {}

  void Arrange(CView *view) override;

  void SetOrientation(LinearOrientation orientation) { orientation_ = orientation; }
  void SetStart(INT32 start) { start_ = start; }
  void SetSpacing(INT32 spacing) { spacing_ = spacing; }
  LinearOrientation GetOrientation() const { return orientation_; }

 private:
  ~CLinearLayout() override = default;
  void Place(CView *view);

  LinearOrientation orientation_ = LinearOrientation::Vertical;
  INT32 start_ = 0;
  INT32 spacing_ = 0;
  // The view being arranged, and whether it asked again meanwhile.
  CView *arranging_ = nullptr;
  bool again_ = false;
};
