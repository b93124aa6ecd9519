// The base of the widgets that hold other widgets (lists, drag strips,
// tiles): they keep the plain control's pointer, focus and state handling
// instead of the widgets' look changes, since their items show those.
#pragma once

#include "ui/widgets/widget.h"

class CContainerWidget : public CWidget {
 public:
  explicit CContainerWidget(CView *parentView) : CWidget(parentView) {}

  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override { CControl::OnHover(x, y, state, target); }
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override { CControl::OnLeave(x, y, state, target); }
  void OnFocus() override { CControl::OnFocus(); }
  void OnBlur() override { CControl::OnBlur(); }
  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override { CController::OnClick(x, y, state, target); }
  void SetState(ControlState state) override { CControl::SetState(state); }
};
