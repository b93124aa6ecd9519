// Checks of a PNG file that the decoder makes before the drawing library's
// codec sees it, so that a damaged file is refused whole and costs no more
// than its own size.
#pragma once

#include <span>

#include "platform/uefi/types.h"

// Whether every chunk after the signature lies inside the file, up to the
// end chunk. The PNG library allocates a chunk's announced length before it
// reads a byte of it.
bool PngChunksLieInside(std::span<const UINT8> file);

// Whether the image data reads whole: every row of every pass and the
// chunks after the last one. The codec loses its row buffer when the PNG
// library gives up inside a row.
bool PngDataReadsWhole(std::span<const UINT8> file);
