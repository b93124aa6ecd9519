// The rows of option lists and the selectable row. A list row reports its
// activation to the delegate its list installs, with its index, in any
// state (a greyed row still reacts to clicks); taking the focus only moves
// the list's highlight. A selectable row stands alone in a layout: it
// takes the focus and reports event 9 through its own delegate.
#pragma once

#include "ui/widgets/action_delegate.h"
#include "ui/widgets/static_text.h"

class CListRow : public CStaticText {
 public:
  CListRow(CView *parentView, INT32 width);
  ~CListRow() override;

  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override { Activate(); }
  // A row's focus is its list's highlight: it changes the look only and
  // tells no ancestor.
  void OnFocus() override;
  void OnBlur() override;
  void Activate() override;
  void ApplyProperties(const PropertyRecord *list) override;
  // Keeps the delegate with one more reference and returns it; the caller
  // drops its own, so the row holds the only one.
  CActionDelegate *SetRowDelegate(CActionDelegate *delegate, UINT32 index);

  UINT32 GetRowIndex() const { return rowIndex_; }
  CActionDelegate *GetRowDelegate() const { return rowDelegate_; }

 protected:
  CActionDelegate *rowDelegate_ = nullptr;
  UINT32 rowIndex_ = 0;
};

class CSelectableRow : public CListRow, public CActionTarget {
 public:
  explicit CSelectableRow(CView *parentView);

  // Tab goes on to the ancestors as it is; Enter activates.
  bool OnKey(UINT32 action) override;
  void OnFocus() override;
  // Unlike an option row, a selectable row tells its ancestors.
  void OnBlur() override { CWidget::OnBlur(); }
  void OnAction(UINTN value) override;
};
