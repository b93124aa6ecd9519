// Whether a PNG file's image data reads whole: every row of every pass and
// the chunks after the last one. The drawing library's codec loses its row
// buffer when the PNG library gives up inside a row, so the decoder checks
// a file here first and refuses a damaged one before the codec sees it.
#pragma once

#include <span>

#include "platform/uefi/types.h"

bool PngDataReadsWhole(std::span<const UINT8> file);
