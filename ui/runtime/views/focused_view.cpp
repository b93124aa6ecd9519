#include "ui/runtime/views/focused_view.h"

CView *gFocusedView = nullptr;
