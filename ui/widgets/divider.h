// A separator band between rows and groups: two pixels thick, across the
// control's width, at half its height, in the control's text colour (white
// when none is given). It takes no input of its own.
#pragma once

#include "ui/widgets/widget.h"

class CDividerController;

class CDivider : public CWidget {
 public:
  explicit CDivider(CView *parentView);

  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override { CControl::OnHover(x, y, state, target); }
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override { CControl::OnLeave(x, y, state, target); }
  void OnFocus() override { CControl::OnFocus(); }
  void OnBlur() override { CControl::OnBlur(); }
  bool OnKey(UINT32 action) override { return CControl::OnKey(action); }
  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override {}
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const PropertyRecord *list) override;
  void SetState(ControlState state) override { CControl::SetState(state); }
  CView *GetContentView() override;

 private:
  void PlaceBand();

  CDividerController *painter_ = nullptr;
};

inline constexpr INT32 kDividerBandHeight = 2;
