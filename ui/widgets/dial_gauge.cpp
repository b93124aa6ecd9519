#include "ui/widgets/dial_gauge.h"

#include <span>

#include "SkCanvas.h"
#include "SkPaint.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "ui/runtime/setup/value_format.h"
#include "ui/runtime/setup/value_text.h"
#include "ui/runtime/text/text_measure.h"
#include "ui/runtime/text/typeface_choice.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/widget_property.h"

namespace {

// Track and needle turn about this point of their own views.
constexpr INT32 kPivot = 100;
// The value label sits at this share of the content's width and height.
constexpr double kLabelPlace = 0.57;
constexpr INT32 kValueTextSize = 18;
constexpr UINT32 kValueTextColour = 0xFF404040;
constexpr float kRightAngle = 90.0f;
constexpr float kFullCircle = 360.0f;
// A scale label sits this far inside the tick's inner end.
constexpr INT32 kScaleLabelGap = 20;
constexpr UINT32 kMaxDigits = 12;

// Decimal digits of a nonnegative value; a "0" for 0, so the first major
// tick is numbered too.
UINT32 Digits(UINT64 value, CHAR16 (&out)[kMaxDigits + 1]) {
  CHAR16 reversed[kMaxDigits] = {};
  UINT32 n = 0;
  do {
    reversed[n++] = static_cast<CHAR16>(u'0' + value % 10);
    value /= 10;
  } while (value != 0 && n < kMaxDigits);
  for (UINT32 i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  out[n] = 0;
  return n;
}

void RotateAbout(SkCanvas *canvas, float degrees, SkScalar x, SkScalar y) {
  canvas->translate(x, y);
  canvas->rotate(degrees);
  canvas->translate(-x, -y);
}

}  // namespace

CDialGauge::CDialGauge(CView *parentView) : CWidget(parentView) {
  track_ = new CView(contentView_);
  contentView_->OnChildAdded(track_);
  needle_ = new CView(contentView_);
  contentView_->OnChildAdded(needle_);
  for (CView *v : {track_, needle_}) {
    v->SetPivotX(kPivot);
    v->SetPivotY(kPivot);
    v->SetVisible(true);
  }
  valueLabel_ = new CTextLabel(contentView_);
  valueLabel_->Release();
  valueLabel_->textSize = kValueTextSize;
  valueLabel_->hAlign = LabelHAlign::Centre;
  valueLabel_->GetView()->SetAutoSize(true);
  valueLabel_->GetView()->SetForegroundColor(kValueTextColour);
  valueLabel_->SetText(u"0");
  dialPackage_ = trackPackage_ = needlePackage_ = kBoardImagePackageGuid;
}

void CDialGauge::OnWidthChanged() {
  CPanel::OnWidthChanged();
  const INT32 w = contentView_->GetWidth();
  for (CView *v : {track_, needle_}) {
    v->SetWidth(w);
    v->SetPivotX(kPivot);
  }
  valueLabel_->GetView()->SetX(static_cast<INT32>(w * kLabelPlace));
}

void CDialGauge::OnHeightChanged() {
  CPanel::OnHeightChanged();
  const INT32 h = contentView_->GetHeight();
  for (CView *v : {track_, needle_}) {
    v->SetHeight(h);
    v->SetPivotY(kPivot);
  }
  valueLabel_->GetView()->SetY(static_cast<INT32>(h * kLabelPlace));
}

void CDialGauge::ShowImage(CView *view, const EFI_GUID *package, UINT16 id) {
  view->SetShowImage(true);
  view->SetImageById(package, id);
}

void CDialGauge::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  EFI_GUID file = {};
  const struct {
    WidgetProperty property;
    CView *view;
  } files[] = {{WidgetProperty::DialImageFile, GetView()},
               {WidgetProperty::TrackImageFile, track_},
               {WidgetProperty::NeedleImageFile, needle_}};
  for (const auto &f : files) {
    if (const PropertyRecord *r = FindProperty(list, f.property);
        r != nullptr && CopyPropertyBlock(*r, &file, sizeof(file)))
      ShowImage(f.view, &file, 0);
  }
  if (const PropertyRecord *r = FindProperty(list, WidgetProperty::StartAngle))
    startAngle_ = static_cast<float>(PropertyU32(*r));
  if (const PropertyRecord *r = FindProperty(list, WidgetProperty::EndAngle))
    endAngle_ = static_cast<float>(PropertyU32(*r));

  const struct {
    WidgetProperty package;
    WidgetProperty id;
    EFI_GUID *guid;
    UINT16 *imageId;
    CView *view;
  } pictures[] = {{WidgetProperty::DialPackage, WidgetProperty::DialImageId, &dialPackage_, &dialId_, GetView()},
                  {WidgetProperty::TrackPackage, WidgetProperty::TrackImageId, &trackPackage_, &trackId_, track_},
                  {WidgetProperty::NeedlePackage, WidgetProperty::NeedleImageId, &needlePackage_, &needleId_, needle_}};
  for (const auto &p : pictures) {
    if (const PropertyRecord *r = FindProperty(list, p.package)) CopyPropertyBlock(*r, p.guid, sizeof(EFI_GUID));
    if (const PropertyRecord *r = FindProperty(list, p.id)) *p.imageId = static_cast<UINT16>(PropertyU32(*r));
    if (*p.imageId != 0) ShowImage(p.view, p.guid, *p.imageId);
  }
}

void CDialGauge::SetPayload(void *payload) {
  CControl::SetPayload(payload);
  TakeDisplay();
}

// The node code binds the payload before the format, so either may come
// last.
void CDialGauge::SetFormat(UINT32 code) {
  CWidget::SetFormat(code);
  TakeDisplay();
}

void CDialGauge::TakeDisplay() {
  if (!IsSignedFormat(static_cast<ValueFormat>(format_))) return;
  if (IsNumericPayloadKind(GetNodePayloadKind(payload_)))
    display_ = static_cast<const NumericPayload *>(payload_)->Display;
}

double CDialGauge::ReadValue(const CHAR16 *data) const {
  if (data == nullptr) return 0.0;
  const ValueFormat format = static_cast<ValueFormat>(format_);
  const UINT32 width = NumericFormatWidth(format);
  if (width == 0) {
    UINT16 v = 0;
    CopyMem(&v, data, sizeof(v));
    return v;
  }
  UINT64 bits = 0;
  CopyMem(&bits, data, width);
  if (IsSignedFormat(format) && width < sizeof(bits)) {
    const UINT64 sign = 1ull << (width * 8 - 1);
    if ((bits & sign) != 0) bits |= ~((sign << 1) - 1);
  }
  return IsSignedFormat(format) ? static_cast<double>(static_cast<INT64>(bits)) : static_cast<double>(bits);
}

void CDialGauge::SetText(CHAR16 *data, UINTN extra) {
  CControl::SetText(data, extra);
  const double v = ReadValue(data);
  const float span = endAngle_ - startAngle_;
  const double angle = static_cast<double>(startAngle_) + kRightAngle + static_cast<double>(span) * v / kDialGaugeRange;
  track_->SetRotation(static_cast<INT32>(angle));
  needle_->SetRotation(static_cast<INT32>(angle));

  const ValueFormat format = static_cast<ValueFormat>(format_);
  const UINT32 width = NumericFormatWidth(format) != 0 ? NumericFormatWidth(format) : sizeof(UINT16);
  UINT8 bytes[sizeof(UINT64)] = {};
  if (data != nullptr) CopyMem(bytes, data, width);
  // The label keeps the pointer, not a copy.
  valueText_.reset(ValueToDisplayString(std::span<const UINT8>(bytes, width), format, display_));
  valueLabel_->SetText(valueText_ ? valueText_.get() : u"0");
}

void CDialGauge::Draw(CSurface *surface) {
  CPanel::Draw(surface);
  if (surface == nullptr || GetView() == nullptr) return;
  const float span = endAngle_ - startAngle_;
  if (span <= 0.0f || tickStep <= 0.0f || majorStep <= 0.0f) return;
  SkCanvas *canvas = surface->Canvas();
  const INT32 w = GetView()->GetWidth(), h = GetView()->GetHeight();
  // The centre stays on a whole pixel.
  const INT32 halfWidth = w / 2, halfHeight = h / 2;
  const SkScalar cx = SkIntToScalar(halfWidth), cy = SkIntToScalar(halfHeight);
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setColor(SK_ColorBLACK);
  PrepareTextPaint(paint);
  paint.setTypeface(ChooseSetupTypeface(nullptr));
  const double labelStep = kDialGaugeRange * majorStep / span;
  const float tickTop = static_cast<float>(h) * (1.0f - tickRadius) / 2.0f;

  canvas->save();
  RotateAbout(canvas, kRightAngle, cx, cy);
  RotateAbout(canvas, startAngle_, cx, cy);
  double label = 0.0;
  // Each tick's angle is counted from the start, so that no rounding adds up.
  for (UINT32 tick = 0;; ++tick) {
    const float u = startAngle_ + static_cast<float>(tick) * tickStep;
    if (u > endAngle_) break;
    const float d = u - startAngle_;
    const bool major = static_cast<float>(static_cast<INT32>(d / majorStep)) * majorStep == d;
    const INT32 length = major ? majorTickLength : minorTickLength;
    paint.setStrokeWidth(SkIntToScalar(major ? majorTickWidth : minorTickWidth));
    paint.setColor(major ? majorTickColour : minorTickColour);
    canvas->drawLine(cx, tickTop, cx, tickTop + length, paint);
    const bool last = u + tickStep > endAngle_;
    if (major && !(last && span == kFullCircle)) {
      CHAR16 digits[kMaxDigits + 1] = {};
      const UINT32 n = Digits(static_cast<UINT64>(label), digits);
      paint.setColor(scaleTextColour);
      const SkScalar x = (SkIntToScalar(w) - SkIntToScalar(scaleTextSize) * n / 2) / 2;
      paint.setTextSize(SkIntToScalar(scaleTextSize));
      canvas->drawText(digits, n * sizeof(CHAR16), x, tickTop + length + kScaleLabelGap, paint);
      label += labelStep;
    }
    RotateAbout(canvas, tickStep, cx, cy);
  }
  canvas->restore();
}
