// Child widgets shown as tiles (CTileLayout) that the pointer drags to
// swap; after a drop the keyboard's focus order follows the tiles' new
// order from left to right. Properties 342 and 343 are the left and top
// margins, 344 and 345 the horizontal and vertical gaps, in design pixels.
// The arrow keys step through the focus order without wrapping.
#pragma once

#include "ui/widgets/container_widget.h"
#include "ui/widgets/tile_layout.h"

class CTileContainer : public CContainerWidget {
 public:
  explicit CTileContainer(CView *parentView);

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
