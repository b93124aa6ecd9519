// The pointer's state machine: positions in the setup's area, the button
// held for as long as it is held, one code for each wheel notch.
#include <gtest/gtest.h>

#include <vector>

#include "reference_board/pointer/hid_reports.h"
#include "reference_board/pointer/pointer_state.h"

namespace board {
namespace {

// A fresh PointerState is fed through Absolute, Relative or ApplyReport, and the tests then check
// what X, Y and TakeButtonCode return. Taking a code changes the state: a wheel notch or an
// already released click is used up by the read, so the number and order of reads belong to what
// is tested. The expected codes are 6 for left, 1 for right, 4 for middle, 7 for a notch up, 10
// for a notch down and 0 for nothing. The report tests reach the same state from raw bytes.
constexpr UINT8 kLeft = 0x01;
constexpr UINT8 kRight = 0x02;
constexpr UINT8 kMiddle = 0x04;

std::vector<UINT32> Reads(PointerState &state, int count) {
  std::vector<UINT32> codes;
  codes.reserve(count);
  for (int i = 0; i < count; ++i) codes.push_back(state.TakeButtonCode());
  return codes;
}

TEST(PointerState, ButtonIsReportedForAsLongAsItIsHeld) {
  PointerState state;
  state.Absolute(kLeft, 100, 100, 0);
  EXPECT_EQ(Reads(state, 3), (std::vector<UINT32>{6, 6, 6}));
  state.Absolute(0, 100, 100, 0);
  EXPECT_EQ(Reads(state, 2), (std::vector<UINT32>{0, 0}));
}

// Press and release both arrive before the first read, so the state has to remember the press
// until one read has taken it.
TEST(PointerState, AClickBetweenTwoReadsIsReadOnce) {
  PointerState state;
  state.Absolute(kLeft, 100, 100, 0);
  state.Absolute(0, 100, 100, 0);
  EXPECT_EQ(Reads(state, 2), (std::vector<UINT32>{6, 0}));
  // A press already read is not read again once let go.
  state.Absolute(kRight, 100, 100, 0);
  EXPECT_EQ(state.TakeButtonCode(), 1u);
  state.Absolute(0, 100, 100, 0);
  EXPECT_EQ(state.TakeButtonCode(), 0u);
  // The wheel still comes first.
  state.Absolute(kMiddle, 100, 100, 1);
  state.Absolute(0, 100, 100, 0);
  // The notch gives 7, the remembered middle click gives 4, and then nothing is left.
  EXPECT_EQ(Reads(state, 3), (std::vector<UINT32>{7, 4, 0}));
}

TEST(PointerState, EachButtonHasItsCode) {
  const struct {
    UINT8 Buttons;
    UINT32 Code;
  } cases[] = {{kLeft, 6}, {kRight, 1}, {kMiddle, 4}, {0, 0}};
  for (const auto &c : cases) {
    PointerState state;
    state.Relative(c.Buttons, 0, 0, 0);
    EXPECT_EQ(state.TakeButtonCode(), c.Code) << "buttons " << int(c.Buttons);
  }
}

TEST(PointerState, WheelGivesOneCodePerNotchAndNothingBetween) {
  PointerState state;
  state.Absolute(0, 0, 0, 2);
  // Two notches arrive in one event but are read as two separate 7s, with a 0 between them.
  EXPECT_EQ(Reads(state, 4), (std::vector<UINT32>{7, 0, 7, 0}));
  state.Absolute(0, 0, 0, -1);
  EXPECT_EQ(Reads(state, 2), (std::vector<UINT32>{10, 0}));
  // A notch while the button is held is read first, then the button again.
  state.Absolute(kLeft, 0, 0, 1);
  EXPECT_EQ(Reads(state, 2), (std::vector<UINT32>{7, 6}));
}

TEST(PointerState, AbsoluteAxesSpanTheArea) {
  PointerState state;
  state.SetArea({0, 0, 1024, 768});
  state.Absolute(0, 0, 0, 0);
  EXPECT_EQ(state.X(), 0);
  EXPECT_EQ(state.Y(), 0);
  // 0x7FFF is the top of the axis range and lands on the last pixel inside the area: the right and
  // bottom edges are exclusive, so 1024 gives 1023.
  state.Absolute(0, 0x7FFF, 0x7FFF, 0);
  EXPECT_EQ(state.X(), 1023);
  EXPECT_EQ(state.Y(), 767);
  state.Absolute(0, 0xFFFF, 0xFFFF, 0);  // beyond the range: the far edge
  EXPECT_EQ(state.X(), 1023);
  EXPECT_EQ(state.Y(), 767);

  state.SetArea({100, 50, 300, 150});
  // With an area that does not start at zero, the axis minimum gives the left edge, 100, and the
  // maximum gives 150 - 1 = 149.
  state.Absolute(0, 0, 0x7FFF, 0);
  EXPECT_EQ(state.X(), 100);
  EXPECT_EQ(state.Y(), 149);
}

TEST(PointerState, RelativeMovesStayInsideTheArea) {
  PointerState state;
  state.SetArea({0, 0, 800, 600});
  state.Relative(0, -5, -5, 0);
  EXPECT_EQ(state.X(), 0);
  EXPECT_EQ(state.Y(), 0);
  state.Relative(0, 30, 20, 0);
  EXPECT_EQ(state.X(), 30);
  EXPECT_EQ(state.Y(), 20);
  // From (30, 20), ten moves of 127 would reach (1300, 1290); the position stops at the last pixel
  // instead.
  for (int i = 0; i < 10; ++i) state.Relative(0, 127, 127, 0);
  EXPECT_EQ(state.X(), 799);
  EXPECT_EQ(state.Y(), 599);
  // A smaller area pulls the pointer in.
  state.SetArea({0, 0, 640, 480});
  EXPECT_EQ(state.X(), 639);
  EXPECT_EQ(state.Y(), 479);
}

TEST(HidReports, TabletReportCarriesButtonsAbsoluteAxesAndWheel) {
  PointerState state;
  state.SetArea({0, 0, 1024, 768});
  // Byte 0 holds the buttons, then X and Y follow with the low byte first (0x7FFF and 0), then a
  // signed wheel byte, where 0xFF is -1 and reads as code 10.
  const UINT8 report[] = {kLeft, 0xFF, 0x7F, 0x00, 0x00, 0xFF};
  ApplyReport(PointerKind::Tablet, report, state);
  EXPECT_EQ(state.X(), 1023);
  EXPECT_EQ(state.Y(), 0);
  EXPECT_EQ(Reads(state, 2), (std::vector<UINT32>{10, 6}));

  // A report too short for the tablet layout is dropped whole: its zero button byte does not
  // release the left button, which still reads as 6.
  const UINT8 shortReport[] = {0x00, 0x00, 0x00};
  ApplyReport(PointerKind::Tablet, shortReport, state);
  EXPECT_EQ(state.X(), 1023);
  EXPECT_EQ(state.TakeButtonCode(), 6u);
}

TEST(HidReports, BootMouseReportMovesRelatively) {
  PointerState state;
  state.SetArea({0, 0, 1024, 768});
  // Three bytes are enough for a boot mouse; the wheel byte is optional. Two of these moves give
  // (32, 16), and the signed -16 and -1 that follow lead to (16, 15).
  const UINT8 right[] = {0x00, 0x10, 0x08};
  ApplyReport(PointerKind::BootMouse, right, state);
  ApplyReport(PointerKind::BootMouse, right, state);
  const UINT8 back[] = {kRight, 0xF0, 0xFF, 0x01};  // -16, -1, one notch up
  ApplyReport(PointerKind::BootMouse, back, state);
  EXPECT_EQ(state.X(), 16);
  EXPECT_EQ(state.Y(), 15);
  EXPECT_EQ(Reads(state, 2), (std::vector<UINT32>{7, 1}));
}

TEST(HidReports, OnlyHidPointersAreClassified) {
  // The protocol number matters only under subclass 1: 3/0/2 is still a tablet, while 3/1/1 is
  // refused.
  const struct {
    UINT8 Class, SubClass, Protocol;
    std::optional<PointerKind> Kind;
  } cases[] = {
      {3, 1, 2, PointerKind::BootMouse}, {3, 0, 0, PointerKind::Tablet},
      {3, 0, 2, PointerKind::Tablet},    {3, 1, 1, std::nullopt},  // keyboard
      {8, 6, 80, std::nullopt},                                    // mass storage
  };
  for (const auto &c : cases) {
    EFI_USB_INTERFACE_DESCRIPTOR interface {};
    interface.InterfaceClass = c.Class;
    interface.InterfaceSubClass = c.SubClass;
    interface.InterfaceProtocol = c.Protocol;
    EXPECT_EQ(ClassifyInterface(interface), c.Kind) << int(c.Class) << "/" << int(c.SubClass) << "/" << int(c.Protocol);
  }
}

}  // namespace
}  // namespace board
