// Every page of the reference board's setup, visited on the simulated
// machine: each form page of the advanced mode (tabs and the forms below
// them), the easy mode, the front page, the boot priority page and the
// boot menu, the fan page, the favourites, the settings profiles, the
// secure erase, the tuning wizard, the save summary and the pop-ups of
// the frame. Each is opened by the call its own key or button makes and
// drawn until the screen settles; after each the advanced mode's start
// page is shown again.
//
// It measures the heap the driver holds at most during the first round
// over what the machine held before the driver started, what a hundred
// further rounds leave behind, and the deepest stack of it all (the whole
// run on a thread whose stack was painted first).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "board/advanced_mode/advanced_state.h"
#include "board/advanced_mode/faq_popup.h"
#include "board/advanced_mode/language_popup.h"
#include "board/change_log/save_summary_page.h"
#include "board/easy_mode/easy_mode.h"
#include "board/fan_control/fan_page.h"
#include "board/favourites/pinlist_page.h"
#include "board/profiles/profile_page.h"
#include "board/secure_erase/secure_erase_page.h"
#include "board/tuning_wizard/tuning_wizard_page.h"
#include "engine/forms/ifr/form_tables.h"
#include "tests/bench/bench_setup.h"
#include "tests/bench/heap_meter.h"
#include "tests/bench/power_on_report.h"
#include "tests/bench/stack_meter.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"

namespace {

constexpr int kFurtherRounds = 100;
constexpr size_t kMebibyte = 1024 * 1024;
constexpr size_t kKibibyte = 1024;
// Far more than the driver's 128 KiB, so that a deeper use is measured.
constexpr size_t kTourStack = 8 * kMebibyte;

struct BoardPage {
  const char *Name;
  void (*Open)();
};

const BoardPage kBoardPages[] = {
    {"easy mode", [] { RefreshLumoModePage(nullptr); }},
    {"front page", [] { ShowPageNode(gFrontPageNode, nullptr); }},
    {"boot priority", [] { ShowPageNode(gBootPriorityPageNode, nullptr); }},
    {"boot menu", [] { ShowPageNode(gBootPopupNode, nullptr); }},
    {"fan page", [] { ShowFanControlPage(); }},
    {"favourites", [] { OpenPinlistPage(); }},
    {"settings profiles", [] { OpenOcProfilePage(); }},
    {"secure erase", [] { OpenSecureErasePage(nullptr); }},
    {"tuning wizard", [] { OpenTuningWizardHotKey(nullptr, nullptr, nullptr); }},
    {"save summary", [] { OpenSaveSummaryPage(nullptr); }},
    {"frequently asked questions", [] { ShowFaqPopup(nullptr); }},
    {"language", [] { ShowLanguagePopup(nullptr); }},
};

void ShowStartPage() {
  ShowPageNode(gRefreshPageNode, nullptr);
  const SetupNode *start = gBoardPages.FindFormPageByFormId(gStartFormId);
  if (start != nullptr && start->Item != nullptr && start->Item->Data != nullptr)
    gBoardPages.OpenAdvancedFormPage(static_cast<UINT16>(static_cast<const PageInfo *>(start->Item->Data)->PageIndex));
}

// One round over every page; false with the page that never settled.
bool Round(BenchSetup &s, std::string &error) {
  // The machine's record of the trace lines is the test rig's, which a
  // board has not: it would count as the driver's growth.
  s.Machine().ClearDebugMessages();
  const UINT32 pages = GetPageCount();
  for (UINT32 page = 0; page < pages; ++page) {
    gBoardPages.OpenAdvancedFormPage(static_cast<UINT16>(page));
    if (!s.Settle()) {
      error = "form page " + std::to_string(page) + " never settled";
      return false;
    }
  }
  for (const BoardPage &board : kBoardPages) {
    board.Open();
    if (!s.Settle()) {
      error = std::string("the ") + board.Name + " never settled";
      return false;
    }
    ShowStartPage();
    if (!s.Settle()) {
      error = std::string("the start page never settled after the ") + board.Name;
      return false;
    }
  }
  return true;
}

void MeasurePageTour(BenchResults &results, std::string &error) {
  const size_t stack = stack_meter::Run(kTourStack, [&] {
    BenchSetup setup;
    const size_t before = setup.HeapBeforeDriver();
    heap_meter::ResetPeak();
    const bool ran = setup.Run([&](BenchSetup &s) {
      if (!s.Settle() || !Round(s, error)) return;
      results["peak_pool_mib"] = static_cast<double>(heap_meter::PeakBytes() - before) / kMebibyte;
      const size_t first = heap_meter::LiveBytes();
      for (int round = 0; round < kFurtherRounds && error.empty(); ++round) Round(s, error);
      const size_t last = heap_meter::LiveBytes();
      results["pool_growth_kib"] =
          last > first ? static_cast<double>(last - first) / kKibibyte : -static_cast<double>(first - last) / kKibibyte;
      results["tour_pages"] = static_cast<double>(GetPageCount() + std::size(kBoardPages));
    });
    if (!ran && error.empty()) error = setup.Error();
  });
  if (stack == 0 && error.empty()) error = "no thread for the tour";
  results["stack_peak_kib"] = static_cast<double>(stack) / kKibibyte;
}
const PowerOnRegistration kPageTour("PageTour", MeasurePageTour);

void PageTour(benchmark::State &state) { ReportPowerOn(state, "PageTour"); }
BENCHMARK(PageTour)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
