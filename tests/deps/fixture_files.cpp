#include "tests/deps/fixture_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

std::vector<unsigned char> ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<unsigned char> ReadFixture(const std::string &name) {
  return ReadFile(std::string(FOYER_TEST_FIXTURES) + "/" + name);
}

std::vector<unsigned char> ReadFont(const std::string &name) {
  return ReadFile(std::string(FOYER_TEST_FONTS) + "/" + name);
}
