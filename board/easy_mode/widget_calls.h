// The few calls the easy mode makes on its widgets directly: a turning
// fan, a graph's new sample, a mode picture sliding in. Kept apart so
// that the page's handlers need not see the widget classes.
#pragma once

#include "platform/uefi/protocols/fan_control.h"
#include "platform/uefi/types.h"

class CControl;

// An animated picture: turning (slowly or not) shows spinImage, else the
// still image stands.
void ShowFanPicture(CControl *picture, UINT16 spinImage, UINT16 stillImage, bool turning, bool slowly);
// A line graph: the sample goes last, the oldest drops out.
void PushGraphSample(CControl *graph, UINT16 value);
// A line graph in curve mode: draws the record's curve from now on.
void ShowGraphFanCurve(CControl *graph, const FanControlRecord &record);
// A transition picture: image slides in over before (0: shown at once).
void SlideInPicture(CControl *picture, UINT16 before, UINT16 image);
