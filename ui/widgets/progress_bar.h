// A horizontal bar that fills the part of the control's width that its
// value is of its maximum. The value is the first u32 of the value data;
// the maximum comes beside it (0 meaning 100). Values above the maximum
// are not clamped. It takes no input of its own.
#pragma once

#include "resources/theme/theme.h"
#include "ui/widgets/inert_widget.h"

class CProgressBar : public CInertWidget {
 public:
  explicit CProgressBar(CView *parentView);

  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const PropertyRecord *list) override;
  void SetText(CHAR16 *data, UINTN maximum = 0) override;
  // Greyed: the bar takes the greyed background colour, when one is set,
  // until the next value.
  void SetState(ControlState state) override;
  CView *GetContentView() override { return GetView(); }

  CView *GetBar() const { return bar_; }

 private:
  CView *bar_ = nullptr;
};

inline constexpr UINT32 kProgressBarColour = theme::Accent;
inline constexpr UINT32 kProgressTrackColour = theme::Field;
inline constexpr UINT32 kDefaultProgressMaximum = 100;
