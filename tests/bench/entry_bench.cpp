// Entering the setup on a driver's formset of 200 questions and of 2,000:
// the board powered on as for every measurement, then the driver's forms
// shown through the form browser, from the call to the last pixel of the
// first settled frame (its formset loaded and its page built). The growth
// is the median time at 2,000 over the median at 200.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/forms/form_browser.h"
#include "engine/forms/hii_strings.h"
#include "platform/services.h"
#include "platform/uefi/protocols/hii.h"
#include "tests/bench/bench_setup.h"
#include "tests/bench/power_on_report.h"
#include "tools/forms/form_builder.h"
#include "tools/forms/string_table.h"

namespace {

constexpr EFI_GUID kFormSetGuid = {0x6C0D4E19, 0x2B7A, 0x4E53, {0x9A, 0x3F, 0x11, 0x8C, 0x5D, 0x20, 0x7B, 0x46}};
// The formset declares its store under this GUID and EntryMicroseconds writes the variable under
// it, so both have to use this one and not the formset's, which differs in the last byte.
constexpr EFI_GUID kStoreGuid = {0x6C0D4E19, 0x2B7A, 0x4E53, {0x9A, 0x3F, 0x11, 0x8C, 0x5D, 0x20, 0x7B, 0x47}};
// EntryMicroseconds sets the variable under the same name, written there as a wide literal; change
// both together.
constexpr char kStoreName[] = "BenchCfg";
constexpr UINT32 kStoreAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr EFI_VARSTORE_ID kStore = 1;
constexpr EFI_FORM_ID kForm = 1;
constexpr EFI_QUESTION_ID kFirstQuestion = 0x1000;
// An odd number, so that Median gives back a time that was really measured.
constexpr int kPowerOns = 3;

// The driver: its Config Access answers nothing, its store is a variable.
EFI_STATUS EFIAPI ExtractNothing(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *, EFI_STRING *progress,
                                 EFI_STRING *) {
  if (progress != nullptr) *progress = nullptr;
  return EFI_NOT_FOUND;
}
EFI_STATUS EFIAPI RouteNothing(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *, EFI_STRING *progress) {
  if (progress != nullptr) *progress = nullptr;
  return EFI_NOT_FOUND;
}
EFI_STATUS EFIAPI CallbackNothing(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, EFI_BROWSER_ACTION, EFI_QUESTION_ID, UINT8,
                                  EFI_IFR_TYPE_VALUE *, EFI_BROWSER_ACTION_REQUEST *) {
  return EFI_UNSUPPORTED;
}
EFI_HII_CONFIG_ACCESS_PROTOCOL gAccess = {ExtractNothing, RouteNothing, CallbackNothing};

// A form of count questions, a third each of choices, switches and numbers,
// every one with a prompt and a help text of its own.
forms::Bytes Package(int count) {
  forms::StringTable strings;
  forms::FormSet formSet({.Guid = kFormSetGuid, .Title = strings.Add(u"Bench"), .Help = strings.Add(u"Bench help")});
  // One byte of store per question. The 16-bit casts bound count: question ids from 0x1000 run out
  // after 61,440 questions, before the store's size does.
  formSet.VarStoreEfi(kStore, kStoreGuid, kStoreName, kStoreAttributes, static_cast<uint16_t>(count));
  forms::Form &form = formSet.AddForm(kForm, strings.Add(u"Bench settings"));
  const EFI_STRING_ID off = strings.Add(u"Off");
  const EFI_STRING_ID on = strings.Add(u"On");
  const EFI_STRING_ID automatic = strings.Add(u"Auto");
  for (int i = 0; i < count; ++i) {
    const std::string digits = std::to_string(i);
    const std::u16string number = u"Setting " + std::u16string(digits.begin(), digits.end());
    const forms::Question q{.Prompt = strings.Add(number),
                            .Help = strings.Add(number + u" changes how the board behaves"),
                            .Id = static_cast<EFI_QUESTION_ID>(kFirstQuestion + i),
                            .VarStore = kStore,
                            .VarOffset = static_cast<uint16_t>(i)};
    // The kinds alternate: 200 questions give 67 choices, 67 switches and 66 numbers. Each kind
    // keeps one byte, so question i has byte i to itself, and the zero it starts from means Auto,
    // off or the lowest number.
    switch (i % 3) {
      case 0:
        form.OneOf(q, forms::NumericSize::U8, {{automatic, 0}, {off, 1}, {on, 2}});
        break;
      case 1:
        form.CheckBox(q);
        break;
      default:
        form.Numeric(q, forms::NumericSize::U8, 0, 200, 1);
        break;
    }
  }
  // Built only after the loop, when the string table holds every prompt and help text the form
  // refers to.
  std::vector<forms::Bytes> packages{formSet.Package()};
  for (const std::string &language : strings.Languages()) packages.push_back(strings.Package(language));
  return forms::PackageList(kFormSetGuid, packages);
}

// The microseconds from the browser call to the settled first frame.
double EntryMicroseconds(int questions, std::string &error) {
  BenchSetup setup;
  if (!setup.Error().empty()) {
    error = setup.Error();
    return 0;
  }
  const forms::Bytes list = Package(questions);
  EFI_HANDLE driver = nullptr;
  gBS->InstallProtocolInterface(&driver, &gEfiHiiConfigAccessProtocolGuid, EFI_NATIVE_INTERFACE, &gAccess);
  // As many zero bytes as the formset's store declares, in place before the browser loads the
  // questions.
  setup.Machine().GetStore()->Set(u"BenchCfg", kStoreGuid, kStoreAttributes,
                                  std::vector<UINT8>(static_cast<size_t>(questions), 0));
  EFI_HII_HANDLE handle = nullptr;
  // Building and registering the package list end before the clock starts, so the time holds only
  // what the browser does with it.
  const EFI_STATUS status = gHiiDatabase->NewPackageList(
      gHiiDatabase, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(list.data()), driver, &handle);
  if (EFI_ERROR(status)) {
    error = "the driver's forms were not registered";
    return 0;
  }
  // Set by the launch and read by the script, which runs inside the browser call and so after the
  // clock was read.
  BenchSetup::Clock::time_point start{};
  double microseconds = 0;
  const bool ran = setup.RunFrom(
      [&] {
        start = BenchSetup::Clock::now();
        return gFormBrowser2.SendForm(&gFormBrowser2, &handle, 1, &kFormSetGuid, 0, nullptr, nullptr);
      },
      [&](BenchSetup &s) {
        if (!s.Settle()) {
          error = "the driver's page never settled";
          return;
        }
        // LastChange and not the present time, as Settle goes on for three quiet turns after the
        // last pixels.
        microseconds = std::chrono::duration<double, std::micro>(s.LastChange() - start).count();
      });
  if (!ran && error.empty()) error = setup.Error();
  return microseconds;
}

// Takes a copy to sort. From 9, 4 and 7 it gives 7; an even count gives the upper of the middle
// two, and the list must hold at least one value.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A template, because a registered measurement is a plain function pointer with no place for the
// question count.
template <int kQuestions>
void MeasureEntry(BenchResults &results, std::string &error) {
  results["entry_" + std::to_string(kQuestions) + "_us"] = EntryMicroseconds(kQuestions, error);
}
// Registered as globals, so that the new process has the names too before it is asked for one.
// SetupEntry asks by these exact strings.
const PowerOnRegistration kEntry200("SetupEntry200", MeasureEntry<200>);
const PowerOnRegistration kEntry2000("SetupEntry2000", MeasureEntry<2000>);

void SetupEntry(benchmark::State &state) {
  std::vector<double> small, large;
  for (auto _ : state) {
    for (int i = 0; i < kPowerOns; ++i) {
      BenchResults results;
      std::string error;
      if (!RunInFreshPowerOn("SetupEntry200", &results, &error) ||
          !RunInFreshPowerOn("SetupEntry2000", &results, &error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      small.push_back(results["entry_200_us"]);
      large.push_back(results["entry_2000_us"]);
    }
  }
  state.counters["entry_200_us"] = Median(small);
  state.counters["entry_2000_us"] = Median(large);
  state.counters["entry_growth"] = Median(large) / Median(small);
}
// One iteration already powers on six times, three for each size.
BENCHMARK(SetupEntry)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
