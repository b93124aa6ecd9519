#include "ui/widgets/list_row.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"

namespace {
constexpr INT32 kRowWrapMargin = 10;
constexpr UINT32 kRowTextColour = 0xFFFFFFFF;
}  // namespace

CListRow::CListRow(CView *parentView, INT32 width) : CStaticText(parentView) {
  CView *view = GetView();
  view->SetX(0);
  view->SetY(0);
  view->SetWidth(width);
  view->SetHeight(0);
  contentView_->SetHMargin(0);
  contentView_->SetVMargin(0);
  label_->wordWrap = false;
  label_->widthAdjust = kRowWrapMargin;
  label_->GetView()->SetForegroundColor(kRowTextColour);
  view->SetRenderRequest(false);
  view->SetAcceptsInput(true);
  view->SetEnabled(true);
}

CListRow::~CListRow() {
  if (rowDelegate_ != nullptr) rowDelegate_->Release();
}

void CListRow::ApplyProperties(const PropertyRecord *list) {
  CStaticText::ApplyProperties(list);
  CView *labelView = label_->GetView();
  labelView->SetAutoHeight(true);
  if (GetView()->GetParent() != nullptr) labelView->SetWidth(GetView()->GetParent()->GetWidth());
}

CActionDelegate *CListRow::SetRowDelegate(CActionDelegate *delegate, UINT32 index) {
  if (delegate != nullptr) delegate->AddRef();
  if (rowDelegate_ != nullptr) rowDelegate_->Release();
  rowDelegate_ = delegate;
  rowIndex_ = index;
  return delegate;
}

void CListRow::Activate() {
  if (rowDelegate_ == nullptr) return;
  Ref<CView> keep(GetView());
  rowDelegate_->Invoke(rowIndex_);
}

void CListRow::OnFocus() {
  focus_ = true;
  CStaticText::UpdateVisuals();
}

void CListRow::OnBlur() {
  focus_ = false;
  CStaticText::UpdateVisuals();
}

CSelectableRow::CSelectableRow(CView *parentView)
    : CListRow(parentView, parentView != nullptr ? parentView->GetWidth() : 0) {
  auto *delegate = new CActionDelegate(this);
  SetRowDelegate(delegate, 0);
  delegate->Release();
}

bool CSelectableRow::OnKey(UINT32 action) {
  switch (static_cast<KeyAction>(action)) {
    case KeyAction::Tab:
      return false;
    case KeyAction::Enter:
      CListRow::Activate();
      return true;
    default:
      return CControl::OnKey(action);
  }
}

void CSelectableRow::OnFocus() {
  focus_ = true;
  CControl::OnFocus();
  CStaticText::UpdateVisuals();
}

void CSelectableRow::OnAction(UINTN value) { Notify(WidgetEvent::Activate, nullptr); }
