// Build-time program: writes the package list of the question test
// application as a header the application embeds.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/vm/question_app/question_forms.h"
#include "tools/forms/form_builder.h"
#include "tools/forms/string_table.h"

namespace {

using namespace question_app;
namespace flags = forms::question_flags;

std::u16string Numbered(std::u16string_view stem, unsigned number) {
  std::u16string text(stem);
  for (char c : std::to_string(number)) text.push_back(static_cast<char16_t>(c));
  return text;
}

std::vector<forms::Option> NumberedOptions(forms::StringTable &strings, std::u16string_view stem, unsigned count) {
  std::vector<forms::Option> options;
  for (unsigned i = 0; i < count; ++i) options.push_back({strings.Add(Numbered(stem, i + 1)), i});
  return options;
}

forms::Bytes QuestionPackageList() {
  forms::StringTable strings;
  strings.Pin(text::kMenuTitle, u"Pick a Fruit");
  strings.Pin(text::kMenuLegend, u"Enter picks, Esc leaves");
  strings.Pin(text::kFirstFruit, u"Apple");
  strings.Pin(text::kFirstFruit + 1, u"Pear");
  strings.Pin(text::kFirstFruit + 2, u"Plum");
  const EFI_STRING_ID none = strings.Add(u"");
  forms::FormSet set({.Guid = kQuestionFormSetGuid,
                      .Title = strings.Add(u"Question Test"),
                      .Help = strings.Add(u"Every kind of question")});
  set.VarStore(1, kQuestionStoreGuid, kQuestionStoreName, kStoreSize);

  forms::Form &form = set.AddForm(kMainFormId, strings.Add(u"Question Test"));
  form.OneOf({.Prompt = strings.Add(u"Single Choice"),
              .Help = none,
              .Id = question::kSingle,
              .VarStore = 1,
              .VarOffset = offset::kSingle,
              .Flags = flags::kCallback},
             forms::NumericSize::U8, {{strings.Add(u"Only"), 7}});
  form.OneOf({.Prompt = strings.Add(u"Twenty-five Choices"),
              .Help = none,
              .Id = question::kTwentyFive,
              .VarStore = 1,
              .VarOffset = offset::kTwentyFive,
              .Flags = flags::kCallback},
             forms::NumericSize::U8, NumberedOptions(strings, u"Choice ", kTwentyFiveCount));
  form.OneOf({.Prompt = strings.Add(u"Three Hundred Choices"),
              .Help = none,
              .Id = question::kThreeHundred,
              .VarStore = 1,
              .VarOffset = offset::kThreeHundred,
              .Flags = flags::kCallback},
             forms::NumericSize::U16, NumberedOptions(strings, u"Entry ", kThreeHundredCount));
  form.Numeric({.Prompt = strings.Add(u"Stepped Number"),
                .Help = strings.Add(u"10 to 100 in steps of 5"),
                .Id = question::kStepped,
                .VarStore = 1,
                .VarOffset = offset::kStepped,
                .Flags = flags::kCallback},
               forms::NumericSize::U8, 10, 100, 5, forms::numeric_flags::kDisplayUnsignedDecimal);
  form.Numeric({.Prompt = strings.Add(u"Signed Number"),
                .Help = strings.Add(u"-100 to 100"),
                .Id = question::kSigned,
                .VarStore = 1,
                .VarOffset = offset::kSigned,
                .Flags = flags::kCallback},
               forms::NumericSize::U8, static_cast<uint8_t>(-100), 100, 1);
  form.Numeric({.Prompt = strings.Add(u"Hex Number"),
                .Help = none,
                .Id = question::kHex,
                .VarStore = 1,
                .VarOffset = offset::kHex,
                .Flags = flags::kCallback},
               forms::NumericSize::U16, 0, 0xFFFF, 1, forms::numeric_flags::kDisplayHex);
  form.Numeric({.Prompt = strings.Add(u"Wide Number"),
                .Help = none,
                .Id = question::kWide,
                .VarStore = 1,
                .VarOffset = offset::kWide,
                .Flags = flags::kCallback},
               forms::NumericSize::U64, 0, ~uint64_t{0}, 1, forms::numeric_flags::kDisplayUnsignedDecimal);
  form.CheckBox({.Prompt = strings.Add(u"Hide and Grey"),
                 .Help = none,
                 .Id = question::kHideAndGrey,
                 .VarStore = 1,
                 .VarOffset = offset::kHideAndGrey,
                 .Flags = flags::kCallback});
  const forms::Expr checked = forms::Expr::IdEquals(question::kHideAndGrey, 1);
  form.SuppressIf(checked, [&] {
    form.Numeric({.Prompt = strings.Add(u"Hidden When Set"),
                  .Help = none,
                  .Id = question::kHidden,
                  .VarStore = 1,
                  .VarOffset = offset::kHidden},
                 forms::NumericSize::U8, 0, 9, 1, forms::numeric_flags::kDisplayUnsignedDecimal);
  });
  form.GrayOutIf(checked, [&] {
    form.Numeric({.Prompt = strings.Add(u"Greyed When Set"),
                  .Help = none,
                  .Id = question::kGreyed,
                  .VarStore = 1,
                  .VarOffset = offset::kGreyed},
                 forms::NumericSize::U8, 0, 9, 1, forms::numeric_flags::kDisplayUnsignedDecimal);
  });
  form.OneOf({.Prompt = strings.Add(u"Row After"),
              .Help = none,
              .Id = question::kAfter,
              .VarStore = 1,
              .VarOffset = offset::kAfter},
             forms::NumericSize::U8, {{strings.Add(u"First"), 0}, {strings.Add(u"Second"), 1}});
  form.Ref({.Prompt = strings.Add(u"Long Page"), .Help = none, .Id = question::kLongLink}, kLongFormId);
  form.Action(
      {.Prompt = strings.Add(u"Show Dialogs"), .Help = none, .Id = question::kDialogs, .Flags = flags::kCallback});
  form.Ref({.Prompt = strings.Add(u"Fruit Basket"),
            .Help = strings.Add(u"The basket takes the fruit you pick"),
            .Id = question::kBasket,
            .Flags = flags::kCallback},
           kLongFormId);

  forms::Form &longForm = set.AddForm(kLongFormId, strings.Add(u"Long Page"));
  for (UINT16 row = 0; row < kLongRowCount; ++row)
    longForm.CheckBox({.Prompt = strings.Add(Numbered(u"Row ", row + 1u)),
                       .Help = none,
                       .Id = static_cast<UINT16>(question::kFirstLongRow + row),
                       .VarStore = 1,
                       .VarOffset = static_cast<UINT16>(offset::kLongRows + row)});

  std::vector<forms::Bytes> packages = {set.Package()};
  for (const std::string &language : strings.Languages()) packages.push_back(strings.Package(language));
  return forms::PackageList(kQuestionFormSetGuid, packages);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <package header>\n", argv[0]);
    return 2;
  }
  const forms::Bytes list = QuestionPackageList();
  std::ostringstream out;
  out << "// The question test application's package list, generated from generate_question_forms.cpp. Do not edit.\n"
      << "#pragma once\n\n#include \"platform/uefi/types.h\"\n\n"
      << "namespace question_app {\n\n"
      << "alignas(8) inline constexpr UINT8 kQuestionPackageList[" << list.size() << "] = {";
  for (size_t i = 0; i < list.size(); ++i) out << (i % 16 ? " " : "\n    ") << unsigned{list[i]} << ",";
  out << "\n};\n\n}  // namespace question_app\n";
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out.str();
  return file ? 0 : 1;
}
