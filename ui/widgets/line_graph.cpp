#include "ui/widgets/line_graph.h"

#include "SkCanvas.h"
#include "SkPaint.h"
#include "SkPath.h"
#include "platform/memory.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"
#include "ui/runtime/views/view_image_source.h"
#include "ui/widgets/widget_property.h"

namespace {

// The eight points of a curve: up the left edge from the bottom, the five
// points, and level to the right edge.
constexpr UINTN kCurveDrawPoints = kFanCurvePoints + 3;

SkPoint Point(INT32 x, INT32 y) { return SkPoint::Make(SkIntToScalar(x), SkIntToScalar(y)); }

}  // namespace

CLineGraph::CLineGraph(CView *parentView) : CWidget(parentView) {}

void CLineGraph::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  for (const PropertyRecord *record = list; record != nullptr; record = record->Next) {
    switch (static_cast<WidgetProperty>(record->Id)) {
      case WidgetProperty::Width: {
        const UINT32 count = PropertyU32(*record);
        if (count == 0) break;
        auto samples = PoolPtr<UINT16>::AllocateZero((count + 1) * sizeof(UINT16));
        if (!samples) break;
        samples_ = std::move(samples);
        sampleCount_ = count;
        break;
      }
      case WidgetProperty::FanRecord:
        CopyPropertyBlock(*record, &fanRecord, sizeof(fanRecord));
        break;
      case WidgetProperty::CurveOffsetX:
        curveOffsetX = static_cast<INT32>(PropertyU32(*record));
        break;
      case WidgetProperty::CurveOffsetY:
        curveOffsetY = static_cast<INT32>(PropertyU32(*record));
        break;
      case WidgetProperty::GraphOptions:
        CopyPropertyBlock(*record, &options, sizeof(options));
        break;
      case WidgetProperty::LineColour:
        lineColour = PropertyU32(*record);
        break;
      default:
        break;
    }
  }
  GetView()->SetShowImage(true);
}

void CLineGraph::SetState(ControlState state) {
  CControl::SetState(state);
  GetView()->SetVisible(state != ControlState::Hidden);
}

void CLineGraph::PushSample(UINT16 value) {
  if (!samples_ || sampleCount_ == 0) return;
  for (UINT32 i = 0; i + 1 < sampleCount_; ++i) samples_[i] = samples_[i + 1];
  samples_[sampleCount_ - 1] = value;
  GetView()->MarkDirty();
}

void CLineGraph::Draw(CSurface *surface) {
  CPanel::Draw(surface);
  if (surface == nullptr || GetView() == nullptr) return;
  if (options.CurveMode != 0)
    DrawCurve(surface);
  else
    DrawHistory(surface);
}

// A manual curve's preview starts level with its second point.
void CLineGraph::DrawCurve(CSurface *surface) {
  const FanCurve *curve = PresetCurve(fanRecord, fanRecord.Mode);
  if (static_cast<FanMode>(fanRecord.Mode) == FanMode::Manual) {
    fanRecord.Manual.Duty[0] = fanRecord.Manual.Duty[1];
    curve = &fanRecord.Manual;
  }
  if (curve == nullptr) return;
  const INT32 ox = curveOffsetX, oy = curveOffsetY;
  const INT32 h = contentView_->GetHeight();
  const INT32 w = GetView()->GetWidth();
  SkPoint points[kCurveDrawPoints];
  UINTN n = 0;
  points[n++] = Point(ox, h - oy);
  points[n++] = Point(ox, oy + curve->Duty[0]);
  for (UINTN k = 0; k < kFanCurvePoints; ++k) points[n++] = Point(ox + curve->Temperature[k], oy + curve->Duty[k]);
  points[n++] = Point(w - ox, oy + curve->Duty[kFanCurvePoints - 1]);
  SkPaint paint;
  paint.setColor(lineColour);
  surface->Canvas()->drawPoints(SkCanvas::kPolygon_PointMode, n, points, paint);
}

void CLineGraph::DrawHistory(CSurface *surface) {
  const UINT32 m = options.ScaleMaximum;
  if (m == 0 || !samples_ || sampleCount_ == 0) return;
  const INT32 h = GetView()->GetHeight();
  const INT32 w = GetView()->GetWidth();
  const UINT32 n = sampleCount_;
  auto points = PoolPtr<SkPoint>::Allocate(n * sizeof(SkPoint));
  if (!points) return;
  SkPath area;
  area.moveTo(Point(0, h));
  for (UINT32 i = 0; i < n; ++i) {
    const INT32 y = h - static_cast<INT32>(static_cast<UINT32>(h) * samples_[i] / m);
    points[i] = Point(static_cast<INT32>(i), y);
    area.lineTo(points[i]);
  }
  area.lineTo(Point(static_cast<INT32>(n) - 1, h));
  area.close();

  SkCanvas *canvas = surface->Canvas();
  CViewImageSource *source = GetViewImageSource();
  const ViewImage fill = source != nullptr && images[0].Package != nullptr
                             ? source->LoadById(images[0].Package, kLineGraphFillImage)
                             : ViewImage{};
  if (fill.Bitmap != nullptr) {
    canvas->save();
    canvas->clipPath(area);
    canvas->drawBitmapRect(*fill.Bitmap, SkRect::MakeIWH(fill.Width, fill.Height), SkRect::MakeIWH(w, h), nullptr);
    canvas->restore();
  }
  SkPaint paint;
  paint.setColor(kLineGraphHistoryColour);
  canvas->drawPoints(SkCanvas::kPolygon_PointMode, n, points.get(), paint);
}
