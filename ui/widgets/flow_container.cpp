#include "ui/widgets/flow_container.h"

#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/timing/deferred_call.h"
#include "ui/runtime/views/focused_view.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT32 kFlowModeProperty = 407;
// The overlay is this much shorter than the viewport, half of it above.
constexpr INT32 kOverlayInset = 6;
// Re-link the children in layout order.
constexpr UINT32 kRelinkCommand = 3;
// Consumed without effect.
constexpr UINT32 kIgnoredCommand = 0x9001;
// Child changes, y changes, dirty marks and raises of the content view.
constexpr UINT64 kContentChangeMask = ViewChange::ChildrenChanged;

constexpr UINT32 Code(ControlCommand command) { return static_cast<UINT32>(command); }

// Runs the container's height handling once at the end of the loop turn
// in which its content changed.
class HeightFollower final : public CDeferredCall, public CViewListener {
 public:
  explicit HeightFollower(CFlowContainer *container) : container_(container) {}
  void AddRef() override { CDeferredCall::AddRef(); }
  void Release() override { CDeferredCall::Release(); }
  void OnViewChanged() override { Post(); }
  void Run() override { container_->OnHeightChanged(); }

 private:
  CFlowContainer *container_ = nullptr;
};

}  // namespace

CFlowContainer::CFlowContainer(CView *parentView) : CWidget(parentView) {
  CView *viewport = CPanel::GetContentView();
  if (viewport == nullptr) return;
  overlay_ = new CView(viewport);
  flowView_ = new CView(viewport);
  layout_ = CFlowLayout::Create();
  flowView_->SetLayout(layout_);
  layout_->Release();
  viewport->SetClipChildren(false);
}

void CFlowContainer::ApplyProperties(const PropertyRecord *list) {
  CWidget::ApplyProperties(list);
  for (const PropertyRecord *record = list; record != nullptr; record = record->Next) {
    if (record->Id != kFlowModeProperty || record->Length < sizeof(UINT32)) continue;
    const auto value = record->Value();
    mode_ = static_cast<FlowMode>(value[0] | value[1] << 8 | value[2] << 16 | static_cast<UINT32>(value[3]) << 24);
  }
  if (layout_ == nullptr) return;
  layout_->SetLeftMargin(static_cast<INT32>(marginLeft * gScaleX));
  layout_->SetTopMargin(static_cast<INT32>(marginTop * gScaleY));
  layout_->SetHorizontalGap(static_cast<INT32>(marginRight * gScaleX));
  layout_->SetVerticalGap(static_cast<INT32>(marginBottom * gScaleY));
  layout_->mode = mode_;
  layout_->Arrange(flowView_);

  CView *view = GetView();
  CView *viewport = CPanel::GetContentView();
  if (view->GetAutoHeight()) {
    flowView_->SetAutoHeight(true);
    auto *follower = new HeightFollower(this);
    flowView_->AddListener(follower, kContentChangeMask);
    follower->Release();
    OnHeightChanged();
  } else {
    viewport->SetHeight(view->GetHeight());
    flowView_->SetHeight(view->GetHeight());
  }
}

void CFlowContainer::OnWidthChanged() {
  CView *viewport = CPanel::GetContentView();
  if (viewport == nullptr || GetView() == nullptr) return;
  viewport->SetWidth(GetView()->GetWidth() - 2 * contentInsetX_);
  flowView_->SetWidth(viewport->GetWidth());
  overlay_->SetWidth(viewport->GetWidth());
}

void CFlowContainer::OnHeightChanged() {
  CView *viewport = CPanel::GetContentView();
  if (viewport == nullptr || GetView() == nullptr) return;
  if (flowView_->GetAutoHeight()) {
    const INT32 height = layout_->ContentHeight();
    if (height != cachedHeight_) {
      cachedHeight_ = height;
      viewport->SetHeight(height == -1 ? 0 : height);
      flowView_->SetHeight(height == -1 ? 0 : height);
    }
  } else {
    viewport->SetHeight(GetView()->GetHeight() - 2 * contentInsetY_);
    flowView_->SetHeight(viewport->GetHeight());
  }
  overlay_->SetHeight(viewport->GetHeight() >= kOverlayInset ? viewport->GetHeight() - kOverlayInset : 0);
}

void CFlowContainer::OnYChanged() {
  CView *viewport = CPanel::GetContentView();
  if (viewport != nullptr) overlay_->SetY(viewport->GetY() + kOverlayInset / 2);
}

bool CFlowContainer::HasFocusImage() const { return focusImageFile != nullptr || images[1].ImageId != 0; }

void CFlowContainer::Highlight() {
  CView *view = GetView();
  if (HasFocusImage()) {
    if (focusImageFile != nullptr) {
      view->SetImageById(reinterpret_cast<const EFI_GUID *>(focusImageFile), 0);
    } else {
      view->SetImageById(images[1].Package, images[1].ImageId);
    }
    view->SetShowImage(true);
    return;
  }
  UINT32 colour = focusBackgroundColor;
  if (!focused_ && hoverBackgroundColor != 0) colour = hoverBackgroundColor;
  if (colour != 0) overlay_->SetBackgroundColor(colour);
}

void CFlowContainer::ClearHighlight(bool keepImageWhileFocused) {
  if (HasFocusImage()) {
    if (!keepImageWhileFocused) GetView()->SetShowImage(false);
    return;
  }
  overlay_->SetBackgroundColor(0);
}

// Sent whenever a callback is set: the owner tracks the focused row even
// for containers bound to no item.
void CFlowContainer::NotifyFocusEvent(UINT32 *value) {
  if (callback_ == nullptr) return;
  AddRef();
  UINT32 event = kFlowFocusEvent;
  callback_(context_, &event, value);
  Release();
}

void CFlowContainer::MoveFocus(bool forward) {
  if (flowView_ == nullptr) return;
  CView *view = GetView();
  CView *current = view->GetUserData();
  while (current != nullptr && current->GetParent() != nullptr && current->GetParent() != flowView_)
    current = current->GetParent();
  if (current == nullptr || current->GetParent() != flowView_) return;
  CView *start = forward ? current->GetNextSibling() : current->GetPrevSibling();
  for (int pass = 0; pass < 2; ++pass) {
    for (CView *sibling = start; sibling != nullptr;
         sibling = forward ? sibling->GetNextSibling() : sibling->GetPrevSibling()) {
      if (!sibling->IsVisible()) continue;
      CView *target = forward ? sibling->NextFocusable(sibling) : sibling->PrevFocusable(sibling);
      if (target == nullptr) continue;
      GetEventLoop()->BroadcastSetFocus(target);
      return;
    }
    start = forward ? flowView_->GetFirstChild() : flowView_->GetLastChild();
  }
}

void CFlowContainer::OnCommand(UINT32 code) {
  CView *view = GetView();
  if (view == nullptr) return;
  Ref<CView> keep(view);
  if (code == Code(ControlCommand::Hovered)) {
    hovered_ = true;
    Highlight();
  } else if (code == Code(ControlCommand::Left)) {
    hovered_ = false;
    if (!focused_) ClearHighlight(false);
  } else if (code == Code(ControlCommand::FocusGained)) {
    view->SetUserData(gFocusedView);
    gFocusedView = view;
    view->PostCommand(code);
    NotifyFocusEvent(nullptr);
    focused_ = true;
    Highlight();
  } else if (code == Code(ControlCommand::FocusLost)) {
    view->PostCommand(code);
    UINT32 left = kFlowFocusLeftValue;
    NotifyFocusEvent(&left);
    focused_ = false;
    ClearHighlight(false);
  } else if (code == Code(ControlCommand::MoveLeft) || code == Code(ControlCommand::MoveRight)) {
    if (mode_ == FlowMode::FromTopLeft) {
      view->PostCommand(code);
    } else {
      MoveFocus(code == Code(ControlCommand::MoveRight));
    }
  } else if (code == Code(ControlCommand::NextField)) {
    if (mode_ == FlowMode::TopLeftWithArrows) {
      MoveFocus(true);
    } else {
      view->PostCommand(code);
    }
  } else if (code == kRelinkCommand) {
    CView *parent = view->GetParent();
    if (parent != nullptr && parent->GetLayout() != nullptr) {
      parent->GetLayout()->Link(parent);
      view->PostCommand(code);
    }
  } else if (code != kIgnoredCommand) {
    view->PostCommand(code);
  }
}
