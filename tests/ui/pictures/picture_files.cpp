/*
 * Loads fixture files whole into memory and measures how far a decoded bitmap strays from a binary
 * PPM of the same picture. Both loaders differ only in the directory they prefix, and the
 * comparison takes its reference through the engine one. Alpha plays no part in the result.
 */
#include "tests/ui/pictures/picture_files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace picture_files {

namespace {

std::vector<unsigned char> Read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened gives an empty vector, which the comparison below turns into -1
  // because no magic is read.
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

std::vector<unsigned char> Engine(const std::string &name) { return Read(std::string(ENGINE_PICTURES) + "/" + name); }
std::vector<unsigned char> Made(const std::string &name) { return Read(std::string(MADE_PICTURES) + "/" + name); }

int MaxDifferenceFromReference(const SkBitmap &bitmap, const std::string &stem) {
  const std::vector<unsigned char> ppm = Engine(stem + ".ppm");
  std::string header(ppm.begin(), ppm.begin() + std::min<size_t>(ppm.size(), 64));
  std::istringstream in(header);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  // One whitespace byte separates the maximum from the pixels, hence the + 1.
  const size_t start = static_cast<size_t>(in.tellg()) + 1;
  if (magic != "P6" || width != bitmap.width() || height != bitmap.height()) return -1;
  int worst = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const SkColor c = bitmap.getColor(x, y);
      const unsigned char *p = &ppm[start + (static_cast<size_t>(y) * width + x) * 3];
      worst = std::max({worst, std::abs(static_cast<int>(SkColorGetR(c)) - p[0]),
                        std::abs(static_cast<int>(SkColorGetG(c)) - p[1]),
                        std::abs(static_cast<int>(SkColorGetB(c)) - p[2])});
    }
  }
  return worst;
}

}  // namespace picture_files
