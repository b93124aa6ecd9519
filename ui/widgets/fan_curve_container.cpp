#include "ui/widgets/fan_curve_container.h"

#include "SkCanvas.h"
#include "SkPaint.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/drag_reorder.h"
#include "ui/widgets/widget_property.h"

namespace {

constexpr UINTN kCurveDrawPoints = kFanCurvePoints + 3;
constexpr float kCurveStroke = 2.0f;

SkPoint Point(INT32 x, INT32 y) { return SkPoint::Make(SkIntToScalar(x), SkIntToScalar(y)); }

}  // namespace

CFanCurveContainer::CFanCurveContainer(CView *parentView) : CWidget(parentView) {
  chart_ = new CView(contentView_);
  layout_ = CFanCurveLayout::Create();
  layout_->scale = FanChartScale{gScaleX, gScaleY};
  chart_->SetLayout(layout_);
  layout_->Release();
}

void CFanCurveContainer::OnWidthChanged() {
  CPanel::OnWidthChanged();
  chart_->SetWidth(contentView_->GetWidth());
}

void CFanCurveContainer::OnHeightChanged() {
  CPanel::OnHeightChanged();
  chart_->SetHeight(contentView_->GetHeight());
}

void CFanCurveContainer::OnCommand(UINT32 code) { GetView()->PostCommand(code); }

void CFanCurveContainer::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  for (const PropertyRecord *record = list; record != nullptr; record = record->Next) {
    switch (static_cast<WidgetProperty>(record->Id)) {
      case WidgetProperty::FanRecord:
        if (!CopyPropertyBlock(*record, &fanRecord, sizeof(fanRecord))) break;
        curveStart = fanRecord.FanOff != 0;
        outputKind = fanRecord.OutputKind;
        fanId = fanRecord.FanId;
        break;
      case WidgetProperty::CurveOffsetX:
        curveOffsetX = static_cast<INT32>(PropertyU32(*record));
        break;
      case WidgetProperty::CurveOffsetY:
        curveOffsetY = static_cast<INT32>(PropertyU32(*record));
        break;
      default:
        break;
    }
  }
}

void CFanCurveContainer::SetFanMode(UINT32 mode) {
  fanMode = mode;
  const bool manual = static_cast<FanMode>(mode) == FanMode::Manual;
  const UINT32 count = layout_->HandleCount();
  for (UINT32 i = 0; i < count; ++i) layout_->Handle(i)->SetVisible(manual && i > 0 && i + 1 < count);
  layout_->dragEnabled = manual;
}

void CFanCurveContainer::GetPoints(UINT32 values[kFanChartPointValues]) const {
  const FanChartScale &s = Scale();
  for (UINT32 i = 0; i < layout_->HandleCount() && i < kFanCurvePoints; ++i) {
    values[i] = static_cast<UINT32>(s.ToDesignX(layout_->Handle(i)->GetX()));
    values[i + kFanCurvePoints] = static_cast<UINT32>(s.ToDesignY(layout_->Handle(i)->GetY()));
  }
}

void CFanCurveContainer::SavePoints() {
  const FanChartScale &s = Scale();
  for (UINT32 i = 0; i < layout_->HandleCount() && i < kFanCurvePoints; ++i) {
    fanRecord.Manual.Temperature[i] = s.ToDesignX(layout_->Handle(i)->GetX());
    fanRecord.Manual.Duty[i] = s.ToDesignY(layout_->Handle(i)->GetY());
  }
  fanRecord.FanOff = curveStart ? 1 : 0;
  fanRecord.OutputKind = outputKind;
  if (static_cast<FanMode>(fanMode) == FanMode::Manual) changed = false;
}

void CFanCurveContainer::RestorePoints() {
  if (static_cast<FanMode>(fanMode) != FanMode::Manual) return;
  const FanChartScale &s = Scale();
  for (UINT32 i = 0; i < layout_->HandleCount() && i < kFanCurvePoints; ++i) {
    CView *handle = layout_->Handle(i);
    handle->SetX(s.ToScreenX(fanRecord.Manual.Temperature[i]));
    handle->SetY(s.ToScreenY(fanRecord.Manual.Duty[i]));
  }
  SavePoints();
  changed = false;
}

void CFanCurveContainer::OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) {
  GetView()->MarkDirty();
  if (CLabelBox *tooltip = GetRootController()->Tooltip; tooltip != nullptr && tooltip->GetView() != nullptr) {
    CView *box = tooltip->GetView();
    box->SetX(0);
    box->SetY(0);
    box->SetWidth(0);
    box->SetHeight(0);
    box->SetVisible(false);
    box->SendToBack();
    box->MarkDirty();
  }
  changed = true;
  if (callback_ == nullptr || context_ == nullptr) return;
  WidgetEventRecord record{WidgetEvent::Activate};
  callback_(context_, &record, nullptr);
}

void CFanCurveContainer::Draw(CSurface *surface) {
  CPanel::Draw(surface);
  if (surface == nullptr || layout_->HandleCount() == 0) return;
  const FanChartScale &s = Scale();
  INT32 xs[kFanCurvePoints] = {};
  INT32 ys[kFanCurvePoints] = {};
  auto fromRecord = [&](const FanCurve &curve) {
    for (UINTN k = 0; k < kFanCurvePoints; ++k) {
      xs[k] = s.ToScreenX(curve.Temperature[k]);
      ys[k] = s.ToScreenY(curve.Duty[k]);
    }
  };
  if (const FanCurve *preset = PresetCurve(fanRecord, fanMode)) {
    fromRecord(*preset);
    DrawPolyline(surface, kFanPresetColour, xs, ys, false);
    return;
  }
  if (static_cast<FanMode>(fanMode) != FanMode::Manual) return;
  fromRecord(fanRecord.Manual);
  DrawPolyline(surface, kFanSavedCurveColour, xs, ys, true);
  for (UINTN k = 0; k < kFanCurvePoints; ++k) {
    const CView *handle = layout_->Handle(static_cast<UINT32>(k));
    xs[k] = handle != nullptr ? handle->GetX() : 0;
    ys[k] = handle != nullptr ? handle->GetY() : 0;
  }
  DrawPolyline(surface, kFanLiveCurveColour, xs, ys, true);
}

// Preset: up the left edge to the first point, the five points, level to
// the right edge. Manual: from the bottom left to the first inner point
// (along the bottom when the curve starts off), then points 1-4.
void CFanCurveContainer::DrawPolyline(CSurface *surface, UINT32 colour, const INT32 *xs, const INT32 *ys, bool manual) {
  const FanChartScale &s = Scale();
  const INT32 ox = s.ToScreenX(curveOffsetX), oy = s.ToScreenY(curveOffsetY);
  const INT32 h = contentView_->GetHeight();
  const INT32 w = GetView()->GetWidth();
  const UINTN last = kFanCurvePoints - 1;
  SkPoint points[kCurveDrawPoints];
  UINTN n = 0;
  points[n++] = Point(ox, h - oy);
  if (!manual) {
    points[n++] = Point(ox, oy + ys[0]);
    for (UINTN k = 0; k <= last; ++k) points[n++] = Point(ox + xs[k], oy + ys[k]);
  } else {
    points[n++] = curveStart ? Point(ox + xs[1], h - oy) : Point(ox, oy + ys[1]);
    points[n++] = Point(ox + xs[1], oy + ys[1]);
    for (UINTN k = 1; k <= last; ++k) points[n++] = Point(ox + xs[k], oy + ys[k]);
  }
  points[n++] = Point(w - ox, oy + ys[last]);
  SkPaint paint;
  paint.setColor(colour);
  paint.setStrokeWidth(kCurveStroke);
  surface->Canvas()->drawPoints(SkCanvas::kPolygon_PointMode, n, points, paint);
}
