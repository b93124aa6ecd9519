#include "ui/widgets/page_container.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup_main/graphical_setup_main.h"
#include "ui/runtime/timing/easing.h"
#include "ui/runtime/views/focused_view.h"
#include "ui/runtime/views/property_id.h"
#include "ui/runtime/views/property_record.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"

bool gPageTransitionDone = true;

const CHAR16 kPageContainerClassName[] = u"CPageContainer";

namespace {

constexpr UINT32 kSlideDurationMs = 400;
constexpr UINT32 kSlideId = 0;
constexpr UINT8 kOpaque = 255;

// A descendant changed its content: the page redraws and passes it on.
constexpr UINT32 kContentChanged = 0x10009;

constexpr UINT32 Code(ControlCommand command) { return static_cast<UINT32>(command); }
constexpr bool Is(UINT32 action, KeyAction key) { return action == static_cast<UINT32>(key); }

}  // namespace

CPageContainer::CPageContainer(CView *parentView)
    : CWidget(parentView), slide_(kSlideDurationMs, EaseCubic, this, kSlideId) {
  SetClassDescriptor(PageContainerClass());
}

CPageContainer::~CPageContainer() {
  RemoveAnimation(slide_.Timing);
  StopTimer();
}

void CPageContainer::StopTimer() {
  if (timerId_ == CTimerService::kNoTimer) return;
  GetTimerService()->StopCallbackTimer(timerId_);
  timerId_ = CTimerService::kNoTimer;
}

void CPageContainer::ApplyProperties(const PropertyRecord *list) {
  CWidget::ApplyProperties(list);
  for (const PropertyRecord *record = list; record != nullptr; record = record->Next) {
    if (record->Length == 0) continue;
    const UINT8 first = record->Value()[0];
    switch (static_cast<WidgetProperty>(record->Id)) {
      case WidgetProperty::ContainerNavigation:
        navigationMode_ = first;
        break;
      case WidgetProperty::TimerInterval:
        // A page bound again keeps one timer, never a forgotten one.
        StopTimer();
        timerId_ = GetTimerService()->AddCallbackTimer(&tickTarget_, first);
        break;
      case WidgetProperty::ClipChildren:
        if (contentView_ != nullptr) contentView_->SetClipChildren(true);
        if (GetView() != nullptr) GetView()->SetClipChildren(true);
        break;
      default:
        break;
    }
  }
}

void CPageContainer::OnTimer(UINT32 id) { NotifyOwner(static_cast<UINT32>(PageEvent::Timer), nullptr); }

void CPageContainer::NotifyOwner(UINT32 event, void *extra) {
  if (callback_ == nullptr) return;
  // The owner may rebuild the page and release this container.
  Ref<CView> keep(GetView());
  AddRef();
  UINT32 record = event;
  callback_(context_, &record, extra);
  Release();
}

void CPageContainer::StartTransition() {
  CView *view = GetView();
  if (view == nullptr) return;
  RemoveAnimation(slide_.Timing);
  INT32 x0 = view->GetX();
  INT32 y0 = view->GetY();
  if (homeX_ == -1)
    homeX_ = x0;
  else
    x0 = homeX_;
  if (homeY_ == -1)
    homeY_ = y0;
  else
    y0 = homeY_;
  startX_ = x0 + view->GetWidth();
  startY_ = y0;
  endX_ = finalX_ = x0;
  endY_ = finalY_ = y0;
  if (fadeOut) view->SetVisible(true);
  StartAnimation(slide_.Timing);
  gPageTransitionDone = false;
}

void CPageContainer::OnValue(UINT32 id, double t) {
  CView *view = GetView();
  if (view == nullptr) return;
  if (fadeOut) {
    view->SetAlpha(static_cast<UINT8>((1.0 - t) * kOpaque));
    return;
  }
  view->SetX(static_cast<INT32>(startX_ + (endX_ - startX_) * t));
  view->SetY(static_cast<INT32>(startY_ + (endY_ - startY_) * t));
}

void CPageContainer::OnValueFinish(UINT32 id) {
  CView *view = GetView();
  if (view != nullptr) {
    if (fadeOut) {
      view->SetAlpha(kOpaque);
      view->SetVisible(false);
      fadeOut = false;
    } else {
      view->SetX(finalX_);
      view->SetY(finalY_);
    }
  }
  gPageTransitionDone = true;
}

bool CPageContainer::OnKey(UINT32 action) {
  CEventLoop *loop = GetEventLoop();
  CView *found = nullptr;
  if (Is(action, KeyAction::Left) || Is(action, KeyAction::Up)) {
    BroadcastNavigate(static_cast<UINT32>(FocusNavigation::Previous), &found);
    if (found == nullptr) BroadcastNavigate(static_cast<UINT32>(FocusNavigation::Newest), &found);
  } else if (Is(action, KeyAction::Right) || Is(action, KeyAction::Down) || Is(action, KeyAction::Tab)) {
    BroadcastNavigate(static_cast<UINT32>(FocusNavigation::Next), &found);
    if (found == nullptr) BroadcastNavigate(static_cast<UINT32>(FocusNavigation::Oldest), &found);
  } else if (Is(action, KeyAction::Home)) {
    loop->BroadcastFocusFirst();
    return true;
  } else if (Is(action, KeyAction::End)) {
    BroadcastNavigate(static_cast<UINT32>(FocusNavigation::LastFocusable), &found);
    if (found != nullptr) {
      loop->BroadcastSetFocus(found);
      // The list that holds the last item scrolls to its end.
      for (CView *ancestor = found->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
        CController *controller = ancestor->GetController();
        if (controller != nullptr && controller->OnKey(action)) break;
      }
      return true;
    }
  }
  if (found != nullptr) {
    loop->BroadcastSetFocus(found);
    return true;
  }
  UINT8 handled = 0;
  NotifyOwner(action, &handled);
  return handled != 0;
}

CView *CPageContainer::ControlledAncestorView() const {
  CView *view = GetView();
  for (CView *ancestor = view != nullptr ? view->GetParent() : nullptr; ancestor != nullptr;
       ancestor = ancestor->GetParent()) {
    if (ancestor->GetController() != nullptr) return ancestor;
  }
  return nullptr;
}

void CPageContainer::TakeFocusNews(bool selectLinked) {
  CView *view = GetView();
  view->SetUserData(gFocusedView);
  gFocusedView = view;
  view->PostCommand(Code(ControlCommand::FocusGained));
  if (selectLinked) view->SelectLinkedView();
}

bool CPageContainer::MoveFocus(bool forward, bool wrap) {
  CView *view = GetView();
  CView *current = view != nullptr ? view->GetUserData() : nullptr;
  if (current == nullptr) return false;
  // The current item may sit deeper than the page's own children.
  while (current->GetParent() != nullptr && current->GetParent() != view) current = current->GetParent();
  if (current->GetParent() != view) return false;
  CView *start = forward ? current->GetNextSibling() : current->GetPrevSibling();
  for (int pass = 0; pass < (wrap ? 2 : 1); ++pass) {
    for (CView *sibling = start; sibling != nullptr;
         sibling = forward ? sibling->GetNextSibling() : sibling->GetPrevSibling()) {
      if (!sibling->IsVisible()) continue;
      CView *target = forward ? sibling->NextFocusable(sibling) : sibling->PrevFocusable(sibling);
      if (target == nullptr) continue;
      GetEventLoop()->BroadcastSetFocus(target);
      return true;
    }
    start = forward ? view->GetFirstChild() : view->GetLastChild();
  }
  return false;
}

void CPageContainer::ApplyNavigation(const NavigationDecision &decision, UINT32 code) {
  CView *view = GetView();
  switch (decision.Step) {
    case NavigationStep::PassUp:
      view->PostCommand(code);
      return;
    case NavigationStep::Drop:
      return;
    case NavigationStep::Previous:
    case NavigationStep::Next: {
      const bool forward = decision.Step == NavigationStep::Next;
      if (view->GetUserData() == nullptr) return;
      if (MoveFocus(forward, decision.End == NavigationEnd::Wrap)) return;
      if (decision.End == NavigationEnd::PassUp) view->PostCommand(code);
      return;
    }
  }
}

void CPageContainer::OnCommand(UINT32 code) {
  CView *view = GetView();
  if (view == nullptr || view->GetParent() == nullptr || view == GetSetupPageLayer()) return;
  Ref<CView> keep(view);
  if (navigationMode_ == static_cast<UINT8>(PageNavigationMode::PassEverything)) {
    view->PostCommand(code);
    return;
  }
  if (code == Code(ControlCommand::FocusGained)) {
    TakeFocusNews(PageModeSelectsLinkedView(navigationMode_));
    return;
  }
  if (code == kContentChanged) {
    view->MarkDirty();
    view->PostCommand(code);
    return;
  }
  const CView *ancestor = ControlledAncestorView();
  const bool onPageLayer = ancestor != nullptr && ancestor == GetSetupPageLayer();
  ApplyNavigation(DecidePageNavigation(navigationMode_, code, onPageLayer), code);
}

void CPopupPageContainer::OnCommand(UINT32 code) {
  CView *view = GetView();
  if (view == nullptr || view->GetParent() == nullptr || view == GetSetupPageLayer()) return;
  Ref<CView> keep(view);
  if (code == Code(ControlCommand::FocusGained)) {
    TakeFocusNews(true);
    return;
  }
  ApplyNavigation(DecidePopupNavigation(code), code);
}
