// Fixture files of the picture tests: the engine's decoder fixtures (with
// the reference decodings another decoder made of them) and the files
// make_pictures.py writes.
#pragma once

#include <string>
#include <vector>

#include "SkBitmap.h"

namespace picture_files {

std::vector<unsigned char> Engine(const std::string &name);
std::vector<unsigned char> Made(const std::string &name);

// The largest difference of a channel between the bitmap and the engine
// fixture's reference decoding <stem>.ppm; -1 when the sizes differ.
int MaxDifferenceFromReference(const SkBitmap &bitmap, const std::string &stem);

}  // namespace picture_files
