// The base of every control of the widget library: a CControl with the
// operations the setup-node code binds through (value, payload, format,
// state, activation) made virtual, the visual-state bodies most widgets
// share, and the one way to call the owner.
//
// Binding order, as the node code does it: SetContext, ApplyProperties,
// SetCallback; then SetPayloadKind and SetPayload, SetFormat and SetText,
// SetInteractive, SetState and RegisterFocusable. Those are virtual in
// CControl, so binding through a CControl pointer reaches the widget's own.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/views/control.h"
#include "ui/widgets/widget_event.h"

// Which tests an event passes before it reaches the owner. Every event
// needs a callback; most also need a bound item and an enabled view.
enum class NotifyRule : UINT32 {
  CallbackOnly,
  Enabled,  // any context
  Bound,    // enabled or not
  BoundAndEnabled,
};

class CWidget : public CControl {
 public:
  explicit CWidget(CView *parentView) : CControl(parentView) {}

  // The shared visual-state bodies: greyed and hidden controls ignore the
  // pointer; focus and hover changes update the look.
  void OnHover(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnFocus() override;
  void OnBlur() override;
  void OnClick(INT32 x, INT32 y, UINT32 state, CView *target) override;
  // Enter activates; the navigation keys go up as commands.
  bool OnKey(UINT32 action) override;

  // Hidden controls also hide their view; others update their look.
  void SetState(ControlState state) override;

  // Context 0 and all-ones both mean that no item is bound.
  bool IsBound() const;
  bool IsInactive() const { return state_ != ControlState::Normal; }
  // Calls the owner when the rule allows it; true when it was called. The
  // widget and its view stay alive until the owner returns, even when the
  // owner rebuilds the page, but the caller must not rely on still being
  // shown afterwards.
  bool Notify(WidgetEvent event, void *value, NotifyRule rule = NotifyRule::BoundAndEnabled);
};
