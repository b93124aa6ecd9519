#include "ui/widgets/list_container.h"

#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/focused_view.h"
#include "ui/widgets/class_names.h"
#include "ui/widgets/widget_event.h"

CListContainer::CListContainer(CView *parentView, ScrollMode mode, const CHAR16 *className)
    : CContainerWidget(parentView) {
  SetClassDescriptor(ClassDescriptor(className));
  scroller_ = new CScrollController(contentView_, mode);
  scroller_->Release();
  content_ = new CView(scroller_->GetClipView());
  scroller_->SetContentView(content_);
  const bool vertical = mode == ScrollMode::Vertical;
  content_->SetAutoSize(!vertical);
  content_->SetAutoHeight(vertical);
  content_->SetAutoWidth(!vertical);
  layout_ = new CLinearLayout(vertical ? LinearOrientation::Vertical : LinearOrientation::Horizontal, 0, 0);
  content_->SetLayout(layout_);
  layout_->Release();
}

void CListContainer::OnWidthChanged() {
  CPanel::OnWidthChanged();
  if (!content_->GetAutoWidth()) content_->SetWidth(contentView_->GetWidth());
  scroller_->GetClipView()->SetWidth(contentView_->GetWidth());
}

void CListContainer::OnHeightChanged() {
  CPanel::OnHeightChanged();
  if (!content_->GetAutoHeight()) content_->SetHeight(contentView_->GetHeight());
  scroller_->GetClipView()->SetHeight(contentView_->GetHeight());
}

void CListContainer::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  layout_->SetStart(static_cast<INT32>(static_cast<float>(spacingA) * gScaleX));
  layout_->SetSpacing(static_cast<INT32>(static_cast<float>(spacingB) * gScaleX));
  layout_->Arrange(content_);
}

void CListContainer::OnItemFocused() {
  GetView()->SetUserData(gFocusedView);
  gFocusedView = GetView();
  GetView()->PostCommand(static_cast<UINT32>(ControlCommand::FocusGained));
  GetView()->SelectLinkedView();
}

bool CListContainer::Contains(const CView *view) const {
  for (const CView *v = view; v != nullptr; v = v->GetParent()) {
    if (v == content_) return view != content_;
  }
  return false;
}

void CListContainer::Focus(CView *view) {
  if (view != nullptr) GetEventLoop()->BroadcastSetFocus(view);
}
