// A menu panel that stays collapsed until the pointer touches the
// container's top-right corner; it then slides in from the right and shows
// its buttons, laid out in one column or one row. When the pointer leaves
// it towards the left it slides out again and hides for good. Up and Down
// move the focus among the buttons.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/timing/value_animation.h"
#include "ui/widgets/linear_layout.h"
#include "ui/widgets/widget.h"

inline constexpr UINT32 kSlideMenuDurationMs = 700;
// The pointer opens the menu within this many pixels of the top-right
// corner.
inline constexpr INT32 kSlideMenuHotCorner = 20;

class CSlideMenuContainer : public CWidget, private CValueReceiver {
 public:
  explicit CSlideMenuContainer(CView *parentView);
  ~CSlideMenuContainer() override;

  void ApplyProperties(const PropertyRecord *list) override;
  CView *GetContentView() override { return menu_; }
  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnFocus() override { CControl::OnFocus(); }
  void OnBlur() override { CControl::OnBlur(); }
  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override { CController::OnClick(x, y, state, target); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  bool OnKey(UINT32 action) override;
  void OnCommand(UINT32 code) override;
  void SetState(ControlState state) override { CControl::SetState(state); }

  CView *GetMenu() const { return menu_; }
  CLinearLayout *GetLayout() const { return layout_; }
  bool IsOpen() const { return open_; }
  bool IsSliding() const { return sliding_; }

 private:
  void OnValue(UINT32 id, double t) override;
  void OnValueFinish(UINT32 id) override;
  void Slide(bool opening);
  void OfferButtons(bool enabled);

  CView *menu_ = nullptr;
  CLinearLayout *layout_ = nullptr;
  CValueAnimation slide_;
  bool opening_ = false;
  bool sliding_ = false;
  INT32 startX_ = 0;
  INT32 startY_ = 0;
  INT32 endX_ = 0;
  INT32 endY_ = 0;
  INT32 homeX_ = 0;
  INT32 homeY_ = 0;
  bool open_ = false;
  bool homePending_ = true;
};
