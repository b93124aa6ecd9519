// The frosted-glass blur behind translucent views: a box of 21 pixels (a
// radius of 10) in two separable passes with running sums, edges clamped.
// The input's alpha is ignored and every output pixel is opaque.
#pragma once

#include "platform/uefi/types.h"

inline constexpr INT32 kBoxBlurRadius = 10;

// Blurs width x height ARGB pixels (rows of width x 4 bytes) in place.
// Nothing happens for an empty or negative size or when the working
// memory cannot be had.
void BoxBlurSurface(UINT32 *pixels, INT32 width, INT32 height);
