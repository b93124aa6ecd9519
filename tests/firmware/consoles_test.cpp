// The attached consoles: keys reach a waiting reader, the text output keeps
// its cursor, and the graphics output's four operations move the right
// pixels and refuse rectangles off the screen.
#include <gmock/gmock.h>

#include "platform/uefi/protocols/console.h"
#include "platform/uefi/protocols/graphics.h"
#include "tests/firmware/firmware_test.h"

namespace {

// Drives the simulated consoles as firmware code would, through the system table or a located
// protocol, and compares the results with the machine's own record. Each test attaches its device
// first, because the protocol is fetched only after that. The fixture's teardown also fails a test
// whose calls broke a firmware rule.
class Consoles : public FirmwareTest {};

TEST_F(Consoles, TypedKeysWakeAWaitAndArriveInOrder) {
  Machine().AttachTextInput();
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL *in = ST()->ConIn;
  ASSERT_NE(in, nullptr);
  EFI_INPUT_KEY key{};
  EXPECT_EQ(in->ReadKeyStroke(in, &key), EFI_NOT_READY);
  // Nothing is typed before the wait, so only the keys this handler types during WaitForEvent can
  // end it.
  Machine().SetIdleHandler([&] {
    Machine().TypeKey(SCAN_NULL, u'a');
    Machine().TypeKey(SCAN_F10, 0);
  });
  // 9 is no valid index for one event, so a 0 afterwards shows that the call wrote it.
  UINTN index = 9;
  ASSERT_EQ(BS()->WaitForEvent(1, &in->WaitForKey, &index), EFI_SUCCESS);
  EXPECT_EQ(index, 0u);
  // Left in place, the handler could type more keys and spoil the empty-queue check below.
  Machine().SetIdleHandler(nullptr);
  ASSERT_EQ(in->ReadKeyStroke(in, &key), EFI_SUCCESS);
  EXPECT_EQ(key.UnicodeChar, u'a');
  ASSERT_EQ(in->ReadKeyStroke(in, &key), EFI_SUCCESS);
  EXPECT_EQ(key.ScanCode, SCAN_F10);
  EXPECT_EQ(BS()->CheckEvent(in->WaitForKey), EFI_NOT_READY);  // nothing pending any more
  EXPECT_EQ(Machine().OpenEvents(), 0u);                       // the console's own events are not the product's
}

TEST_F(Consoles, TextOutputRecordsTextAndCursor) {
  Machine().AttachTextOutput();
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *out = ST()->ConOut;
  out->SetAttribute(out, 0x1F);
  // "ab" moves to column 2, \r back to 0, \n down to row 1, and "cd" to column 2 again.
  out->OutputString(out, u"ab\r\ncd");
  EXPECT_EQ(Machine().ConsoleText(), u"ab\r\ncd");
  EXPECT_EQ(Machine().TextOutput().CursorColumn, 2);
  EXPECT_EQ(Machine().TextOutput().CursorRow, 1);
  EXPECT_EQ(Machine().TextOutput().Attribute, 0x1F);
  EXPECT_EQ(out->SetCursorPosition(out, 80, 0), EFI_UNSUPPORTED);
}

TEST_F(Consoles, BltOperationsMoveThePixelsTheyName) {
  Machine().AttachGraphicsOutput(16, 8);
  void *interface = nullptr;
  ASSERT_EQ(BS()->LocateProtocol(&gEfiGraphicsOutputProtocolGuid, nullptr, &interface), EFI_SUCCESS);
  auto *gop = static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL *>(interface);
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL red{0, 0, 0xFF, 0};
  // After the operation come source x and y, destination x and y, width, height and delta, so this
  // fills (1,1) to (2,2).
  ASSERT_EQ(gop->Blt(gop, &red, EfiBltVideoFill, 0, 0, 1, 1, 2, 2, 0), EFI_SUCCESS);
  // Fields run blue, green, red, while Screen() packs red highest: {1, 2, 3} reads back as
  // 0x030201.
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL block[2] = {{0x01, 0x02, 0x03, 0}, {0x04, 0x05, 0x06, 0}};
  ASSERT_EQ(gop->Blt(gop, block, EfiBltBufferToVideo, 0, 0, 10, 7, 2, 1, 0), EFI_SUCCESS);
  // Copies (1,1) and (2,1) to (4,0) and (5,0); no buffer takes part, so it may be null.
  ASSERT_EQ(gop->Blt(gop, nullptr, EfiBltVideoToVideo, 1, 1, 4, 0, 2, 1, 0), EFI_SUCCESS);
  const auto screen = Machine().Screen();
  EXPECT_EQ(screen[1 * 16 + 1], 0xFF0000u);
  EXPECT_EQ(screen[2 * 16 + 2], 0xFF0000u);
  EXPECT_EQ(screen[3 * 16 + 3], 0u);
  EXPECT_EQ(screen[7 * 16 + 10], 0x030201u);
  EXPECT_EQ(screen[7 * 16 + 11], 0x060504u);
  EXPECT_EQ(screen[0 * 16 + 4], 0xFF0000u);
  EXPECT_EQ(screen[0 * 16 + 5], 0xFF0000u);

  EFI_GRAPHICS_OUTPUT_BLT_PIXEL back[4] = {};
  // Delta is the buffer's row length in bytes; at two pixels a row, (1,1) is element 1 * 2 + 1 =
  // 3.
  ASSERT_EQ(gop->Blt(gop, back, EfiBltVideoToBltBuffer, 10, 7, 1, 1, 1, 1, 2 * sizeof(back[0])), EFI_SUCCESS);
  EXPECT_EQ(back[3].Red, 0x03);  // row 1, column 1 of a 2-wide buffer

  // Off the screen by one pixel in each direction.
  EXPECT_EQ(gop->Blt(gop, &red, EfiBltVideoFill, 0, 0, 15, 0, 2, 1, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(gop->Blt(gop, &red, EfiBltVideoFill, 0, 0, 0, 7, 1, 2, 0), EFI_INVALID_PARAMETER);
  // Reading from video puts the source on the screen, and column 16 is one past its last.
  EXPECT_EQ(gop->Blt(gop, back, EfiBltVideoToBltBuffer, 16, 0, 0, 0, 1, 1, 0), EFI_INVALID_PARAMETER);
}

TEST_F(Consoles, CorePointerReportsPositionAndQueuedButtons) {
  Machine().AttachCorePointer();
  void *interface = nullptr;
  ASSERT_EQ(BS()->LocateProtocol(&gCorePointerProtocolGuid, nullptr, &interface), EFI_SUCCESS);
  auto *pointer = static_cast<CORE_POINTER_PROTOCOL *>(interface);
  Machine().SetPointer(120, 45);
  Machine().QueuePointerButton(CorePointerButton::Left);
  INT32 x = 0, y = 0, z = 0;
  ASSERT_EQ(pointer->GetPosition(pointer, &x, &y, &z), EFI_SUCCESS);
  EXPECT_EQ(std::pair(x, y), std::pair(120, 45));
  UINT32 button = 0;
  ASSERT_EQ(pointer->GetButton(pointer, &button), EFI_SUCCESS);
  EXPECT_EQ(button, static_cast<UINT32>(CorePointerButton::Left));
  EXPECT_EQ(pointer->GetButton(pointer, &button), EFI_NOT_READY);
}

}  // namespace
