// Reads the tests' fixture files: the generated PNG and LZMA files and the
// fetched fonts.
#pragma once

#include <string>
#include <vector>

std::vector<unsigned char> ReadFixture(const std::string &name);
std::vector<unsigned char> ReadFont(const std::string &name);
