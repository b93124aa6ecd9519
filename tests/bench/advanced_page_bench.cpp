// The setup's advanced mode on its start page at 1024 x 768, the board's
// own forms loaded as at a real entry: a full recompose of the page, Down
// from row to row (from the key to the last pixel of its frame), and turns
// in which nothing changes. Each sends what it sends through the machine's
// screen, which copies every pixel into its frame. Times are medians (a
// row's Down the fastest of its passes), and "copies" are times over the
// median time of one copy of a whole frame taken beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "tests/bench/bench_setup.h"
#include "tests/bench/power_on_report.h"
#include "ui/runtime/redraw/redraw_manager.h"

namespace {

constexpr int kRepaints = 30;
constexpr size_t kFocusMoves = 12;
constexpr int kFocusPasses = 3;
constexpr int kIdleTurns = 100;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The unit of the times: one memcpy of a whole frame, timed beside each
// measurement so that both see the same load of the machine. The copy is
// timed warm, the fastest of a few back to back, as a loop of copies runs
// it: a single cold copy takes several times as long and would flatter the
// measurements.
class FrameCopies {
 public:
  explicit FrameCopies(UINT64 pixels) : from_(pixels, kPixel), to_(pixels, 0) {}
  void Time() {
    double fastest = 0;
    for (int i = 0; i < kTries; ++i) {
      const BenchSetup::Clock::time_point start = BenchSetup::Clock::now();
      std::memcpy(to_.data(), from_.data(), from_.size() * sizeof(UINT32));
      benchmark::ClobberMemory();
      const double took = std::chrono::duration<double, std::micro>(BenchSetup::Clock::now() - start).count();
      if (i == 0 || took < fastest) fastest = took;
    }
    times_.push_back(fastest);
  }
  double Microseconds() const { return Median(times_); }

 private:
  static constexpr UINT32 kPixel = 0x00203040;
  static constexpr int kTries = 5;
  std::vector<UINT32> from_;
  std::vector<UINT32> to_;
  std::vector<double> times_;
};

void MeasureAdvancedPage(BenchResults &results, std::string &error) {
  BenchSetup setup;
  const bool ran = setup.Run([&](BenchSetup &s) {
    if (!s.Traced("Foyer: advanced mode shown")) {
      error = "the advanced mode was not shown";
      return;
    }
    if (!s.Settle()) {
      error = "the advanced page never settled";
      return;
    }
    const UINT64 idleFrom = s.PixelsSent();
    for (int turn = 0; turn < kIdleTurns; ++turn) s.Turn();
    results["advanced_idle_pixels"] = static_cast<double>(s.PixelsSent() - idleFrom) / kIdleTurns;

    FrameCopies copies(s.ScreenPixels());
    const ViewRect screen{0, 0, static_cast<float>(s.Width()), static_cast<float>(s.Height())};
    std::vector<double> repaints;
    for (int i = 0; i < kRepaints; ++i) {
      copies.Time();
      BenchSetup::Change change;
      if (!s.Measure([&] { GetRedrawManager()->AddDirtyRect(screen); }, &change) || change.Pixels != s.ScreenPixels()) {
        error = "a full recompose did not send the whole screen once";
        return;
      }
      repaints.push_back(change.Microseconds);
    }
    results["repaint_us"] = Median(repaints);

    // From the tab into the page's first row, then Down row by row.
    BenchSetup::Change change;
    if (!s.Measure([&] { s.Key(SCAN_DOWN); }, &change) || change.Pixels == 0) {
      error = "Down did not enter the page";
      return;
    }
    // Each row is left by Down in a few passes, back to the first row by
    // Up between them; a row's time is its fastest, as the copy's is.
    std::vector<double> moves;
    UINT64 mostPixels = 0;
    for (int pass = 0; pass < kFocusPasses; ++pass) {
      for (size_t i = 0; pass > 0 && i < moves.size(); ++i) {
        if (!s.Measure([&] { s.Key(SCAN_UP); }, &change)) {
          error = "the page never settled after Up";
          return;
        }
      }
      for (size_t i = 0; i < kFocusMoves; ++i) {
        copies.Time();
        if (!s.Measure([&] { s.Key(SCAN_DOWN); }, &change)) {
          error = "the page never settled after Down";
          return;
        }
        if (change.Pixels == 0) break;  // the last row
        if (pass == 0) {
          moves.push_back(change.Microseconds);
        } else if (i < moves.size()) {
          moves[i] = std::min(moves[i], change.Microseconds);
        }
        mostPixels = std::max(mostPixels, change.Pixels);
      }
    }
    if (moves.empty()) {
      error = "Down moved nothing on the page";
      return;
    }
    results["focus_move_us"] = Median(moves);
    results["copy_us"] = copies.Microseconds();
    results["repaint_copies"] = results["repaint_us"] / copies.Microseconds();
    results["focus_move_copies"] = results["focus_move_us"] / copies.Microseconds();
    results["focus_move_screen_percent"] =
        static_cast<double>(mostPixels) * 100.0 / static_cast<double>(s.ScreenPixels());
  });
  if (!ran && error.empty()) error = setup.Error();
}

const PowerOnRegistration kAdvancedPage("AdvancedPage", MeasureAdvancedPage);

void AdvancedPage(benchmark::State &state) { ReportPowerOn(state, "AdvancedPage"); }
BENCHMARK(AdvancedPage)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
