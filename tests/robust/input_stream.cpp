/*
 * Turns a seeded number generator into setup input and puts each event into words. Next draws a
 * kind by weight and a point on the screen, then fills in what that kind needs, leaving keys to
 * RandomKey. Weighted choices go through Pick and plain ranges through Below, all fed by the one
 * generator, so the number and order of draws shape the events that follow. Adding, dropping or
 * swapping a draw changes what a known seed replays.
 */
#include "tests/robust/input_stream.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/uefi/protocols/console.h"

namespace robust {
namespace {

constexpr UINT64 kTicksPerSecond = 10'000'000;
constexpr UINT64 kSecondsPerHour = 3600;
constexpr INT32 kDragSpan = 240;

struct Weighted {
  InputKind Kind;
  INT32 Weight;
};
// Keys most, then clicks on widgets; the clock moves now and then.
constexpr std::array<Weighted, 9> kKinds = {{
    {InputKind::Key, 600},
    {InputKind::TargetClick, 160},
    {InputKind::Click, 40},
    {InputKind::RightClick, 15},
    {InputKind::Move, 60},
    {InputKind::Drag, 50},
    {InputKind::Wheel, 45},
    {InputKind::TimerJump, 25},
    {InputKind::DateMove, 5},
}};

// A row with neither Scan nor Character stands for a character that RandomKey draws, and its Shift
// still applies, which is how Alt comes with a character. The weights add up to 553, so Enter has
// 70 chances in 553.
struct KeyChoice {
  UINT16 Scan;
  CHAR16 Character;
  UINT32 Shift;
  INT32 Weight;
};
constexpr UINT32 kShift = EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED;
constexpr UINT32 kControl = EFI_SHIFT_STATE_VALID | EFI_LEFT_CONTROL_PRESSED;
constexpr UINT32 kAlt = EFI_SHIFT_STATE_VALID | EFI_LEFT_ALT_PRESSED;
// Navigation keys most; each function key a little; a character key is
// drawn from its own range below (Character 0 with Scan SCAN_NULL).
constexpr std::array<KeyChoice, 33> kKeys = {{
    {SCAN_UP, 0, 0, 60},       {SCAN_DOWN, 0, 0, 70},      {SCAN_LEFT, 0, 0, 40},     {SCAN_RIGHT, 0, 0, 40},
    {SCAN_NULL, u'\r', 0, 70}, {SCAN_ESC, 0, 0, 30},       {SCAN_NULL, u'\t', 0, 25}, {SCAN_NULL, u'\t', kShift, 10},
    {SCAN_PAGE_UP, 0, 0, 10},  {SCAN_PAGE_DOWN, 0, 0, 10}, {SCAN_HOME, 0, 0, 8},      {SCAN_END, 0, 0, 8},
    {SCAN_F1, 0, 0, 6},        {SCAN_F2, 0, 0, 5},         {SCAN_F2, 0, kControl, 2}, {SCAN_F3, 0, 0, 8},
    {SCAN_F4, 0, 0, 4},        {SCAN_F5, 0, 0, 4},         {SCAN_F6, 0, 0, 8},        {SCAN_F7, 0, 0, 8},
    {SCAN_F8, 0, 0, 6},        {SCAN_F9, 0, 0, 3},         {SCAN_F10, 0, 0, 5},       {SCAN_F11, 0, 0, 6},
    {SCAN_F12, 0, 0, 3},       {SCAN_NULL, u'+', 0, 15},   {SCAN_NULL, u'-', 0, 15},  {SCAN_NULL, u' ', 0, 8},
    {SCAN_NULL, u'\b', 0, 8},  {SCAN_DELETE, 0, 0, 4},     {SCAN_INSERT, 0, 0, 2},    {SCAN_NULL, 0, 0, 50},
    {SCAN_NULL, 0, kAlt, 2},
}};
constexpr char16_t kCharacters[] = u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.:/_*";

// Takes the draw modulo the sum of the weights and walks the table until the rest falls inside an
// entry's share. For kKinds a draw of 1650 leaves 650; Key's 600 comes off, and 50 is below 160,
// so the result is TargetClick. The sum must be above zero, and the reference returned points into
// the table.
template <typename Table>
const auto &Pick(const Table &table, UINT64 draw) {
  INT32 total = 0;
  for (const auto &entry : table) total += entry.Weight;
  INT32 point = static_cast<INT32>(draw % static_cast<UINT64>(total));
  for (const auto &entry : table) {
    if (point < entry.Weight) return entry;
    point -= entry.Weight;
  }
  return table.back();
}

}  // namespace

InputStream::InputStream(std::uint64_t seed, INT32 width, INT32 height)
    : random_(seed), width_(width), height_(height) {}

// A bound of zero or less gives 0 and uses up no draw.
INT32 InputStream::Below(INT32 bound) { return bound <= 0 ? 0 : static_cast<INT32>(random_() % bound); }

InputEvent InputStream::RandomKey() {
  const KeyChoice &key = Pick(kKeys, random_());
  InputEvent event;
  event.Kind = InputKind::Key;
  event.Scan = key.Scan;
  event.Character = key.Character;
  event.Shift = key.Shift;
  // The size less one leaves out the string's closing zero, which would otherwise come up as an
  // empty key.
  if (key.Scan == SCAN_NULL && key.Character == 0)
    event.Character = kCharacters[Below(static_cast<INT32>(std::size(kCharacters) - 1))];
  return event;
}

InputEvent InputStream::Next(const std::vector<Target> &targets) {
  InputEvent event;
  event.Kind = Pick(kKinds, random_()).Kind;
  event.X = Below(width_);
  event.Y = Below(height_);
  switch (event.Kind) {
    case InputKind::Key:
      return RandomKey();
    case InputKind::TargetClick:
      if (!targets.empty()) {
        const Target &target = targets[Below(static_cast<INT32>(targets.size()))];
        event.X = target.X;
        event.Y = target.Y;
      }
      break;
    case InputKind::Drag:
      // From a widget most of the time: a scroll bar, a slider, a boot entry.
      if (!targets.empty() && Below(4) != 0) {
        const Target &target = targets[Below(static_cast<INT32>(targets.size()))];
        event.X = target.X;
        event.Y = target.Y;
      }
      // Below(480) less 240 gives -240 to 239. From X 100 a draw of 30 makes -110, which the clamp
      // lifts to 0; the clamp needs a screen at least one pixel wide and high.
      event.ToX = std::clamp(event.X + Below(2 * kDragSpan) - kDragSpan, 0, width_ - 1);
      event.ToY = std::clamp(event.Y + Below(2 * kDragSpan) - kDragSpan, 0, height_ - 1);
      break;
    case InputKind::Wheel:
      event.WheelDown = Below(2) == 0;
      break;
    case InputKind::TimerJump: {
      // Seconds mostly, now and then minutes, rarely up to an hour.
      const INT32 scale = Below(20);
      // Of the 20 scales, 14 give 1 to 30 seconds, 5 give 60 to 659 and one gives 600 to 4199.
      const UINT64 seconds = scale < 14 ? 1 + Below(30) : scale < 19 ? 60 + Below(600) : 600 + Below(kSecondsPerHour);
      // Adds 0 to 999 ms: 12 s and 345 ms make 123,450,000 ticks, which Describe prints as 12345
      // ms.
      event.Ticks = seconds * kTicksPerSecond + static_cast<UINT64>(Below(1000)) * (kTicksPerSecond / 1000);
      break;
    }
    case InputKind::DateMove:
      event.Year = static_cast<UINT16>(1998 + Below(102));
      event.Month = static_cast<UINT8>(1 + Below(12));
      // Stops at 28 so that the day exists in every month, February included.
      event.Day = static_cast<UINT8>(1 + Below(28));
      break;
    default:
      break;
  }
  return event;
}

std::string Describe(const InputEvent &event) {
  char line[96];
  switch (event.Kind) {
    case InputKind::Key:
      std::snprintf(line, sizeof line, "key scan %u char %u shift %#x", event.Scan, event.Character, event.Shift);
      break;
    case InputKind::Move:
      std::snprintf(line, sizeof line, "move to %d,%d", event.X, event.Y);
      break;
    case InputKind::Click:
    case InputKind::TargetClick:
      std::snprintf(line, sizeof line, "click at %d,%d", event.X, event.Y);
      break;
    case InputKind::RightClick:
      std::snprintf(line, sizeof line, "right click at %d,%d", event.X, event.Y);
      break;
    case InputKind::Drag:
      std::snprintf(line, sizeof line, "drag %d,%d to %d,%d", event.X, event.Y, event.ToX, event.ToY);
      break;
    case InputKind::Wheel:
      std::snprintf(line, sizeof line, "wheel %s at %d,%d", event.WheelDown ? "down" : "up", event.X, event.Y);
      break;
    case InputKind::TimerJump:
      std::snprintf(line, sizeof line, "timer forward %llu ms", static_cast<unsigned long long>(event.Ticks / 10'000));
      break;
    case InputKind::DateMove:
      std::snprintf(line, sizeof line, "clock set to %04u-%02u-%02u", event.Year, event.Month, event.Day);
      break;
  }
  return line;
}

}  // namespace robust
