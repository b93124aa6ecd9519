#include "ui/widgets/horizontal_list_container.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/ref.h"
#include "ui/widgets/class_names.h"
#include "ui/widgets/widget_property.h"

namespace {
// The focus manager's answers to BroadcastNavigate.
constexpr UINT32 kNewestEnabled = 5;
constexpr UINT32 kOldestEnabled = 6;

bool FirstByte(const PropertyRecord &record) { return record.Length != 0 && record.Value()[0] != 0; }
}  // namespace

CHorizontalListContainer::CHorizontalListContainer(CView *parentView)
    : CListContainer(parentView, ScrollMode::Horizontal, kHorizontalListContainerClass) {}

void CHorizontalListContainer::ApplyProperties(const PropertyRecord *list) {
  for (const PropertyRecord *record = list; record != nullptr; record = record->Next) {
    if (record->Id == static_cast<UINT32>(WidgetProperty::ListNavigation)) selectOnFocus_ = FirstByte(*record);
    if (record->Id == static_cast<UINT32>(WidgetProperty::LinearNavigation)) stopAtEnds_ = FirstByte(*record);
  }
  CListContainer::ApplyProperties(list);
}

void CHorizontalListContainer::OnCommand(UINT32 code) {
  switch (code) {
    case static_cast<UINT32>(ControlCommand::MoveLeft):
      OnKey(static_cast<UINT32>(KeyAction::Left));
      return;
    case static_cast<UINT32>(ControlCommand::MoveRight):
      OnKey(static_cast<UINT32>(KeyAction::Right));
      return;
    case static_cast<UINT32>(ControlCommand::FocusGained):
      OnItemFocused();
      return;
    default:
      GetView()->PostCommand(code);
      return;
  }
}

bool CHorizontalListContainer::OnKey(UINT32 action) {
  switch (static_cast<KeyAction>(action)) {
    case KeyAction::Left:
    case KeyAction::Up:
      return Step(false);
    case KeyAction::Right:
    case KeyAction::Down:
      return Step(true);
    case KeyAction::Home:
      return Home();
    case KeyAction::End:
      return End();
    default:
      return false;
  }
}

void CHorizontalListContainer::Align(CView *item, ScrollAlign align) {
  AnimateChildAlignment(this, content_, item, contentView_, Margin(gScaleX), static_cast<UINT32>(ScrollAxis::X),
                        static_cast<UINT32>(align));
}

// At an end the row either stops, telling its ancestors that the key went
// past it, or wraps round to the other end.
bool CHorizontalListContainer::Step(bool forward) {
  CView *current = GetCurrentItem();
  if (current == nullptr) return false;
  CView *sibling = forward ? current->GetNextSibling() : current->GetPrevSibling();
  CView *target = nullptr;
  if (sibling != nullptr) target = forward ? GetView()->NextFocusable(sibling) : GetView()->PrevFocusable(sibling);
  const bool wrapped = target == nullptr;
  if (wrapped) {
    if (stopAtEnds_) {
      GetView()->PostCommand(static_cast<UINT32>(forward ? ControlCommand::MoveRight : ControlCommand::MoveLeft));
      return false;
    }
    CView *parent = current->GetParent();
    CView *end = parent == nullptr ? nullptr : (forward ? parent->GetFirstChild() : parent->GetLastChild());
    target = forward ? GetView()->NextFocusable(end) : GetView()->PrevFocusable(end);
    if (target == nullptr) return false;
  }
  if (Contains(target)) {
    // Moving on, the target may lie past the edge it moves towards; after
    // a wrap, past the other one.
    const bool towardsEnd = forward != wrapped;
    if (towardsEnd && RightOfViewport(target)) Align(target, ScrollAlign::End);
    if (!towardsEnd && LeftOfViewport(target)) Align(target, ScrollAlign::Start);
  }
  Focus(target);
  if (selectOnFocus_ && target->GetController() != nullptr) {
    Ref<CView> keep(target);
    target->GetController()->OnKey(static_cast<UINT32>(KeyAction::Enter));
  }
  return true;
}

bool CHorizontalListContainer::Home() {
  CView *first = nullptr;
  BroadcastNavigate(kOldestEnabled, &first);
  if (first == nullptr) return false;
  Focus(first);
  CView *leading = content_->GetFirstChild();
  if (leading != nullptr && LeftOfViewport(leading)) Align(leading, ScrollAlign::Start);
  return true;
}

bool CHorizontalListContainer::End() {
  CView *last = nullptr;
  BroadcastNavigate(kNewestEnabled, &last);
  if (last == nullptr) return false;
  Focus(last);
  if (Contains(last) && RightOfViewport(last)) Align(last, ScrollAlign::End);
  return true;
}
