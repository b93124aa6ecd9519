// Build-time program: writes the package list of the SendForm test
// application as a header the application embeds.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "reference_board/send_form_app/demo_forms.h"
#include "tools/forms/form_builder.h"
#include "tools/forms/string_table.h"

namespace {

using namespace board::send_form_app;

forms::Bytes DemoPackageList() {
  forms::StringTable strings;
  forms::FormSet set({.Guid = kDemoFormSetGuid,
                      .Title = strings.Add(u"Demo Settings"),
                      .Help = strings.Add(u"Settings of the demonstration application")});
  set.VarStore(1, kDemoStoreGuid, kDemoStoreName, kDemoStoreSize);
  forms::Form &form = set.AddForm(kDemoFormId, strings.Add(u"Demo Settings"));
  form.Subtitle(strings.Add(u"Demonstration"));
  form.OneOf({.Prompt = strings.Add(u"Demo Mode"),
              .Help = strings.Add(u"Switches the demonstration on or off"),
              .Id = kDemoModeQuestion,
              .VarStore = 1,
              .VarOffset = 0,
              .Flags = forms::question_flags::kCallback},
             forms::NumericSize::U8, {{strings.Add(u"Disabled"), 0}, {strings.Add(u"Enabled"), 1}});
  form.Numeric({.Prompt = strings.Add(u"Demo Level"),
                .Help = strings.Add(u"A number from 0 to 9"),
                .Id = kDemoLevelQuestion,
                .VarStore = 1,
                .VarOffset = 1},
               forms::NumericSize::U8, 0, 9, 1);
  std::vector<forms::Bytes> packages = {set.Package()};
  for (const std::string &language : strings.Languages()) packages.push_back(strings.Package(language));
  return forms::PackageList(kDemoFormSetGuid, packages);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <package header>\n", argv[0]);
    return 2;
  }
  const forms::Bytes list = DemoPackageList();
  std::ostringstream out;
  out << "// The SendForm test application's package list, generated from generate_demo_forms.cpp. Do not edit.\n"
      << "#pragma once\n\n#include \"platform/uefi/types.h\"\n\n"
      << "namespace board::send_form_app {\n\n"
      << "alignas(8) inline constexpr UINT8 kDemoPackageList[" << list.size() << "] = {";
  for (size_t i = 0; i < list.size(); ++i) out << (i % 16 ? " " : "\n    ") << unsigned{list[i]} << ",";
  out << "\n};\n\n}  // namespace board::send_form_app\n";
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out.str();
  return file ? 0 : 1;
}
