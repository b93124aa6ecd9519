// A round dial for a numeric value: the dial picture on the control's own
// view, a track and a needle picture turned to the value, a tick scale with
// numbered major ticks drawn around the dial, and the value as text. The
// range is fixed at 0 to 900; the dial spans the start to the end angle.
// It takes no keys of its own.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/text/text_label.h"
#include "ui/widgets/widget.h"

inline constexpr double kDialGaugeRange = 900.0;

class CDialGauge : public CWidget {
 public:
  explicit CDialGauge(CView *parentView);
  ~CDialGauge() override = default;

  void Draw(CSurface *surface) override;
  bool OnKey(UINT32 action) override { return CControl::OnKey(action); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const PropertyRecord *list) override;
  // The value is a number of the format's width (a u16 under a format
  // without one); none means 0.
  void SetText(CHAR16 *data, UINTN extra = 0) override;
  void SetState(ControlState state) override { CControl::SetState(state); }
  // Signed formats show the value as the payload's display asks.
  void SetPayload(void *payload) override;
  void SetFormat(UINT32 code) override;

  CView *GetTrack() const { return track_; }
  CView *GetNeedle() const { return needle_; }
  CTextLabel *GetValueLabel() const { return valueLabel_; }
  NumericDisplay GetDisplay() const { return display_; }
  float StartAngle() const { return startAngle_; }
  float EndAngle() const { return endAngle_; }

  INT32 majorTickWidth = 3;
  INT32 majorTickLength = 8;
  INT32 minorTickWidth = 2;
  INT32 minorTickLength = 5;
  INT32 scaleTextSize = 10;
  UINT32 majorTickColour = 0xFFD06515;
  UINT32 minorTickColour = 0xFF404040;
  UINT32 scaleTextColour = 0xFF404040;
  float majorStep = 30.0f;
  float tickStep = 6.0f;
  float tickRadius = 0.8f;

 private:
  double ReadValue(const CHAR16 *data) const;
  void TakeDisplay();
  void ShowImage(CView *view, const EFI_GUID *package, UINT16 id);

  CView *track_ = nullptr;
  CView *needle_ = nullptr;
  CTextLabel *valueLabel_ = nullptr;
  PoolPtr<CHAR16> valueText_;
  EFI_GUID dialPackage_ = {};
  EFI_GUID trackPackage_ = {};
  EFI_GUID needlePackage_ = {};
  UINT16 dialId_ = 0;
  UINT16 trackId_ = 0;
  UINT16 needleId_ = 0;
  NumericDisplay display_ = NumericDisplay::SignedDecimal;
  float startAngle_ = 0.0f;
  float endAngle_ = 0.0f;
};
