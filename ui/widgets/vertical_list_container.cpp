#include "ui/widgets/vertical_list_container.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/focused_view.h"
#include "ui/runtime/views/ref.h"
#include "ui/widgets/class_names.h"

namespace {
constexpr UINT32 kRelinkCommand = 3;

// The moves that reach the list as commands, run as their keys.
struct CommandKey {
  ControlCommand Command;
  KeyAction Key;
};
constexpr CommandKey kCommandKeys[] = {
    {ControlCommand::MoveUp, KeyAction::Up},     {ControlCommand::MoveDown, KeyAction::Down},
    {ControlCommand::PageUp, KeyAction::PageUp}, {ControlCommand::PageDown, KeyAction::PageDown},
    {ControlCommand::First, KeyAction::Home},    {ControlCommand::Last, KeyAction::End},
};
}  // namespace

CVerticalListContainer::CVerticalListContainer(CView *parentView)
    : CListContainer(parentView, ScrollMode::Vertical, kVerticalListContainerClass) {}

void CVerticalListContainer::OnCommand(UINT32 code) {
  for (const CommandKey &entry : kCommandKeys) {
    if (code == static_cast<UINT32>(entry.Command)) {
      OnKey(static_cast<UINT32>(entry.Key));
      return;
    }
  }
  switch (code) {
    case static_cast<UINT32>(ControlCommand::Activate):
      Reveal();
      return;
    case static_cast<UINT32>(ControlCommand::FocusGained):
      OnItemFocused();
      return;
    case static_cast<UINT32>(ControlCommand::FocusLost):
      return;
    case kRelinkCommand:
      Relink();
      return;
    default:
      GetView()->PostCommand(code);
      return;
  }
}

bool CVerticalListContainer::OnKey(UINT32 action) {
  switch (static_cast<KeyAction>(action)) {
    case KeyAction::Up:
      return Step(false);
    case KeyAction::Down:
      return Step(true);
    case KeyAction::Home:
      return Home();
    case KeyAction::End:
      return End(true);
    case KeyAction::PageDown:
      return PageDown();
    case KeyAction::PageUp:
      return PageUp();
    default:
      break;
  }
  if (action == kFlashLastItem) return End(false);
  return false;
}

void CVerticalListContainer::Align(CView *item, ScrollAlign align, INT32 margin) {
  AnimateChildAlignment(this, content_, item, contentView_, margin, static_cast<UINT32>(ScrollAxis::Y),
                        static_cast<UINT32>(align));
}

// Past the first or last item the step goes to that end.
bool CVerticalListContainer::Step(bool forward) {
  CView *current = GetCurrentItem();
  if (current == nullptr) return true;
  CView *sibling = forward ? current->GetNextSibling() : current->GetPrevSibling();
  CView *target = nullptr;
  if (sibling != nullptr) target = forward ? GetView()->NextFocusable(sibling) : GetView()->PrevFocusable(sibling);
  if (target == nullptr) return forward ? End(true) : Home();
  if (Contains(target)) {
    if (!forward && target->GetAbsoluteY() < ViewportTop()) Align(target, ScrollAlign::Start, Margin(gScaleY));
    if (forward && target->GetAbsoluteY() + target->GetHeight() > ViewportBottom())
      Align(target, ScrollAlign::End, Margin(gScaleY));
  }
  Focus(target);
  return true;
}

CView *CVerticalListContainer::FirstVisibleChild() const {
  for (CView *child = content_->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (child->IsVisible()) return child;
  }
  return nullptr;
}

CView *CVerticalListContainer::LastVisibleChild() const {
  for (CView *child = content_->GetLastChild(); child != nullptr; child = child->GetPrevSibling()) {
    if (child->IsVisible()) return child;
  }
  return nullptr;
}

bool CVerticalListContainer::Home() {
  CView *first = FirstVisibleChild();
  if (first == nullptr) return true;
  if (content_->GetHeight() > contentView_->GetHeight()) Align(first, ScrollAlign::Start, Margin(gScaleX));
  Focus(GetView()->NextFocusable(first));
  return true;
}

bool CVerticalListContainer::End(bool moveFocus) {
  CView *last = LastVisibleChild();
  if (last == nullptr) return true;
  if (content_->GetHeight() > contentView_->GetHeight()) Align(last, ScrollAlign::End, Margin(gScaleX));
  CView *target = GetView()->PrevFocusable(last);
  if (target == nullptr) return true;
  if (moveFocus) {
    Focus(target);
  } else {
    Ref<CView> keep(target);
    target->OnFocus();
    target->OnBlur();
  }
  return true;
}

bool CVerticalListContainer::PageDown() {
  const INT32 v = GetView()->GetHeight();
  const INT32 t = GetView()->GetAbsoluteY();
  if (content_->GetHeight() < v) return true;
  INT32 r = v;
  for (CView *child = content_->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    const INT32 top = child->GetAbsoluteY();
    if (top + child->GetHeight() > t + v) {
      r = top - t;
      break;
    }
    if (top > t + v) break;
  }
  const INT32 e = content_->GetHeight() + content_->GetY() - r;
  if (e <= 0) return true;
  const INT32 step = e > r ? r : e + r - v;
  content_->SetY(content_->GetY() - step);
  if (step != 0) FocusFirstVisible();
  return true;
}

bool CVerticalListContainer::PageUp() {
  const INT32 v = GetView()->GetHeight();
  const INT32 t = GetView()->GetAbsoluteY();
  if (content_->GetHeight() < v) return true;
  INT32 r = v;
  for (CView *child = content_->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    const INT32 top = child->GetAbsoluteY();
    if (top >= t) break;
    if (top + child->GetHeight() > t) {
      r = v - (top + child->GetHeight() - t);
      break;
    }
  }
  const INT32 d = -content_->GetY();
  if (d == 0) return true;
  const INT32 step = d < r ? d : r;
  content_->SetY(content_->GetY() + step);
  if (step != 0) FocusFirstVisible();
  return true;
}

void CVerticalListContainer::FocusFirstVisible() {
  const INT32 t = GetView()->GetAbsoluteY();
  const INT32 v = GetView()->GetHeight();
  for (CView *child = content_->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    CView *candidate = GetView()->NextFocusable(child);
    if (candidate == nullptr) return;
    const INT32 top = candidate->GetAbsoluteY();
    if (top > t && top < t + v) {
      Focus(candidate);
      return;
    }
  }
}

void CVerticalListContainer::Reveal() {
  CView *focused = gFocusedView;
  if (!Contains(focused)) return;
  const INT32 margin = Margin(gScaleY);
  const UINT32 axis = static_cast<UINT32>(ScrollAxis::Y);
  if (focused->GetAbsoluteY() + focused->GetHeight() > ViewportBottom()) {
    PlaceChildByAlignment(this, content_, focused, contentView_, margin, axis, static_cast<UINT32>(ScrollAlign::End));
  } else if (focused->GetAbsoluteY() < ViewportTop()) {
    PlaceChildByAlignment(this, content_, focused, contentView_, margin, axis, static_cast<UINT32>(ScrollAlign::Start));
  }
}

void CVerticalListContainer::Relink() {
  CView *parent = GetView()->GetParent();
  if (parent != nullptr && parent->GetLayout() != nullptr) {
    parent->GetLayout()->Link(parent);
    for (CView *v = parent; v != nullptr; v = v->GetParent()) {
      if (v->GetController() != nullptr) {
        v->SendCommand(kRelinkCommand);
        break;
      }
    }
  }
  GetView()->MarkDirty();
}
