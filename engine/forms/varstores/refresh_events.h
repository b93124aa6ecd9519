// The events that refresh a control when its driver signals the event
// group named by the question's REFRESH_ID. Each event carries a copy of
// the control's header; the notify function hands it to the handler, which
// reloads the value and tells an interactive question's driver.
#pragma once

#include "engine/forms/ifr/form_tables.h"

using RefreshIdHandler = void (*)(const ControlInfo &control);
// Called at TPL_CALLBACK from the notify function; NULL: the signal is dropped.
extern RefreshIdHandler gRefreshIdHandler;

// Creates the event in the group of the first REFRESH_ID in the control's
// question scope. EFI_UNSUPPORTED when there is none or no event was made.
EFI_STATUS CreateRefreshIdEvent(const ControlInfo &control);
// Closes the first event made for a control with the same handle, question
// and condition.
void CloseRefreshIdEvent(const ControlInfo &control);
void CloseAllRefreshIdEvents();
UINT32 RefreshIdEventCount();
