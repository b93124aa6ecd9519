#include "ui/widgets/tree_node_container.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "platform/pool.h"
#include "resources/theme/theme.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/timing/deferred_call.h"
#include "ui/runtime/timing/deferred_queue.h"
#include "ui/runtime/views/focused_view.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/class_names.h"
#include "ui/widgets/list_container.h"
#include "ui/widgets/value_display.h"
#include "ui/widgets/widget_property.h"

namespace {

constexpr UINT32 kTitleColour = theme::Text;
constexpr UINT32 kFocusTitleColour = theme::Accent;
// A focused row as every focused row, a hovered one as every hovered one.
constexpr UINT32 kFocusHighlight = theme::FocusedRow;
constexpr UINT32 kHoverHighlight = theme::HoverFill;
constexpr float kTitleTextSize = 20.0f;
// The marker at the row's right end: its reach and its place.
constexpr INT32 kActivateReach = 23;
constexpr INT32 kMarkerFromRight = 15;
constexpr INT32 kMarkerRightGap = 5;
constexpr INT32 kMarkerTop = 7;
constexpr INT32 kMarkerBottom = 21;
constexpr INT32 kRowMiddle = 11;
// The viewport is this much narrower than the node's parent.
constexpr INT32 kWidthInset = 20;
// Re-link the children in layout order.
constexpr UINT32 kRelinkCommand = 3;
constexpr UINT32 kCollapseCommand = 0x900E;
constexpr UINT32 kExpandCommand = 0x900F;
constexpr UINT64 kContentChangeMask = ViewChange::ChildrenChanged;

constexpr UINT32 Code(ControlCommand command) { return static_cast<UINT32>(command); }

// Follows the content's height once at the end of the loop turn in which
// it changed.
class HeightFollower final : public CDeferredCall, public CViewListener {
 public:
  explicit HeightFollower(CTreeNodeContainer *node) : node_(node) {}
  void AddRef() override { CDeferredCall::AddRef(); }
  void Release() override { CDeferredCall::Release(); }
  void OnViewChanged() override { Post(); }
  void Run() override { node_->OnHeightChanged(); }

 private:
  CTreeNodeContainer *node_ = nullptr;
};

UINT16 U16(const PropertyRecord &record) { return static_cast<UINT16>(PropertyU32(record)); }

}  // namespace

CTreeNodeContainer::CTreeNodeContainer(CView *parentView) : CWidget(parentView) {
  SetClassDescriptor(ClassDescriptor(kTreeNodeContainerClass));
  CView *viewport = CPanel::GetContentView();
  if (viewport == nullptr) return;
  highlight_ = new CView(viewport);
  highlight_->SetHeight(kTreeTitleHeight);
  icon_ = new CView(viewport);
  contentView_ = new CView(viewport);
  layout_ = CTreeLayout::Create();
  contentView_->SetLayout(layout_);
  layout_->Release();
  title_ = new CTextLabel(contentView_);
  title_->Release();
  title_->textSize = static_cast<INT32>(kTitleTextSize * gScaleY);
  CView *titleView = title_->GetView();
  titleView_ = Ref<CView>(titleView);
  titleView->SetForegroundColor(kTitleColour);
  titleView->SetAutoWidth(true);
  titleView->SetHeight(kTreeTitleHeight);
  contentView_->OnChildAdded(titleView);
  viewport->SetClipChildren(true);
}

CTreeNodeContainer::~CTreeNodeContainer() {
  if (title_ != nullptr) title_->SetText(nullptr);
  FreePoolAndNull(displayText_);
}

void CTreeNodeContainer::ApplyProperties(const PropertyRecord *list) {
  CWidget::ApplyProperties(list);
  if (title_ == nullptr) return;
  CView *titleView = title_->GetView();
  for (const PropertyRecord *record = list; record != nullptr; record = record->Next) {
    switch (record->Id) {
      case static_cast<UINT32>(WidgetProperty::TextAlign):
        title_->hAlign = static_cast<LabelHAlign>(PropertyU32(*record));
        break;
      case static_cast<UINT32>(WidgetProperty::SecondAlign):
        title_->vAlign = static_cast<LabelVAlign>(PropertyU32(*record));
        break;
      case static_cast<UINT32>(WidgetProperty::AutoSize):
        titleView->SetAutoWidth(PropertyU32(*record) != 0);
        break;
      case static_cast<UINT32>(WidgetProperty::WrapMargin):
        titleView->SetX(static_cast<INT32>(PropertyU32(*record)));
        break;
      case static_cast<UINT32>(WidgetProperty::TreeExpandable):
        expandable_ = PropertyU32(*record) != 0;
        break;
      case static_cast<UINT32>(WidgetProperty::TreeExpandedIcon):
        expandedIcon_ = U16(*record);
        break;
      case static_cast<UINT32>(WidgetProperty::TreeCollapsedIcon):
        collapsedIcon_ = U16(*record);
        break;
      case static_cast<UINT32>(WidgetProperty::TreeMarkerImage):
        markerImage_ = U16(*record);
        break;
      case static_cast<UINT32>(WidgetProperty::TreeMarkerHoverImage):
        markerHoverImage_ = U16(*record);
        break;
      default:
        break;
    }
  }
  title_->fontGuid = fontGuid != nullptr && fontGuidLength >= sizeof(EFI_GUID)
                         ? reinterpret_cast<const EFI_GUID *>(fontGuid)
                         : nullptr;
  if (FindProperty(list, WidgetProperty::TextSize) != nullptr) {
    title_->textSize = static_cast<INT32>(textSize);
    titleView->SetHeight(kTreeTitleHeight);
  }
  layout_->SetIndent(static_cast<INT32>(marginLeft * gScaleX));
  layout_->SetTop(static_cast<INT32>(marginTop * gScaleY));
  layout_->SetHorizontalGap(static_cast<INT32>(marginRight * gScaleX));
  layout_->SetGap(static_cast<INT32>(marginBottom * gScaleY));
  layout_->Arrange(contentView_);

  CView *view = GetView();
  if (view->GetAutoHeight()) {
    contentView_->SetAutoHeight(true);
    auto *follower = new HeightFollower(this);
    contentView_->AddListener(follower, kContentChangeMask);
    follower->Release();
    OnHeightChanged();
  } else {
    CPanel::GetContentView()->SetHeight(view->GetHeight());
    contentView_->SetHeight(view->GetHeight());
  }
  ShowLook();
}

void CTreeNodeContainer::SetText(CHAR16 *text, UINTN extra) {
  CControl::SetText(text, extra);
  if (text == nullptr || title_ == nullptr) return;
  title_->SetText(nullptr);
  FreePoolAndNull(displayText_);
  displayText_ = DisplayTextOf(text, format_);
  title_->SetText(displayText_);
}

void CTreeNodeContainer::SetState(ControlState state) {
  state_ = state;
  CView *view = GetView();
  if (view == nullptr) return;
  const bool shown = state == ControlState::Normal && ParentNode() == nullptr;
  view->SetVisible(shown);
  view->SetAcceptsInput(shown);
  view->SetFocusable(state == ControlState::Normal);
  view->SetSkipLayout(!shown);
  hiddenByState_ = state != ControlState::Normal;
  expanded_ = false;
}

void CTreeNodeContainer::OnWidthChanged() {
  CView *viewport = CPanel::GetContentView();
  CView *view = GetView();
  if (viewport == nullptr || view == nullptr || view->GetParent() == nullptr) return;
  viewport->SetWidth(view->GetParent()->GetWidth() - kWidthInset);
  contentView_->SetWidth(viewport->GetWidth());
  highlight_->SetWidth(viewport->GetWidth());
}

void CTreeNodeContainer::OnHeightChanged() {
  CView *viewport = CPanel::GetContentView();
  CView *view = GetView();
  if (viewport == nullptr || view == nullptr) return;
  if (contentView_->GetAutoHeight()) {
    const INT32 height = layout_->ContentHeight();
    if (height == cachedHeight_) return;
    cachedHeight_ = height;
    viewport->SetHeight(height == -1 ? 0 : height);
    contentView_->SetHeight(height == -1 ? 0 : height);
    view->SetHeight(viewport->GetHeight() + 2 * contentInsetY_);
  } else {
    viewport->SetHeight(view->GetHeight() - 2 * contentInsetY_);
    contentView_->SetHeight(viewport->GetHeight());
  }
}

void CTreeNodeContainer::SetChildrenShown(bool shown) {
  CView *titleView = title_ != nullptr ? title_->GetView() : nullptr;
  for (CView *child = contentView_->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (child == titleView) continue;
    const CTreeNodeContainer *node = NodeOf(child);
    if (node != nullptr && node->IsHiddenByState()) continue;
    child->SetAcceptsInput(shown);
    child->SetSkipLayout(!shown);
    child->SetVisible(shown);
  }
  expanded_ = shown;
  Relayout();
}

void CTreeNodeContainer::Relayout() {
  contentView_->NotifyChildChanged();
  OnHeightChanged();
  ShowLook();
}

void CTreeNodeContainer::Collapse() {
  if (contentView_ != nullptr) SetChildrenShown(false);
}

void CTreeNodeContainer::Expand() {
  if (contentView_ != nullptr) SetChildrenShown(true);
}

CTreeNodeContainer *CTreeNodeContainer::NodeOf(const CView *view) {
  if (view == nullptr || view->GetController() == nullptr) return nullptr;
  CController *controller = view->GetController();
  if (!controller->IsKindOf(ClassDescriptor(kTreeNodeContainerClass))) return nullptr;
  return static_cast<CTreeNodeContainer *>(controller);
}

CTreeNodeContainer *CTreeNodeContainer::ParentNode() const {
  const CView *view = GetView();
  for (CView *up = view != nullptr ? view->GetParent() : nullptr; up != nullptr; up = up->GetParent()) {
    if (up->GetController() != nullptr) return NodeOf(up);
  }
  return nullptr;
}

bool CTreeNodeContainer::Walkable() const {
  const CView *view = GetView();
  return view != nullptr && view->IsVisible() && view->GetHeight() != 0 && !hiddenByState_;
}

CTreeNodeContainer *CTreeNodeContainer::FirstItem() const {
  for (CView *child = contentView_->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    CTreeNodeContainer *node = NodeOf(child);
    if (node != nullptr && node->Walkable()) return node;
  }
  return nullptr;
}

CTreeNodeContainer *CTreeNodeContainer::LastItem() const {
  for (CView *child = contentView_->GetLastChild(); child != nullptr; child = child->GetPrevSibling()) {
    CTreeNodeContainer *node = NodeOf(child);
    if (node != nullptr && node->Walkable()) return node;
  }
  return nullptr;
}

CTreeNodeContainer *CTreeNodeContainer::DeepestLast() const {
  const CTreeNodeContainer *node = this;
  while (node->expanded_ && node->expandable_) {
    CTreeNodeContainer *last = node->LastItem();
    if (last == nullptr) break;
    node = last;
  }
  return const_cast<CTreeNodeContainer *>(node);
}

CTreeNodeContainer *CTreeNodeContainer::PreviousNode() const {
  for (CView *sibling = GetView()->GetPrevSibling(); sibling != nullptr; sibling = sibling->GetPrevSibling()) {
    CTreeNodeContainer *node = NodeOf(sibling);
    if (node != nullptr && node->Walkable()) return node->DeepestLast();
  }
  return ParentNode();
}

CTreeNodeContainer *CTreeNodeContainer::NextNode() const {
  if (expanded_ && expandable_) {
    if (CTreeNodeContainer *first = FirstItem()) return first;
  }
  for (const CTreeNodeContainer *at = this; at != nullptr; at = at->ParentNode()) {
    for (CView *sibling = at->GetView()->GetNextSibling(); sibling != nullptr; sibling = sibling->GetNextSibling()) {
      CTreeNodeContainer *node = NodeOf(sibling);
      if (node != nullptr && node->Walkable()) return node;
    }
  }
  return nullptr;
}

CListContainer *CTreeNodeContainer::EnclosingList() const {
  for (CView *up = GetView()->GetParent(); up != nullptr; up = up->GetParent()) {
    CController *controller = up->GetController();
    if (controller != nullptr && controller->IsKindOf(ClassDescriptor(kVerticalListContainerClass)))
      return static_cast<CListContainer *>(controller);
  }
  return nullptr;
}

void CTreeNodeContainer::RevealInList() {
  CListContainer *list = EnclosingList();
  if (list == nullptr || list->GetViewport() == nullptr || list->GetContentView() == nullptr) return;
  CView *content = list->GetContentView();
  const INT32 viewportTop = list->GetViewport()->GetAbsoluteY();
  const INT32 viewportBottom = viewportTop + list->GetViewport()->GetHeight();
  const INT32 top = GetView()->GetAbsoluteY();
  const INT32 rowBottom = top + kTreeTitleHeight;
  if (rowBottom > viewportBottom) {
    content->SetY(content->GetY() - (rowBottom - viewportBottom));
  } else if (top < viewportTop) {
    content->SetY(content->GetY() + (viewportTop - top));
  }
}

void CTreeNodeContainer::Focus(CTreeNodeContainer *node) {
  if (node != nullptr) GetEventLoop()->BroadcastSetFocus(node->GetView());
}

bool CTreeNodeContainer::TurnPage(bool down) {
  CListContainer *list = EnclosingList();
  if (list == nullptr || list->GetViewport() == nullptr || list->GetContentView() == nullptr) return true;
  CView *content = list->GetContentView();
  const INT32 viewportHeight = list->GetViewport()->GetHeight();
  const INT32 start = content->GetY();
  const INT32 room = down ? content->GetHeight() + start - viewportHeight : -start;
  const INT32 distance = room < viewportHeight ? room : viewportHeight;
  Ref<CView> keep(GetView());
  CTreeNodeContainer *at = this;
  for (;;) {
    const INT32 moved = down ? start - content->GetY() : content->GetY() - start;
    if (moved >= distance) break;
    CTreeNodeContainer *next = down ? at->NextNode() : at->PreviousNode();
    if (next == nullptr) break;
    Focus(next);
    GetDeferredQueue()->Run();
    at = next;
  }
  return true;
}

void CTreeNodeContainer::OnFocus() {
  CWidget::OnFocus();
  RevealInList();
  Ref<CView> keep(GetView());
  Notify(static_cast<WidgetEvent>(kTreeNodeFocusEvent), nullptr);
  ShowLook();
  GetView()->MarkDirty();
}

void CTreeNodeContainer::OnBlur() {
  CWidget::OnBlur();
  ShowLook();
  GetView()->MarkDirty();
}

bool CTreeNodeContainer::OnKey(UINT32 action) {
  switch (static_cast<KeyAction>(action)) {
    case KeyAction::Left:
      if (!expandable_) return CControl::OnKey(action);
      Collapse();
      return true;
    case KeyAction::Right:
      if (!expandable_) return CControl::OnKey(action);
      Expand();
      return true;
    case KeyAction::Up:
      Focus(PreviousNode());
      return true;
    case KeyAction::Down:
      Focus(NextNode());
      return true;
    case KeyAction::PageUp:
      return TurnPage(false);
    case KeyAction::PageDown:
      return TurnPage(true);
    case KeyAction::Tab:
      GetView()->PostCommand(Code(ControlCommand::NextField));
      return true;
    case KeyAction::Enter:
      Activate();
      return true;
    default:
      return false;
  }
}

void CTreeNodeContainer::Activate() {
  Ref<CView> keep(GetView());
  Notify(WidgetEvent::Activate, nullptr);
}

void CTreeNodeContainer::OnCommand(UINT32 code) {
  CView *view = GetView();
  if (view == nullptr) return;
  Ref<CView> keep(view);
  switch (code) {
    case kRelinkCommand: {
      CView *parent = view->GetParent();
      if (parent == nullptr || parent->GetLayout() == nullptr) return;
      parent->GetLayout()->Link(parent);
      NotifyAncestor(code);
      return;
    }
    case Code(ControlCommand::MoveUp):
      OnKey(static_cast<UINT32>(KeyAction::Up));
      return;
    case Code(ControlCommand::MoveDown):
      OnKey(static_cast<UINT32>(KeyAction::Down));
      return;
    case Code(ControlCommand::Activate):
    case Code(ControlCommand::NextField):
      view->PostCommand(code);
      return;
    case kCollapseCommand:
    case kExpandCommand: {
      // The list's first row takes the focus again, so that the list keeps
      // its place while the rows below it change.
      if (CListContainer *list = EnclosingList()) {
        CView *first = list->GetContentView() != nullptr ? list->GetContentView()->GetFirstChild() : nullptr;
        while (first != nullptr && !first->IsVisible()) first = first->GetNextSibling();
        if (first == view) view->OnFocus();
      }
      if (code == kCollapseCommand) {
        Collapse();
      } else {
        Expand();
      }
      view->MarkDirty();
      return;
    }
    case Code(ControlCommand::FocusGained):
      view->SetUserData(gFocusedView);
      gFocusedView = view;
      view->PostCommand(code);
      return;
    default:
      return;
  }
}

void CTreeNodeContainer::OnClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  CView *viewport = CPanel::GetContentView();
  if (viewport == nullptr) return;
  const INT32 width = viewport->GetWidth();
  if (x <= kTreeIconRoom) {
    if (!expandable_) return;
    if (expanded_) {
      Collapse();
    } else {
      Expand();
    }
  } else if (x > width - kActivateReach && x <= width && y >= 1 && y <= kTreeTitleHeight) {
    Activate();
  }
}

void CTreeNodeContainer::OnHover(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive() || CPanel::GetContentView() == nullptr) return;
  const INT32 width = CPanel::GetContentView()->GetWidth();
  const bool overMarker =
      x > width - kMarkerFromRight && x <= width - kMarkerRightGap && y >= kMarkerTop && y <= kMarkerBottom;
  if (overMarker == pointerOverMarker_ && hover_) return;
  pointerOverMarker_ = overMarker;
  CControl::OnHover(x, y, state, target);
  ShowLook();
  GetView()->MarkDirty();
}

void CTreeNodeContainer::OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  pointerOverMarker_ = false;
  CControl::OnLeave(x, y, state, target);
  ShowLook();
  GetView()->MarkDirty();
}

// The row's highlight, and the expand icon at its left end.
void CTreeNodeContainer::ShowLook() {
  if (highlight_ == nullptr) return;
  highlight_->SetBackgroundColor(focus_ ? kFocusHighlight : hover_ ? kHoverHighlight : 0);
  if (title_ != nullptr) {
    CView *titleView = title_->GetView();
    const UINT32 colour = focus_ ? kFocusTitleColour : kTitleColour;
    if (titleView->GetForegroundColor() != colour) {
      titleView->SetForegroundColor(colour);
      titleView->MarkDirty();
    }
  }
  const UINT16 iconId = expanded_ ? expandedIcon_ : collapsedIcon_;
  const bool showIcon = expandable_ && iconId != 0;
  if (showIcon) {
    icon_->SetImageById(&kBoardImagePackageGuid, iconId);
    icon_->SetWidth(icon_->GetImageWidth());
    icon_->SetHeight(icon_->GetImageHeight());
    icon_->SetY(kRowMiddle - icon_->GetImageHeight() / 2);
  }
  icon_->SetShowImage(showIcon);
  icon_->SetVisible(showIcon);
}
