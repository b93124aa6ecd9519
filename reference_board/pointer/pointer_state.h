// What the pointer protocol reports: a position inside the area the setup
// gave, the buttons held, and wheel notches not yet read. USB reports move
// it; the protocol's reads take from it.
#pragma once

#include "platform/uefi/protocols/console.h"

namespace board {

// Button bits of a HID pointer report.
enum class ReportButton : UINT8 { Left = 0x01, Right = 0x02, Middle = 0x04 };

// The code the button read gives when nothing is pressed.
inline constexpr UINT32 kNoButtonCode = 0;

// Absolute devices report each axis in this range.
inline constexpr UINT32 kAbsoluteAxisMaximum = 0x7FFF;

struct PointerArea {
  INT32 Left = 0;
  INT32 Top = 0;
  INT32 Right = 1024;  // exclusive
  INT32 Bottom = 768;  // exclusive
};

class PointerState {
 public:
  void SetArea(const PointerArea &area);
  // A report of a tablet: each axis in 0..kAbsoluteAxisMaximum.
  void Absolute(UINT8 buttons, UINT32 x, UINT32 y, INT8 wheel);
  // A report of a mouse: movement since its last report.
  void Relative(UINT8 buttons, INT32 dx, INT32 dy, INT8 wheel);

  INT32 X() const { return x_; }
  INT32 Y() const { return y_; }
  // The button code for one read: a wheel notch not yet read comes first,
  // one code per notch with a read of no button between two notches; then
  // the button held, for as long as it is held, or once a button pressed
  // and let go since the last read.
  UINT32 TakeButtonCode();

 private:
  void Buttons(UINT8 buttons, INT8 wheel);
  void Clamp();

  PointerArea area_{};
  INT32 x_ = 0;
  INT32 y_ = 0;
  UINT8 buttons_ = 0;
  UINT8 unreadPresses_ = 0;  // pressed since the last read of a button
  INT32 wheelNotches_ = 0;   // positive: away from the user
  bool betweenNotches_ = false;
};

}  // namespace board
