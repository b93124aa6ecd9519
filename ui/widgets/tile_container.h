// Child widgets shown as tiles (CTileLayout) that the pointer drags to
// swap; after a drop the keyboard's focus order follows the tiles' new
// order from left to right. Properties 342 and 343 are the left and top
// margins, 344 and 345 the horizontal and vertical gaps, in design pixels.
// The arrow keys step through the focus order without wrapping.
#pragma once

#include "ui/widgets/tile_layout.h"
#include "ui/widgets/widget.h"

class CTileContainer : public CWidget {
 public:
  explicit CTileContainer(CView *parentView);

  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override { CControl::OnHover(x, y, state, target); }
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override { CControl::OnLeave(x, y, state, target); }
  void OnFocus() override { CControl::OnFocus(); }
  void OnBlur() override { CControl::OnBlur(); }
  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override { CController::OnClick(x, y, state, target); }
  void SetState(ControlState state) override { CControl::SetState(state); }

  void ApplyProperties(const PropertyRecord *list) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) override;
  bool OnKey(UINT32 action) override;
  CView *GetContentView() override { return content_; }

  CTileLayout *GetLayout() const { return layout_; }

 private:
  bool FocusFound(UINT32 kind);

  CView *content_ = nullptr;
  CTileLayout *layout_ = nullptr;
};
