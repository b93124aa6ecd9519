#include "reference_board/pointer/pointer_state.h"

namespace board {
namespace {

bool Held(UINT8 buttons, ReportButton button) { return (buttons & static_cast<UINT8>(button)) != 0; }

UINT32 Code(CorePointerButton button) { return static_cast<UINT32>(button); }

struct ButtonCode {
  ReportButton Report;
  CorePointerButton Code;
};

// In the order a read reports them when several are down.
constexpr ButtonCode kButtonCodes[] = {
    {ReportButton::Left, CorePointerButton::Left},
    {ReportButton::Right, CorePointerButton::Right},
    {ReportButton::Middle, CorePointerButton::Middle},
};

INT32 Scale(UINT32 raw, INT32 first, INT32 end) {
  if (raw > kAbsoluteAxisMaximum) raw = kAbsoluteAxisMaximum;
  const INT64 span = end - first - 1;
  if (span <= 0) return first;
  return first + static_cast<INT32>(static_cast<INT64>(raw) * span / kAbsoluteAxisMaximum);
}

INT32 Limit(INT32 value, INT32 first, INT32 end) {
  if (value >= end) value = end - 1;
  if (value < first) value = first;
  return value;
}

}  // namespace

void PointerState::SetArea(const PointerArea &area) {
  area_ = area;
  Clamp();
}

void PointerState::Absolute(UINT8 buttons, UINT32 x, UINT32 y, INT8 wheel) {
  x_ = Scale(x, area_.Left, area_.Right);
  y_ = Scale(y, area_.Top, area_.Bottom);
  Buttons(buttons, wheel);
}

void PointerState::Relative(UINT8 buttons, INT32 dx, INT32 dy, INT8 wheel) {
  x_ += dx;
  y_ += dy;
  Clamp();
  Buttons(buttons, wheel);
}

UINT32 PointerState::TakeButtonCode() {
  // A read with no button separates two notches, so a reader that acts on
  // a code's arrival sees each notch.
  if (betweenNotches_) {
    betweenNotches_ = false;
    return kNoButtonCode;
  }
  if (wheelNotches_ != 0) betweenNotches_ = wheelNotches_ > 1 || wheelNotches_ < -1;
  if (wheelNotches_ > 0) {
    --wheelNotches_;
    return Code(CorePointerButton::WheelUp);
  }
  if (wheelNotches_ < 0) {
    ++wheelNotches_;
    return Code(CorePointerButton::WheelDown);
  }
  // A button held now, or else one pressed and let go since the last read:
  // a click shorter than the reader's turn is still seen once.
  const UINT8 shown = buttons_ != 0 ? buttons_ : unreadPresses_;
  for (const ButtonCode &entry : kButtonCodes) {
    if (!Held(shown, entry.Report)) continue;
    unreadPresses_ = 0;
    return Code(entry.Code);
  }
  return kNoButtonCode;
}

void PointerState::Buttons(UINT8 buttons, INT8 wheel) {
  unreadPresses_ |= static_cast<UINT8>(buttons & ~buttons_);
  buttons_ = buttons;
  wheelNotches_ += wheel;
}

void PointerState::Clamp() {
  x_ = Limit(x_, area_.Left, area_.Right);
  y_ = Limit(y_, area_.Top, area_.Bottom);
}

}  // namespace board
