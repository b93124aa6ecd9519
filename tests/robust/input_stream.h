// A seeded stream of what a person does at the setup: keys (arrows, Tab,
// Enter, Esc, the function and hot keys, digits, letters, +/-, page keys),
// pointer moves, clicks, drags and the wheel, and the clock jumping ahead
// (the timer by seconds to an hour, the real-time clock by days to years).
// The same seed and the same targets give the same events.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/uefi/types.h"

namespace robust {

enum class InputKind : UINT8 {
  Key,
  Move,
  Click,        // a left click at a place anywhere on the screen
  TargetClick,  // a left click on one of the widgets that take the pointer
  RightClick,
  Drag,
  Wheel,
  TimerJump,  // the timer and the clock move forward together
  DateMove,   // the real-time clock alone is set to another date
};

struct InputEvent {
  InputKind Kind = InputKind::Key;
  UINT16 Scan = 0;
  CHAR16 Character = 0;
  UINT32 Shift = 0;
  INT32 X = 0;
  INT32 Y = 0;
  INT32 ToX = 0;  // where a drag ends
  INT32 ToY = 0;
  bool WheelDown = false;
  UINT64 Ticks = 0;  // a timer jump, in 100 ns units
  UINT16 Year = 0;   // a date move
  UINT8 Month = 0;
  UINT8 Day = 0;
};

// A place the pointer can aim at: the middle of a widget on the screen.
struct Target {
  INT32 X = 0;
  INT32 Y = 0;
};

class InputStream {
 public:
  InputStream(std::uint64_t seed, INT32 width, INT32 height);
  // The next event; a target click picks one of targets (a click anywhere
  // when there are none).
  InputEvent Next(const std::vector<Target> &targets);

 private:
  INT32 Below(INT32 bound);
  InputEvent RandomKey();

  std::mt19937_64 random_;
  INT32 width_ = 0;
  INT32 height_ = 0;
};

// A line that names the event, for reports.
std::string Describe(const InputEvent &event);

}  // namespace robust
