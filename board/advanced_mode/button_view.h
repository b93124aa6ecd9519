// The view of a button that opened a pop-up, looked for on the page it is
// on: the easy mode's or a form page shown now, or the frame.
#pragma once

#include "ui/runtime/setup/setup_node.h"

class CView;

// Null when neither page holds the button or it has no widget yet.
CView *ShownButtonView(const SetupNodeItem *button);
