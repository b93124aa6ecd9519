#include "ui/widgets/static_text.h"

#include "platform/pool.h"
#include "platform/strings.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/value_display.h"
#include "ui/widgets/widget_property.h"

namespace {
constexpr float kDefaultTextSize = 20.0f;
constexpr INT32 kDefaultLabelWidth = 300;
constexpr UINT32 kDefaultTextColour = 0xFF404040;

void SetColourIfChanged(CView *view, UINT32 colour, bool foreground) {
  if (foreground) {
    if (view->GetForegroundColor() == colour) return;
    view->SetForegroundColor(colour);
  } else {
    if (view->GetBackgroundColor() == colour) return;
    view->SetBackgroundColor(colour);
  }
  view->MarkDirty();
}
}  // namespace

CStaticText::CStaticText(CView *parentView) : CWidget(parentView) {
  label_ = new CTextLabel(contentView_);
  label_->Release();
  label_->textSize = static_cast<INT32>(kDefaultTextSize * gScaleY);
  label_->vAlign = LabelVAlign::Top;
  CView *view = label_->GetView();
  view->SetAutoHeight(true);
  view->SetWidth(kDefaultLabelWidth);
  view->SetForegroundColor(kDefaultTextColour);
}

CStaticText::~CStaticText() { FreePoolAndNull(displayText_); }

CView *CStaticText::GetContentView() { return label_->GetView(); }

void CStaticText::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  CView *labelView = label_->GetView();
  if (const PropertyRecord *align = FindProperty(list, WidgetProperty::TextAlign); align && align->Length != 0)
    label_->hAlign = static_cast<LabelHAlign>(align->Value()[0]);
  if (const PropertyRecord *align = FindProperty(list, WidgetProperty::SecondAlign); align && align->Length != 0)
    label_->vAlign = static_cast<LabelVAlign>(align->Value()[0]);
  if (auto height = FindPropertyU32(list, WidgetProperty::FixedHeight)) fixedHeight_ = static_cast<UINT16>(*height);
  if (FindProperty(list, WidgetProperty::TextSize) != nullptr) label_->textSize = static_cast<INT32>(textSize);
  // Applying properties frees the old font record: the label must let go.
  label_->fontGuid = fontGuid != nullptr && fontGuidLength >= sizeof(EFI_GUID)
                         ? reinterpret_cast<const EFI_GUID *>(fontGuid)
                         : nullptr;
  if (auto colour = FindPropertyU32(list, WidgetProperty::BackgroundColor)) {
    labelView->SetBackgroundColor(*colour);
  } else {
    backgroundColor = GetView()->GetBackgroundColor();
  }
  labelView->SetAutoHeight(GetView()->GetAutoHeight());
  labelView->SetAutoWidth(GetView()->GetAutoWidth());
  if (!labelView->GetAutoHeight()) fixedHeight_ = static_cast<UINT16>(GetView()->GetHeight());
}

void CStaticText::SetText(CHAR16 *data, UINTN extra) {
  CControl::SetText(data);
  CView *labelView = label_->GetView();
  if (data != nullptr) {
    FreePoolAndNull(displayText_);
    displayText_ = DisplayTextOf(data, format_);
    displayLength_ = displayText_ != nullptr ? static_cast<UINT16>(StrLen(displayText_)) : 0;
    if (displayLength_ != 0) {
      if (fixedHeight_ != 0) {
        if (!labelView->GetAutoHeight()) labelView->SetHeight(fixedHeight_);
        GetView()->SetHeight(fixedHeight_);
      }
      label_->SetText(displayText_);
    } else {
      // The label does not copy its text: it must not keep the freed one.
      label_->SetText(nullptr);
    }
  }
  const bool empty = displayLength_ == 0;
  if (labelView->GetAutoHeight()) {
    const INT32 labelHeight = labelView->GetHeight();
    INT32 height = fixedHeight_;
    if (empty)
      height = 0;
    else if (labelHeight > fixedHeight_)
      height = labelHeight + 2 * contentInsetY_;
    GetView()->SetHeight(height);
  }
  if (labelView->GetAutoWidth()) GetView()->SetWidth(empty ? 0 : labelView->GetWidth() + 2 * contentInsetX_);
}

void CStaticText::OnClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  UpdateVisuals();
  Notify(WidgetEvent::Clicked, nullptr, NotifyRule::CallbackOnly);
}

void CStaticText::OnWidthChanged() {
  CPanel::OnWidthChanged();
  if (!label_->GetView()->GetAutoWidth()) label_->GetView()->SetWidth(contentView_->GetWidth());
}

void CStaticText::OnHeightChanged() {
  CPanel::OnHeightChanged();
  if (!label_->GetView()->GetAutoHeight()) label_->GetView()->SetHeight(contentView_->GetHeight());
}

void CStaticText::UpdateVisuals() {
  UINT32 text = textColor;
  UINT32 background = backgroundColor;
  bool backgroundAlways = false;
  switch (CurrentVisualState()) {
    case VisualState::Greyed:
      text = greyedTextColor, background = greyedBackgroundColor;
      break;
    case VisualState::HoverFocus:
      text = hoverFocusTextColor, background = hoverFocusBackgroundColor;
      break;
    case VisualState::Hover:
      text = hoverTextColor, background = hoverBackgroundColor;
      break;
    case VisualState::Focus:
      text = focusTextColor, background = focusBackgroundColor;
      break;
    case VisualState::Normal:
      backgroundAlways = true;
      break;
  }
  if (text != 0) SetColourIfChanged(label_->GetView(), text, true);
  if (background != 0 || backgroundAlways) SetColourIfChanged(GetView(), background, false);
}
