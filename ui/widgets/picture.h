// A picture: a base view with the normal image and an overlay above it
// that shows a hover image while the pointer is over the picture (and is
// hidden again when it leaves). Clicks go to the parent view; focus
// changes update nothing.
#pragma once

#include "ui/widgets/widget.h"

class CPicture : public CWidget {
 public:
  explicit CPicture(CView *parentView);

  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnFocus() override { CControl::OnFocus(); }
  void OnBlur() override { CControl::OnBlur(); }
  bool OnKey(UINT32 action) override { return CControl::OnKey(action); }
  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override { CController::OnClick(x, y, state, target); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const PropertyRecord *list) override;
  CView *GetContentView() override { return base_; }
  void UpdateVisuals() override;

  CView *GetBase() const { return base_; }
  CView *GetOverlay() const { return overlay_; }

 protected:
  bool HasHoverImage() const;

  CView *base_ = nullptr;
  CView *overlay_ = nullptr;
};
