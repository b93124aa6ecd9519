// The pointer's cursor: a plain controller with a small view that shows the
// arrow picture of the board's image package. The event loop moves the
// view to the pointer; controls switch its picture to the hand and back.
#pragma once

#include "platform/uefi/types.h"

class CController;
class CView;

inline constexpr INT32 kCursorSize = 32;

// The cursor object, made under parentView with its two references: the
// caller's and its view's.
CController *CreateCursorView(CView *parentView);
