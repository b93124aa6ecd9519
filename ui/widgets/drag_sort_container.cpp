#include "ui/widgets/drag_sort_container.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/focused_view.h"
#include "ui/widgets/list_container.h"
#include "ui/widgets/view_change_call.h"

namespace {

// The focus manager's answers to BroadcastNavigate.
constexpr UINT32 kNewestEnabled = 5;
constexpr UINT32 kOldestEnabled = 6;

// The content's size follows its items: the strip sizes itself again at
// the end of the turn in which they changed.
class CStripSizeCall : public CViewChangeCall {
 public:
  CStripSizeCall(CDragSortContainer *strip, bool column) : strip_(strip), column_(column) {}
  void Run() override {
    if (column_)
      strip_->OnHeightChanged();
    else
      strip_->OnWidthChanged();
  }

 private:
  CDragSortContainer *strip_ = nullptr;
  bool column_ = false;
};

constexpr UINT64 kContentSizeMask = ViewChange::ChildrenChanged;

INT32 Scaled(INT32 design, float scale) { return static_cast<INT32>(static_cast<float>(design) * scale); }

}  // namespace

CDragSortContainer::CDragSortContainer(CView *parentView) : CContainerWidget(parentView) {
  // A strip whose node names no direction is a column.
  stripParamA = static_cast<INT32>(DragStripDirection::Column);
  scroller_ = new CScrollController(contentView_, ScrollMode::Horizontal);
  scroller_->Release();
  content_ = new CView(scroller_->GetClipView());
  layout_ = CDragSortLayout::Create();
  content_->SetLayout(layout_);
  layout_->Release();
  scroller_->SetContentView(content_);
}

void CDragSortContainer::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  CView *view = GetView();
  CView *clip = scroller_->GetClipView();
  if (IsColumn() || IsRow()) {
    const bool column = IsColumn();
    const float scale = column ? gScaleY : gScaleX;
    layout_->SetOrientation(column ? DragSortOrientation::Column : DragSortOrientation::Row);
    layout_->SetStart(Scaled(spacingA, scale));
    layout_->SetSpacing(Scaled(spacingB, scale));
    for (CView *v : {contentView_, clip, content_}) {
      if (column) {
        v->SetHeight(view->GetHeight());
        v->SetWidth(view->GetWidth() + stripParamB);
      } else {
        v->SetWidth(view->GetWidth());
        v->SetHeight(view->GetHeight() + stripParamB);
      }
    }
    if (!sizeCallListening_) (new CStripSizeCall(this, column))->Listen(content_, kContentSizeMask);
    sizeCallListening_ = true;
    if (column)
      OnHeightChanged();
    else
      OnWidthChanged();
  }
  layout_->Arrange(content_);
}

void CDragSortContainer::OnWidthChanged() {
  CPanel::OnWidthChanged();
  if (!IsRow() || layout_->ContentWidth() == cachedWidth_) return;
  cachedWidth_ = layout_->ContentWidth();
  if (cachedWidth_ == -1) {
    contentView_->SetWidth(0);
    content_->SetWidth(0);
  } else {
    content_->SetWidth(cachedWidth_);
  }
  scroller_->GetClipView()->SetWidth(contentView_->GetWidth());
}

void CDragSortContainer::OnHeightChanged() {
  CPanel::OnHeightChanged();
  if (!IsColumn()) return;
  if (layout_->ContentHeight() != cachedHeight_) {
    cachedHeight_ = layout_->ContentHeight();
    if (cachedHeight_ == -1) {
      contentView_->SetHeight(0);
      content_->SetHeight(0);
    } else {
      content_->SetHeight(cachedHeight_);
    }
  }
  scroller_->GetClipView()->SetHeight(contentView_->GetHeight());
}

void CDragSortContainer::SetText(CHAR16 *text, UINTN extra) {
  CControl::SetText(text, extra);
  if (format_ != kDragStripOrderKind || text == nullptr) return;
  const auto *order = reinterpret_cast<const DragStripOrder *>(text);
  if (order->Kind != kDragStripOrderKind || order->Ids == nullptr) return;
  UINT32 i = 0;
  for (CView *child = content_->GetFirstChild(); child != nullptr && i < order->Count;
       child = child->GetNextSibling(), ++i)
    child->SetId(order->Ids[i]);
}

void CDragSortContainer::Rearrange() {
  layout_->Arrange(content_);
  content_->SetX(0);
  content_->SetY(0);
}

void CDragSortContainer::OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) {
  const UINT32 count = layout_->Drop();
  if (count == 0) return;
  BroadcastMoveFocusable(layout_->OrderedItems(), count);
  // Reported with any item bound but none: a strip without an item is -1.
  if (callback_ == nullptr || context_ == reinterpret_cast<void *>(~UINTN{0})) return;
  WidgetEventRecord record{WidgetEvent::Activate};
  callback_(context_, &record, const_cast<UINT16 *>(layout_->OrderedIds()));
}

void CDragSortContainer::OnCommand(UINT32 code) {
  const bool column = IsColumn();
  auto key = [this](KeyAction action) { OnKey(static_cast<UINT32>(action)); };
  switch (static_cast<ControlCommand>(code)) {
    case ControlCommand::MoveLeft:
      if (column) break;
      return key(KeyAction::Left);
    case ControlCommand::MoveRight:
      if (column) break;
      return key(KeyAction::Right);
    case ControlCommand::MoveUp:
      if (!column) break;
      return key(KeyAction::Up);
    case ControlCommand::MoveDown:
      if (!column) break;
      return key(KeyAction::Down);
    case ControlCommand::PageUp:
      if (!column) break;
      return key(KeyAction::PageUp);
    case ControlCommand::PageDown:
      if (!column) break;
      return key(KeyAction::PageDown);
    case ControlCommand::First:
      if (!column) break;
      return key(KeyAction::Home);
    case ControlCommand::Last:
      if (!column) break;
      return key(KeyAction::End);
    case ControlCommand::FocusGained:
      GetView()->SetUserData(gFocusedView);
      gFocusedView = GetView();
      GetView()->PostCommand(static_cast<UINT32>(ControlCommand::FocusGained));
      GetView()->SelectLinkedView();
      return;
    case ControlCommand::FocusLost:
      return;
    default:
      break;
  }
  GetView()->PostCommand(code);
}

bool CDragSortContainer::OnKey(UINT32 action) {
  const float scale = IsColumn() ? gScaleY : gScaleX;
  switch (static_cast<KeyAction>(action)) {
    case KeyAction::Left:
    case KeyAction::Up:
      return Step(false, scale);
    case KeyAction::Right:
    case KeyAction::Down:
      return Step(true, scale);
    case KeyAction::Home:
      return Home();
    case KeyAction::End:
      return End();
    default:
      return false;
  }
}

// Past either end the key goes to the parent as Up or Down, in a row too.
bool CDragSortContainer::Step(bool forward, float scale) {
  CView *current = GetCurrentItem();
  CView *sibling = nullptr;
  if (current != nullptr) sibling = forward ? current->GetNextSibling() : current->GetPrevSibling();
  CView *target = nullptr;
  if (sibling != nullptr) target = forward ? GetView()->NextFocusable(sibling) : GetView()->PrevFocusable(sibling);
  if (target == nullptr) {
    GetView()->PostCommand(static_cast<UINT32>(forward ? ControlCommand::MoveDown : ControlCommand::MoveUp));
    return true;
  }
  if (Contains(target)) {
    if (!forward && BeforeViewport(target)) Align(target, false, scale);
    if (forward && BeyondViewport(target)) Align(target, true, scale);
  }
  GetEventLoop()->BroadcastSetFocus(target);
  return true;
}

bool CDragSortContainer::Home() {
  CView *first = nullptr;
  BroadcastNavigate(kOldestEnabled, &first);
  if (first == nullptr) return false;
  GetEventLoop()->BroadcastSetFocus(first);
  CView *leading = content_->GetFirstChild();
  if (leading != nullptr && BeforeViewport(leading)) Align(leading, false, gScaleX);
  return true;
}

bool CDragSortContainer::End() {
  CView *last = nullptr;
  BroadcastNavigate(kNewestEnabled, &last);
  if (last == nullptr) return false;
  GetEventLoop()->BroadcastSetFocus(last);
  if (Contains(last) && BeyondViewport(last)) Align(last, true, gScaleX);
  return true;
}

bool CDragSortContainer::Contains(const CView *view) const {
  for (const CView *v = view; v != nullptr; v = v->GetParent()) {
    if (v == content_) return view != content_;
  }
  return false;
}

bool CDragSortContainer::BeforeViewport(const CView *item) const {
  return IsColumn() ? item->GetAbsoluteY() < contentView_->GetAbsoluteY()
                    : item->GetAbsoluteX() < contentView_->GetAbsoluteX();
}

bool CDragSortContainer::BeyondViewport(const CView *item) const {
  if (IsColumn())
    return item->GetAbsoluteY() + item->GetHeight() > contentView_->GetAbsoluteY() + contentView_->GetHeight();
  return item->GetAbsoluteX() + item->GetWidth() > contentView_->GetAbsoluteX() + contentView_->GetWidth();
}

// Only a strip that knows its direction scrolls.
void CDragSortContainer::Align(CView *item, bool atEnd, float scale) {
  if (!IsColumn() && !IsRow()) return;
  const ScrollAxis axis = IsColumn() ? ScrollAxis::Y : ScrollAxis::X;
  AnimateChildAlignment(this, content_, item, contentView_, Scaled(spacingB, scale), static_cast<UINT32>(axis),
                        static_cast<UINT32>(atEnd ? ScrollAlign::End : ScrollAlign::Start));
}
