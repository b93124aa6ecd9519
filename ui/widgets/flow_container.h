// The container of a form question's row, of information lines and of
// the hint bars: its items flow first-fit (CFlowLayout) in a content view,
// it can grow to its content's height, lights up (a focus image or an
// overlay colour) while the pointer or the focus is inside, tells its
// owner when the focus enters or leaves it, and moves the focus among its
// items with Left and Right or Tab.
#pragma once

#include "platform/uefi/types.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/widget.h"

// The owner's event when the focus entered (no value) or left (a pointer
// to kFlowFocusLeftValue) the container.
inline constexpr UINT32 kFlowFocusEvent = 3;
inline constexpr UINT32 kFlowFocusLeftValue = 3;

class CFlowContainer : public CWidget {
 public:
  explicit CFlowContainer(CView *parentView);

  void ApplyProperties(const PropertyRecord *list) override;
  CView *GetContentView() override { return flowView_; }
  bool OnKey(UINT32 action) override { return false; }
  void OnCommand(UINT32 code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnYChanged() override;

  CFlowLayout *GetLayout() const { return layout_; }
  CView *Overlay() const { return overlay_; }
  bool IsHighlightHovered() const { return hovered_; }
  bool IsHighlightFocused() const { return focused_; }

 private:
  bool HasFocusImage() const;
  void Highlight();
  void ClearHighlight(bool keepImageWhileFocused);
  void NotifyFocusEvent(UINT32 *value);
  // Focuses the next or previous item with one restart; nothing without a
  // current item.
  void MoveFocus(bool forward);

  CView *overlay_ = nullptr;
  CView *flowView_ = nullptr;
  CFlowLayout *layout_ = nullptr;  // held by flowView_
  INT32 cachedHeight_ = -1;
  FlowMode mode_ = FlowMode::FromTopLeft;
  bool hovered_ = false;
  bool focused_ = false;
};
