#include "ui/widgets/slide_menu_container.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/focused_view.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT32 kSlideId = 0;

// Property 340: how the buttons are laid out.
enum class MenuArrangement : INT32 {
  Column = 0,
  Row = 1,
};

constexpr UINT32 Code(ControlCommand command) { return static_cast<UINT32>(command); }

}  // namespace

CSlideMenuContainer::CSlideMenuContainer(CView *parentView)
    : CWidget(parentView), slide_(kSlideMenuDurationMs, EaseCubic, this, kSlideId) {
  menu_ = new CView(contentView_);
  contentView_->OnChildAdded(menu_);
  layout_ = new CLinearLayout(LinearOrientation::Horizontal, 0, 0);
  menu_->SetLayout(layout_);
  layout_->Release();
  GetView()->SetAcceptsInput(true);
  GetView()->SetVisible(true);
  menu_->SetVisible(false);
}

CSlideMenuContainer::~CSlideMenuContainer() { RemoveAnimation(slide_.Timing); }

void CSlideMenuContainer::ApplyProperties(const PropertyRecord *list) {
  CControl::ApplyProperties(list);
  switch (static_cast<MenuArrangement>(stripParamA)) {
    case MenuArrangement::Column:
      layout_->SetOrientation(LinearOrientation::Vertical);
      layout_->SetStart(static_cast<INT32>(static_cast<float>(spacingA) * gScaleY));
      layout_->SetSpacing(static_cast<INT32>(static_cast<float>(spacingB) * gScaleY));
      break;
    case MenuArrangement::Row:
      layout_->SetOrientation(LinearOrientation::Horizontal);
      layout_->SetStart(static_cast<INT32>(static_cast<float>(spacingA) * gScaleX));
      layout_->SetSpacing(static_cast<INT32>(static_cast<float>(spacingB) * gScaleX));
      break;
    default:
      break;
  }
  if (normalImageFile != nullptr) {
    menu_->SetShowImage(true);
    menu_->SetImageById(reinterpret_cast<const EFI_GUID *>(normalImageFile), 0);
  } else if (images[0].ImageId != 0) {
    menu_->SetShowImage(true);
    menu_->SetImageById(images[0].Package, images[0].ImageId);
  }
  layout_->Arrange(menu_);
}

void CSlideMenuContainer::OnWidthChanged() {
  CPanel::OnWidthChanged();
  menu_->SetWidth(contentView_->GetWidth());
}

void CSlideMenuContainer::OnHeightChanged() {
  CPanel::OnHeightChanged();
  menu_->SetHeight(contentView_->GetHeight());
}

void CSlideMenuContainer::OfferButtons(bool enabled) {
  CEventLoop *loop = GetEventLoop();
  for (CView *child = menu_->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    loop->BroadcastAddFocusable(child, enabled);
}

void CSlideMenuContainer::Slide(bool opening) {
  const INT32 away = homeX_ + GetView()->GetWidth();
  startX_ = opening ? away : homeX_;
  endX_ = opening ? homeX_ : away;
  startY_ = endY_ = homeY_;
  opening_ = opening;
  sliding_ = true;
  open_ = opening;
  StartAnimation(slide_.Timing);
  OfferButtons(opening);
}

void CSlideMenuContainer::OnHover(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (sliding_ || open_) return;
  CView *view = GetView();
  if (x < view->GetWidth() - kSlideMenuHotCorner || y > kSlideMenuHotCorner) return;
  if (homePending_) {
    homeX_ = view->GetX();
    homeY_ = view->GetY();
    homePending_ = false;
  }
  Slide(true);
}

void CSlideMenuContainer::OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (sliding_ || !open_) return;
  const CView *from = target != nullptr ? target : GetView();
  // Leaving through the top, the bottom or the right keeps it open.
  if (x + from->GetAbsoluteX() >= homeX_) return;
  Slide(false);
}

void CSlideMenuContainer::OnValue(UINT32 id, double t) {
  CView *view = GetView();
  view->SetX(static_cast<INT32>(startX_ + (endX_ - startX_) * t));
  view->SetY(static_cast<INT32>(startY_ + (endY_ - startY_) * t));
  view->SetVisible(true);
  menu_->SetVisible(true);
}

void CSlideMenuContainer::OnValueFinish(UINT32 id) {
  CView *view = GetView();
  view->SetX(homeX_);
  view->SetY(homeY_);
  sliding_ = false;
  if (opening_) return;
  view->SetVisible(false);
  menu_->SetVisible(false);
  for (CKeyListener *listener : GetEventLoop()->KeyListeners)
    if (listener != nullptr) listener->EnsureFocus();
}

bool CSlideMenuContainer::OnKey(UINT32 action) {
  CView *current = GetView()->GetUserData();
  if (current == nullptr) return false;
  CView *target = nullptr;
  if (action == static_cast<UINT32>(KeyAction::Up)) {
    if (current->GetPrevSibling() != nullptr) target = GetView()->PrevFocusable(current->GetPrevSibling());
  } else if (action == static_cast<UINT32>(KeyAction::Down)) {
    if (current->GetNextSibling() != nullptr) target = GetView()->NextFocusable(current->GetNextSibling());
  } else {
    return false;
  }
  if (target == nullptr) return false;
  GetEventLoop()->BroadcastSetFocus(target);
  return true;
}

void CSlideMenuContainer::OnCommand(UINT32 code) {
  switch (code) {
    case Code(ControlCommand::MoveUp):
      OnKey(static_cast<UINT32>(KeyAction::Up));
      return;
    case Code(ControlCommand::MoveDown):
      OnKey(static_cast<UINT32>(KeyAction::Down));
      return;
    case Code(ControlCommand::FocusGained):
      GetView()->SetUserData(gFocusedView);
      gFocusedView = GetView();
      GetView()->PostCommand(code);
      return;
    default:
      GetView()->PostCommand(code);
      return;
  }
}
