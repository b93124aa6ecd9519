// Build-time program: writes the RAID driver's package list as a header
// for the driver.
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/uefi/protocols/raid_config.h"
#include "reference_board/raid_driver/raid_forms.h"

namespace {

std::string PackageHeader(const forms::Bytes &list) {
  std::ostringstream out;
  out << "// The RAID driver's package list, generated from raid_forms.cpp. Do not edit.\n"
      << "#pragma once\n\n#include \"platform/uefi/types.h\"\n\n"
      << "namespace board::raid_forms {\n\n"
      << "alignas(8) inline constexpr UINT8 kPackageList[" << list.size() << "] = {";
  for (size_t i = 0; i < list.size(); ++i) out << (i % 16 ? " " : "\n    ") << unsigned{list[i]} << ",";
  out << "\n};\n\n}  // namespace board::raid_forms\n";
  return out.str();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <package header>\n", argv[0]);
    return 2;
  }
  try {
    forms::StringTable strings;
    const forms::FormSet set = board::raid_forms::DescribeRaidForms(strings);
    std::vector<forms::Bytes> packages = {set.Package()};
    for (const std::string &language : strings.Languages()) packages.push_back(strings.Package(language));
    const forms::Bytes list = forms::PackageList(raid_config::kStoreGuid, packages);
    const std::string text = PackageHeader(list);
    std::ifstream existing(argv[1], std::ios::binary);
    std::stringstream old;
    old << existing.rdbuf();
    if (existing && old.str() == text) return 0;
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) {
      std::fprintf(stderr, "error: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const std::exception &error) {
    std::fprintf(stderr, "error: the RAID driver's forms: %s\n", error.what());
    return 1;
  }
  return 0;
}
