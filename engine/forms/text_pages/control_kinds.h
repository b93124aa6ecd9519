// The control kinds of the text-mode pages by the control type of a page's
// record, each with the frame callback it reports to.
#pragma once

#include "engine/forms/text_pages/page_control.h"

class FrameObject;

// A new control of the kind that shows the type, its callback bound to the
// frame; NULL for a type no kind shows (or without pool).
PageControl *CreatePageControl(UINT16 controlType, FrameObject *frame);
