// A separator band between rows and groups: two pixels thick, across the
// control's width, at half its height, in the control's text colour (white
// when none is given). It takes no input of its own.
#pragma once

#include "ui/widgets/inert_widget.h"

class CDividerController;

class CDivider : public CInertWidget {
 public:
  explicit CDivider(CView *parentView);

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
