#include "ui/widgets/widget.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"

void CWidget::OnHover(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive() || hover_) return;
  CControl::OnHover(x, y, state, target);
  UpdateVisuals();
}

void CWidget::OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  CControl::OnLeave(x, y, state, target);
  UpdateVisuals();
}

void CWidget::OnFocus() {
  CControl::OnFocus();
  UpdateVisuals();
}

void CWidget::OnBlur() {
  CControl::OnBlur();
  UpdateVisuals();
}

void CWidget::OnClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (IsInactive()) return;
  Ref<CView> keep(GetView());
  Activate();
}

bool CWidget::OnKey(UINT32 action) {
  if (static_cast<KeyAction>(action) == KeyAction::Enter) {
    Ref<CView> keep(GetView());
    Activate();
    return true;
  }
  return CControl::OnKey(action);
}

void CWidget::SetState(ControlState state) {
  CControl::SetState(state);
  if (state == ControlState::Hidden) {
    if (GetView() != nullptr) GetView()->SetVisible(false);
    return;
  }
  UpdateVisuals();
}

bool CWidget::IsBound() const { return context_ != nullptr && context_ != reinterpret_cast<void *>(~UINTN{0}); }

bool CWidget::Notify(WidgetEvent event, void *value, NotifyRule rule) {
  if (callback_ == nullptr) return false;
  const bool enabled = GetView() != nullptr && GetView()->IsEnabled();
  if (rule == NotifyRule::Enabled && !enabled) return false;
  if (rule == NotifyRule::Bound && !IsBound()) return false;
  if (rule == NotifyRule::BoundAndEnabled && (!IsBound() || !enabled)) return false;
  Ref<CView> keep(GetView());
  WidgetEventRecord record{event};
  callback_(context_, &record, value);
  return true;
}
