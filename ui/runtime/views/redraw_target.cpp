#include "ui/runtime/views/redraw_target.h"

namespace {
CViewRedrawTarget *gRedrawTarget = nullptr;
}

void SetViewRedrawTarget(CViewRedrawTarget *target) { gRedrawTarget = target; }

CViewRedrawTarget *GetViewRedrawTarget() { return gRedrawTarget; }
