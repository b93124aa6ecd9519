// Build-time program: writes the board's setup package list (as a header
// for the driver and as a file for the setup-data compiler) and the
// defaults of the "Setup" variable that its questions give.
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "reference_board/setup_forms/board_forms.h"
#include "reference_board/setup_forms/board_translations.h"
#include "reference_board/setup_forms/setup_layout.h"

namespace {

using namespace board::setup_forms;

// The package list's own GUID: the formset's.
constexpr const EFI_GUID &kPackageListGuid = kFormSetGuid;
constexpr unsigned kMaxDefaultWidth = 4;

std::string PackageHeader(const forms::Bytes &list) {
  std::ostringstream out;
  out << "// The board's setup package list, generated from board_forms.cpp. Do not edit.\n"
      << "#pragma once\n\n#include \"platform/uefi/types.h\"\n\n"
      << "namespace board::setup_forms {\n\n"
      << "alignas(8) inline constexpr UINT8 kPackageList[" << list.size() << "] = {";
  for (size_t i = 0; i < list.size(); ++i) out << (i % 16 ? " " : "\n    ") << unsigned{list[i]} << ",";
  out << "\n};\n\n}  // namespace board::setup_forms\n";
  return out.str();
}

// Initialisers of SetupDefaultField for every "Setup" question with a
// nonzero default.
std::string DefaultsTable(const forms::FormSet &set, forms::StringTable &strings) {
  std::ostringstream out;
  out << "// Defaults of the board's \"Setup\" questions, generated from board_forms.cpp. Do not edit.\n";
  for (const forms::QuestionRecord &q : set.Questions()) {
    if (q.Header.VarStore != store::kSetup || q.Width == 0 || q.Width > kMaxDefaultWidth) continue;
    const uint64_t standard = q.StandardDefault.value_or(0);
    const uint64_t manufacturing = q.ManufacturingDefault.value_or(standard);
    if (standard == 0 && manufacturing == 0) continue;
    std::string name;
    for (char16_t c : strings.Text(q.Header.Prompt)) name += c < 0x80 && c != '"' && c != '\\' ? char(c) : '?';
    out << "{\"" << name << "\", " << q.Header.VarOffset << ", " << q.Width << ", " << standard << ", " << manufacturing
        << "},\n";
  }
  return out.str();
}

bool WriteIfChanged(const char *path, const std::string &text) {
  std::ifstream existing(path, std::ios::binary);
  std::stringstream old;
  old << existing.rdbuf();
  if (existing && old.str() == text) return true;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return bool(file);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <package header> <package list file> <defaults table>\n", argv[0]);
    return 2;
  }
  try {
    forms::StringTable strings;
    const forms::FormSet set = DescribeBoardForms(strings);
    TranslateBoardForms(strings);
    std::vector<forms::Bytes> packages = {set.Package()};
    for (const std::string &language : strings.Languages()) packages.push_back(strings.Package(language));
    const forms::Bytes list = forms::PackageList(kPackageListGuid, packages);
    const bool written = WriteIfChanged(argv[1], PackageHeader(list)) &&
                         WriteIfChanged(argv[2], std::string(list.begin(), list.end())) &&
                         WriteIfChanged(argv[3], DefaultsTable(set, strings));
    if (!written) {
      std::fprintf(stderr, "error: cannot write the outputs\n");
      return 1;
    }
  } catch (const std::exception &error) {
    std::fprintf(stderr, "error: the board's forms: %s\n", error.what());
    return 1;
  }
  return 0;
}
