#include "ui/runtime/text/label_box.h"

#include "platform/strings.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr INT32 kBorder = 3;
constexpr INT32 kLabelWidth = 300;
constexpr INT32 kBoxSide = 100;
constexpr UINT32 kBoxColour = 0xFFFFFFFF;
constexpr UINT32 kTextColour = 0xFF000000;

}  // namespace

CLabelBox::CLabelBox(CView *parentView, INT32 textSize) {
  auto *view = new CView(parentView);
  view->SetController(this);
  if (parentView != nullptr) parentView->OnChildAdded(view);
  view->SetAutoHeight(true);
  label_ = new CTextLabel(view);
  CView *labelView = label_->GetView();
  label_->textSize = textSize;
  label_->vAlign = LabelVAlign::Centre;
  labelView->SetForegroundColor(kTextColour);
  labelView->SetAutoHeight(true);
  labelView->SetWidth(kLabelWidth);
  // The view holds the label now.
  label_->Release();
  view->SetWidth(kBoxSide);
  view->SetHeight(kBoxSide);
  view->SetBackgroundColor(kBoxColour);
  view->SetVisible(false);
}

CLabelBox::~CLabelBox() = default;

void CLabelBox::SetTextAndFit(const CHAR16 *text) {
  textCopy_.reset(text != nullptr ? StrDuplicate(text) : nullptr);
  label_->SetText(textCopy_.get());
  CView *view = GetView();
  CView *labelView = label_->GetView();
  if (view == nullptr || labelView == nullptr) return;
  view->SetWidth(labelView->GetWidth() + 2 * kBorder);
  view->SetHeight(labelView->GetHeight() + 2 * kBorder);
  labelView->MarkDirty();
}

void CLabelBox::PlaceLabel() {
  CView *view = GetView();
  CView *labelView = label_ != nullptr ? label_->GetView() : nullptr;
  if (view == nullptr || labelView == nullptr) return;
  labelView->SetX(kBorder);
  labelView->SetY(kBorder);
  labelView->SetWidth(view->GetWidth() - 2 * kBorder);
}
