// The periodic refresh of timed engine questions: the questions whose
// form gives them a refresh interval count down once a second (the tick of
// the advanced mode's frame) and, when their count runs out, show their
// value again, or ask their formset's callback for it first.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "ui/runtime/setup/setup_node.h"

// The count a timed question starts from and is reloaded with, in ticks
// of a second; 0 for a question without a refresh interval.
UINT8 TimedRefreshTicks(const ControlInfo &control);

// One tick over the subtree. *changed is set when a question refreshed
// (it is never cleared).
void RefreshTimedQuestions(SetupNode *node, bool *changed);

// The refresh runs while enabled; the date and time pickers disable it
// while they are open (tick payloads 3001 and 3002).
extern bool gTimedRefreshEnabled;
inline constexpr UINT32 kTimedRefreshOff = 3001;
inline constexpr UINT32 kTimedRefreshOn = 3002;

// The frame's tick: payload (a u32, or null) may switch the refresh; with
// it enabled, the form page shown counts down and shows what changed.
void OnFrameTick(const void *payload);
