// The base of the widgets that take no input of their own (dividers,
// progress bars): the plain control's pointer, focus and key handling, no
// hover or focus look, and a click that does nothing.
#pragma once

#include "ui/widgets/widget.h"

class CInertWidget : public CWidget {
 public:
  explicit CInertWidget(CView *parentView) : CWidget(parentView) {}

  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override { CControl::OnHover(x, y, state, target); }
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override { CControl::OnLeave(x, y, state, target); }
  void OnFocus() override { CControl::OnFocus(); }
  void OnBlur() override { CControl::OnBlur(); }
  bool OnKey(UINT32 action) override { return CControl::OnKey(action); }
  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override {}
};
