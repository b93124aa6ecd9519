// Writes the seed inputs of the forms loader's fuzz entry into the folder
// named on the command line, one file per seed formset.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/fuzz/ifr_fuzz_packages.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  int index = 0;
  for (const std::vector<uint8_t> &seed : ifr_fuzz::SeedPackages()) {
    const std::string path = std::string(argv[1]) + "/forms_" + std::to_string(index++) + ".ifr";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(seed.data()), static_cast<std::streamsize>(seed.size()));
    if (!out) return 1;
  }
  return 0;
}
