// The callback every node widget reports to: the road of a change the user
// makes, from the widget into the engine's current values, the formset's
// callback and the page's conditions.
#pragma once

#include "platform/uefi/types.h"
#include "ui/widgets/widget_event.h"

// Opens an engine page by its index when a link is followed; the form-page
// stack of the setup's frame takes it over from the plain OpenFormPageById.
extern void (*gOpenEnginePage)(UINT16 pageIndex);

// context is the widget's item (null, or all bits set, for none); payload
// points at the event's value, or is null.
void OnNodeWidgetEvent(void *context, void *event, void *payload);
