// A first-fit layout: each child takes the first free spot scanning from
// the top-left corner to the right and then down, or in the hint-bar mode
// from the bottom-right corner to the left. Children marked skip-layout
// keep their place and are obstacles. Hidden children are placed too (a
// hint that appears later does not move its neighbours); the content
// height counts only visible ones.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/ordered_layout.h"

enum class FlowMode : UINT32 {
  FromTopLeft = 0,
  // The same placing; the container's Left and Right move the focus.
  TopLeftWithArrows = 1,
  FromBottomRight = 3,
};

class CFlowLayout final : public COrderedLayout {
 public:
  // One reference, the creator's.
  static CFlowLayout *Create();

  void Arrange(CView *view) override;

  void SetLeftMargin(INT32 value) { leftMargin_ = value; }
  void SetTopMargin(INT32 value) { topMargin_ = value; }
  void SetHorizontalGap(INT32 value) { horizontalGap_ = value; }
  void SetVerticalGap(INT32 value) { verticalGap_ = value; }
  FlowMode mode = FlowMode::FromTopLeft;

  // -1 until the first arrange.
  INT32 ContentHeight() const { return contentHeight_; }

 private:
  CFlowLayout() = default;
  ~CFlowLayout() override = default;

  void MeasureContent(CView *view);

  INT32 leftMargin_ = 0;
  INT32 topMargin_ = 0;
  INT32 horizontalGap_ = 0;
  INT32 verticalGap_ = 0;
  INT32 contentHeight_ = -1;
};
