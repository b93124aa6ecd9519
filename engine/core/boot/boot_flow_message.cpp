/*
 * Keeps at most one message box on the shared text screen. Showing a message first closes the one
 * before, then resets the console, fits the screen to its size, and draws and flushes the new box.
 * The box leaves by its timer or when the next message comes, both through the same closing code.
 */
#include "engine/core/boot/boot_flow_message.h"

#include "engine/core/post_screen.h"
#include "engine/core/post_state.h"
#include "engine/core/text_mode.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/message_box_control.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/timer_events.h"
#include "platform/services.h"

namespace {

constexpr UINT64 kTicksPerSecond = 10000000;  // 100 ns units

struct BootFlowMessage {
  MessageBoxControl *Box = nullptr;
  EFI_EVENT Timer = nullptr;
};
BootFlowMessage gMessage;

// The limits keep the rows and columns within the text screen's maximum, however large the console
// is.
void FitTextScreenToConsole() {
  UINTN columns = 0;
  UINTN rows = 0;
  if (!QueryConsoleSize(&columns, &rows)) {
    columns = kFallbackColumns;
    rows = kFallbackRows;
  }
  gScreenColumns = columns < kTextScreenMaxColumns ? columns : kTextScreenMaxColumns;
  gScreenRows = rows < kTextScreenMaxRows ? rows : kTextScreenMaxRows;
}

// Takes the box down: its cells go back to the blank screen it was drawn
// on, shown at once unless an image has the console by now.
void CloseMessage() {
  // The timer goes before the box: left running, an earlier message's timer would close the next
  // message too soon.
  CloseEventSafe(&gMessage.Timer);
  if (gMessage.Box == nullptr) return;
  DestroyObject(gMessage.Box);
  // A null box is what marks that no message is shown.
  gMessage.Box = nullptr;
  if (gTextScreen == nullptr) return;
  ClearTextScreenBuffer(*gTextScreen);
  MarkRowsDirty(0, gScreenRows - 1);
  if (gPostState != PostState::Booting) FlushScreenBuffer();
}

void EFIAPI CloseBootFlowMessage(EFI_EVENT, void *) { CloseMessage(); }

}  // namespace

bool BootFlowMessageShown() { return gMessage.Box != nullptr; }

EFI_STATUS ShowBootFlowMessage(const BootFlowRecord &record) {
  if (record.MessageToken == 0) return EFI_SUCCESS;
  if (gTextScreen == nullptr) return EFI_NOT_READY;
  CloseMessage();
  if (gConsoleControl != nullptr) gConsoleControl->SetMode(gConsoleControl, EfiConsoleControlScreenText);
  if (gST->ConOut != nullptr) gST->ConOut->Reset(gST->ConOut, FALSE);
  // Comes after the mode change and the reset, so that the size is that of the console now in use.
  FitTextScreenToConsole();
  // The console was reset: what it showed is gone.
  if (gTextScreenShadow != nullptr) ClearTextScreenBuffer(*gTextScreenShadow);
  ClearTextScreenBuffer(*gTextScreen);
  MarkRowsDirty(0, gScreenRows - 1);

  MessageBoxRecord message{};
  message.HiiHandle = reinterpret_cast<UINT64>(kEngineStrings);
  message.Message = record.MessageToken;
  EFI_STATUS status = CreateObject(&gMessage.Box);
  if (!EFI_ERROR(status)) status = gMessage.Box->Initialize(&message);
  if (!EFI_ERROR(status)) status = gMessage.Box->Draw();
  // On failure no half-made box stays behind, and BootFlowMessageShown answers false.
  if (EFI_ERROR(status)) {
    DestroyObject(gMessage.Box);
    gMessage.Box = nullptr;
    return status;
  }
  FlushScreenBuffer();
  // With zero seconds there is no timer, and the box stays until another message replaces it.
  // Otherwise 5 seconds become 50,000,000 units.
  if (record.MessageSeconds == 0) return EFI_SUCCESS;
  return CreateTimerEvent(&gMessage.Timer, CloseBootFlowMessage, nullptr, TimerRelative,
                          UINT64{record.MessageSeconds} * kTicksPerSecond, TPL_CALLBACK);
}
