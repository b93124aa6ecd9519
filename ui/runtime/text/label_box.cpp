#include "ui/runtime/text/label_box.h"

#include "platform/strings.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr INT32 kBorder = 3;
// Past this width, in multiples of the text's height, the text wraps.
constexpr INT32 kWidestLineInTextHeights = 20;
constexpr INT32 kLabelWidth = 300;
constexpr INT32 kBoxSide = 100;
constexpr UINT32 kBoxColour = 0xFFFFFFFF;
constexpr UINT32 kTextColour = 0xFF000000;

// A box placed by the pointer but wider than the room left of it moves
// left (or up) until its far edge meets the parent's.
void KeepOnParent(CView *view) {
  const CView *parent = view->GetParent();
  if (parent == nullptr) return;
  const INT32 overRight = view->GetX() + view->GetWidth() - parent->GetWidth();
  if (overRight > 0) view->SetX(view->GetX() - overRight > 0 ? view->GetX() - overRight : 0);
  const INT32 overBottom = view->GetY() + view->GetHeight() - parent->GetHeight();
  if (overBottom > 0) view->SetY(view->GetY() - overBottom > 0 ? view->GetY() - overBottom : 0);
}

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
  CView *view = GetView();
  CView *labelView = label_->GetView();
  if (view == nullptr || labelView == nullptr) {
    label_->SetText(textCopy_.get());
    return;
  }
  // One line as wide as the text, up to the widest line a tooltip may
  // have; a longer text wraps there and the box grows down instead.
  labelView->SetAutoHeight(false);
  labelView->SetAutoWidth(true);
  label_->SetText(textCopy_.get());
  const INT32 widest = kWidestLineInTextHeights * label_->textSize;
  // A pixel spare, so that the measured line does not wrap its last word.
  const INT32 oneLine = labelView->GetWidth() + 1;
  const INT32 width = oneLine < widest ? oneLine : widest;
  labelView->SetAutoWidth(false);
  labelView->SetAutoHeight(true);
  view->SetWidth(width + 2 * kBorder);
  // The label wraps at its new width before the box takes its height.
  label_->SetText(textCopy_.get());
  view->SetHeight(labelView->GetHeight() + 2 * kBorder);
  KeepOnParent(view);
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
