// The callback every node widget reports to: the road of a change the user
// makes, from the widget into the engine's current values, the formset's
// callback and the page's conditions.
#pragma once

#include "platform/uefi/types.h"

// Event codes that widgets send their owner.
enum class WidgetEvent : UINT32 {
  FlowFocus = 3,
  Activate = 9,            // activate, select or commit
  PasswordBackspace = 12,  // a password box's characters come under their key actions
  Cancel = 13,
  Tick = 23,
  FocusGained = 26,
  FocusLost = 27,
  PointerEntered = 28,
  PointerLeft = 29,
  FocusMoved = 30,
  EditBegan = 31,
  Clicked = 32,
};

// The record a widget passes with an event; the code comes first.
struct WidgetEventRecord {
  WidgetEvent Code = WidgetEvent::Activate;
};

// Opens an engine page by its index when a link is followed; the form-page
// stack of the setup's frame takes it over from the plain OpenFormPageById.
extern void (*gOpenEnginePage)(UINT16 pageIndex);

// context is the widget's item (null, or all bits set, for none); payload
// points at the event's value, or is null.
void OnNodeWidgetEvent(void *context, void *event, void *payload);
