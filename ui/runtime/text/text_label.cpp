// Sizing the label's view to its text, and drawing it.
#include "ui/runtime/text/text_label.h"

#include "SkBlurMaskFilter.h"
#include "SkCanvas.h"
#include "platform/strings.h"
#include "ui/runtime/text/text_measure.h"
#include "ui/runtime/text/typeface_choice.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

namespace {

// Spare pixels added wherever the height is fitted; a label that fits only its width does not get
// them.
constexpr INT32 kFitExtraHeight = 4;
// Taken off shadowOffset for both the blur radius and the shift: an offset of 5 blurs with radius
// 3 and moves the shadow by 3.
constexpr INT32 kShadowBlurInset = 2;
constexpr SkScalar kDefaultPaintSize = 12;
constexpr float kCaretHeight = 16.0f;

SkBlurStyle BlurStyleOf(ShadowStyle style) {
  switch (style) {
    case ShadowStyle::Solid:
      return kSolid_SkBlurStyle;
    case ShadowStyle::Outer:
      return kOuter_SkBlurStyle;
    case ShadowStyle::Inner:
      return kInner_SkBlurStyle;
    case ShadowStyle::Normal:
      break;
  }
  return kNormal_SkBlurStyle;
}

// A negative radius counts as 0, which happens when shadowOffset is below the inset.
SkScalar Sigma(INT32 radius) {
  return SkBlurMaskFilter::ConvertRadiusToSigma(static_cast<SkScalar>(radius > 0 ? radius : 0));
}

}  // namespace

// The size set here holds only until PreparePaint runs with a positive textSize.
CTextLabel::CTextLabel(CView *parentView) {
  auto *view = new CView(parentView);
  view->SetController(this);
  if (parentView != nullptr) parentView->OnChildAdded(view);
  view->SetRenderRequest(true);
  paint_.setAntiAlias(true);
  paint_.setColor(SK_ColorBLACK);
  paint_.setTextSize(kDefaultPaintSize);
  PrepareTextPaint(paint_);
}

// Stops beyond kMaxTabStops are dropped. The unused places are zero, so the whole arrays can be
// compared, and setting the same stops again causes no redraw.
void CTextLabel::SetTabStops(std::span<const INT32> stops) {
  std::array<INT32, kMaxTabStops> kept = {};
  const UINTN count = stops.size() < kMaxTabStops ? stops.size() : kMaxTabStops;
  for (UINTN i = 0; i < count; ++i) kept[i] = stops[i];
  if (count == layout_.TabStopCount && kept == layout_.TabStops) return;
  layout_.TabStops = kept;
  layout_.TabStopCount = count;
  if (GetView() != nullptr) GetView()->MarkDirty();
}

WrapMode CTextLabel::CurrentWrapMode() const {
  if (multiLine) return wordWrap ? WrapMode::LinesAtWords : WrapMode::LinesAtChars;
  return wordWrap ? WrapMode::OneLineAtWords : WrapMode::OneLineAtChars;
}

// Run before measuring and again before drawing, so that a changed size, font or foreground colour
// is picked up by both.
void CTextLabel::PreparePaint() {
  if (textSize > 0) paint_.setTextSize(static_cast<SkScalar>(textSize));
  paint_.setTypeface(ChooseSetupTypeface(fontGuid));
  const CView *view = GetView();
  if (view != nullptr) paint_.setColor(view->GetForegroundColor());
}

void CTextLabel::SetText(const CHAR16 *text) {
  const UINT32 length = text == nullptr ? 0 : static_cast<UINT32>(StrLen(text));
  if (length == 0 && length_ == 0) return;
  // Only the pointer is kept, so the caller must keep the characters alive while the label shows
  // them, as CLabelBox does with its copy. Setting the same text again is not skipped: CLabelBox
  // relies on that to fit the label a second time at its new width.
  text_ = text;
  length_ = length;
  FitView();
  if (GetView() != nullptr) GetView()->MarkDirty();
}

// The first flag that is set decides: auto size, then auto height, then auto width. A caller that
// wants only the width fitted must therefore turn auto height off. With no flag set the view keeps
// its size, but the layout still receives the text.
void CTextLabel::FitView() {
  CView *view = GetView();
  if (view == nullptr) return;
  PreparePaint();
  layout_.LineSpacing = lineSpacing;
  layout_.LineExtra = lineExtra;
  TextLayoutSetText(layout_, text_, length_, &paint_);
  const INT32 shadowGrowth = view->GetShadow() ? 2 * shadowOffset : 0;
  // Measures the text held by the layout, not text_, so it must follow TextLayoutSetText.
  const INT32 wholeWidth = MeasureTextWidth(layout_.Text.get(), layout_.Text.get() + layout_.Length, paint_);
  if (view->GetAutoSize()) {
    const CView *parent = view->GetParent();
    const INT32 parentWidth = parent != nullptr ? parent->GetWidth() : view->GetWidth();
    const INT32 parentHeight = parent != nullptr ? parent->GetHeight() : view->GetHeight();
    // Lines are laid out against the parent's width here, because the view's own width is about to
    // be replaced. Without a parent the view's present size is used.
    layout_.Box = TextBox{static_cast<float>(offsetX + marginX), static_cast<float>(marginY),
                          static_cast<float>(offsetX + marginX + parentWidth - 2 * marginX - widthAdjust),
                          static_cast<float>(marginY + parentHeight - 2 * marginY)};
    const INT32 height = static_cast<INT32>(TextLayoutHeight(layout_)) + 2 * marginY + kFitExtraHeight + shadowGrowth;
    view->SetHeight(height);
    // A text 100 wide with marginX 4, no widthAdjust and a shadow offset of 3 gives 100 + 8 + 6 =
    // 114.
    view->SetWidth(wholeWidth + 2 * marginX - widthAdjust + shadowGrowth);
  } else if (view->GetAutoHeight()) {
    layout_.Wrap = CurrentWrapMode();
    const float left = static_cast<float>(offsetX + marginX);
    // The wrap width comes from the view's present width, so that must be set before the text: a
    // view 100 wide with marginX 5 and no widthAdjust wraps at 90.
    layout_.Box = TextBox{left, static_cast<float>(marginY),
                          left + static_cast<float>(view->GetWidth() - 2 * marginX - widthAdjust),
                          static_cast<float>(view->GetHeight() - marginY)};
    view->SetHeight(static_cast<INT32>(TextLayoutHeight(layout_)) + 2 * marginY + kFitExtraHeight + shadowGrowth);
  } else if (view->GetAutoWidth()) {
    view->SetWidth(wholeWidth + 2 * marginX - widthAdjust + shadowGrowth);
  }
}

// Copies the label's fields into the layout at each draw, so a changed alignment or caret shows
// without a new SetText. The casts need the label's alignment enums to number their values as the
// layout's do.
void CTextLabel::DrawText(SkCanvas *canvas, const TextBox &area, const SkPaint &paint) {
  layout_.Box = area;
  layout_.Wrap = CurrentWrapMode();
  layout_.Block = static_cast<BlockAlign>(vAlign);
  layout_.Align = static_cast<LineAlign>(hAlign);
  layout_.CaretShown = caretShown;
  layout_.CaretIndex = caretIndex;
  layout_.LineSpacing = lineSpacing;
  layout_.LineExtra = lineExtra;
  TextLayoutDraw(layout_, canvas, text_, length_, paint);
  // Hit tests after the draw measure with the label's own paint, which
  // outlives the one drawn with.
  layout_.Paint = &paint_;
}

void CTextLabel::Draw(CSurface *surface) {
  CView *view = GetView();
  if (view == nullptr || surface == nullptr) return;
  SkCanvas *canvas = surface->Canvas();
  canvas_ = canvas;
  PreparePaint();
  // The text area of the view as it is now.
  const float left = static_cast<float>(marginX + offsetX);
  const float top = static_cast<float>(marginY);
  const TextBox area{left, top, left + static_cast<float>(view->GetWidth() - 2 * marginX - widthAdjust),
                     top + static_cast<float>(view->GetHeight() - 2 * marginY)};
  if (length_ == 0) {
    if (caretShown) {
      SkPaint::FontMetrics metrics{};
      paint_.getFontMetrics(&metrics);
      // Skia's ascent is negative, so subtracting it moves down from the top: with Top 4 and an
      // ascent of -14 the baseline is 18, and the caret runs from 18 up to 2.
      const float baseline = area.Top - metrics.fAscent;
      canvas->drawLine(left, baseline, left, baseline - kCaretHeight, paint_);
    }
    return;
  }
  // The shadow is drawn first so that the text lands on top of it.
  if (view->GetShadow()) {
    SkPaint shadow = paint_;
    shadow.setColor(shadowColor);
    shadow.setMaskFilter(SkBlurMaskFilter::Make(kNormal_SkBlurStyle, Sigma(shadowOffset - kShadowBlurInset)));
    const float shift = static_cast<float>(shadowOffset - kShadowBlurInset);
    // Caret and colour changes are switched off for this pass, or the shadow would get a caret of
    // its own and take on the text's colours. Both are set back before the real text is drawn.
    const bool caret = caretShown;
    caretShown = false;
    layout_.IgnoreColours = true;
    DrawText(canvas, TextBox{area.Left + shift, area.Top + shift, area.Right + shift, area.Bottom + shift}, shadow);
    caretShown = caret;
    layout_.IgnoreColours = false;
  }
  // The blur goes on a copy, because paint_ is also used for measuring and hit tests.
  SkPaint text = paint_;
  if (softText) text.setMaskFilter(SkBlurMaskFilter::Make(BlurStyleOf(view->GetShadowStyle()), Sigma(softRadius)));
  DrawText(canvas, area, text);
}
