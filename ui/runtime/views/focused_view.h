// The view of the control that last took the focus. Controls record it;
// the view's destructor clears it so it never points at freed memory.
#pragma once

class CView;

extern CView *gFocusedView;
