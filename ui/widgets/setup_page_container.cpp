#include "ui/widgets/setup_page_container.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "ui/runtime/setup_main/graphical_setup_main.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/class_names.h"
#include "ui/widgets/horizontal_list_container.h"
#include "ui/widgets/page_navigation.h"

const CHAR16 kSetupPageContainerClassName[] = u"CKelmSetupPageContainer";

namespace {
constexpr UINT32 Code(ControlCommand command) { return static_cast<UINT32>(command); }
// Pages nest a few levels at most; the walk stops here whatever the links.
constexpr int kMaxNesting = 32;
}  // namespace

CKelmSetupPageContainer::CKelmSetupPageContainer(CView *parentView) : CPageContainer(parentView) {
  SetClassDescriptor(SetupPageContainerClass());
}

CHorizontalListContainer *CKelmSetupPageContainer::TabRow() const {
  for (CView *child = GetView()->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    CController *controller = child->GetController();
    if (controller != nullptr && controller->IsKindOf(ClassDescriptor(kHorizontalListContainerClass)))
      return static_cast<CHorizontalListContainer *>(controller);
  }
  return nullptr;
}

CView *CKelmSetupPageContainer::NestedFocus() const {
  CView *current = GetView()->GetUserData();
  if (current == nullptr || current->GetController() == nullptr ||
      !current->GetController()->IsKindOf(PageContainerClass()))
    return nullptr;
  CView *last = current;
  for (int depth = 0; depth < kMaxNesting && last->GetUserData() != nullptr; ++depth) last = last->GetUserData();
  return last;
}

void CKelmSetupPageContainer::OnCommand(UINT32 code) {
  CView *view = GetView();
  if (view == nullptr || view->GetParent() == nullptr || view == GetSetupPageLayer()) return;
  Ref<CView> keep(view);
  if (code == Code(ControlCommand::MoveLeft) || code == Code(ControlCommand::MoveRight)) {
    if (CHorizontalListContainer *row = TabRow(); row != nullptr) {
      const KeyAction key = code == Code(ControlCommand::MoveLeft) ? KeyAction::Left : KeyAction::Right;
      row->OnKey(static_cast<UINT32>(key));
    }
    return;
  }
  if (code == Code(ControlCommand::NextField)) {
    view->PostCommand(code);
    return;
  }
  // Up, Down and the rest move the focus as on any page.
  if (code != Code(ControlCommand::FocusGained)) {
    CPageContainer::OnCommand(code);
    return;
  }
  TakeFocusNews(PageModeSelectsLinkedView(NavigationMode()));
  CView *focused = NestedFocus();
  if (focused == nullptr) return;
  // Focusable views are always controls.
  auto *control = static_cast<CControl *>(focused->GetController());
  NotifyOwner(static_cast<UINT32>(PageEvent::NestedFocus), control != nullptr ? control->GetContext() : nullptr);
}
