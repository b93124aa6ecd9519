// What the graphical runtime sends to the screen at 1024x768, through the
// simulated Graphics Output, which copies every pixel into its frame: a
// turn in which nothing changed sends nothing, and a pointer move over an
// empty part of the page sends the cursor's old and new places only.
#include <benchmark/benchmark.h>

#include "platform/services.h"
#include "tests/firmware/machine.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/loop/pointer_source.h"
#include "ui/runtime/redraw/redraw_manager.h"
#include "ui/runtime/redraw/screen.h"
#include "ui/runtime/timing/deferred_call.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT32 kWidth = 1024;
constexpr UINT32 kHeight = 768;
constexpr INT32 kCursorSize = 32;
constexpr UINT64 kScreenPixels = static_cast<UINT64>(kWidth) * kHeight;

// The screen the runtime draws on: counts the pixels each block transfer
// writes, then lets the machine's own output copy them.
struct CountingOutput {
  EFI_GRAPHICS_OUTPUT_PROTOCOL Protocol{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL *Real = nullptr;
  UINT64 Pixels = 0;
};

CountingOutput gOutput;

EFI_STATUS EFIAPI CountingBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL *self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL *buffer,
                              EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN sourceX, UINTN sourceY,
                              UINTN destinationX, UINTN destinationY, UINTN width, UINTN height, UINTN delta) {
  if (operation == EfiBltBufferToVideo || operation == EfiBltVideoFill || operation == EfiBltVideoToVideo)
    gOutput.Pixels += static_cast<UINT64>(width) * height;
  return gOutput.Real->Blt(gOutput.Real, buffer, operation, sourceX, sourceY, destinationX, destinationY, width, height,
                           delta);
}

// Ends the event loop's turn in which it runs.
class EndTurn final : public CDeferredCall {
 public:
  void Run() override { GetEventLoop()->Quit = true; }
};

// A page of cards on a coloured screen, with a cursor, attached to the
// redraw manager and the machine's pointer.
class Screen {
 public:
  Screen() {
    gST = machine_.SystemTable();
    gBS = machine_.BootServices();
    gRT = machine_.RuntimeServices();
    machine_.AttachTextInput();
    machine_.AttachGraphicsOutput(kWidth, kHeight);
    machine_.AttachCorePointer();
    machine_.SetPointer(kWidth - 100, kHeight - 100);
    gBS->LocateProtocol(&gEfiGraphicsOutputProtocolGuid, nullptr, reinterpret_cast<void **>(&gOutput.Real));
    gOutput.Protocol = *gOutput.Real;
    gOutput.Protocol.Blt = CountingBlt;
    CORE_POINTER_PROTOCOL *pointer = nullptr;
    gBS->LocateProtocol(&gCorePointerProtocolGuid, nullptr, reinterpret_cast<void **>(&pointer));

    root_.SetWidth(kWidth);
    root_.SetHeight(kHeight);
    // Attached first, so that every view below asks it for a render.
    GetScreen()->Attach(&gOutput.Protocol, kWidth, kHeight);
    GetRedrawManager()->Attach(&root_);
    root_.SetBackgroundColor(0xFF0F1318);
    for (INT32 i = 0; i < 6; i++) {
      auto *card = new CView(&root_);
      card->SetX(40 + (i % 3) * 320);
      card->SetY(40 + (i / 3) * 300);
      card->SetWidth(300);
      card->SetHeight(260);
      card->SetBackgroundColor(0xFF1D252E);
      auto *row = new CView(card);
      row->SetX(16);
      row->SetY(16);
      row->SetWidth(268);
      row->SetHeight(32);
      row->SetBackgroundColor(0xFF28333F);
    }
    cursor_ = new CView(&root_);
    cursor_->SetWidth(kCursorSize);
    cursor_->SetHeight(kCursorSize);
    cursor_->SetBackgroundColor(0xFFF2F5F8);

    GetRedrawManager()->SetCursorView(cursor_);
    GetEventLoop()->PointerSource = new CPointerSource(pointer);
    for (int i = 0; i < 4; i++) Turn();  // the first full frame and anything it set off
  }

  // The first frame reached the machine's screen: the page's colour in a
  // margin, a card's in a card.
  bool Drawn() const {
    const auto frame = machine_.Screen();
    return frame.size() == kScreenPixels && (frame[10 * kWidth + 1000] & 0xFFFFFF) == 0x0F1318 &&
           (frame[100 * kWidth + 100] & 0xFFFFFF) == 0x1D252E;
  }

  void Turn() {
    end_->Post();
    GetEventLoop()->Run();
  }
  sim::Machine &Machine() { return machine_; }

 private:
  sim::Machine machine_;
  CView root_{nullptr};
  CView *cursor_ = nullptr;
  EndTurn *end_ = new EndTurn();
};

// One machine for both measurements: the runtime's singletons hold on to
// the first machine's protocols.
Screen &SharedScreen() {
  static Screen *screen = new Screen();
  return *screen;
}

void IdleTurn(benchmark::State &state) {
  Screen &screen = SharedScreen();
  if (!screen.Drawn()) {
    state.SkipWithError("nothing reached the screen");
    return;
  }
  gOutput.Pixels = 0;
  UINT64 turns = 0;
  for ([[maybe_unused]] auto _ : state) {
    screen.Turn();
    turns++;
  }
  state.counters["pixels_per_turn"] = static_cast<double>(gOutput.Pixels) / static_cast<double>(turns);
}
BENCHMARK(IdleTurn)->Unit(benchmark::kMicrosecond);

// The pointer moves between two points over the page's empty margin; the
// move and the compose that follows it take two turns.
void PointerMove(benchmark::State &state) {
  Screen &screen = SharedScreen();
  if (!screen.Drawn()) {
    state.SkipWithError("nothing reached the screen");
    return;
  }
  gOutput.Pixels = 0;
  UINT64 moves = 0;
  for ([[maybe_unused]] auto _ : state) {
    const INT32 x = moves % 2 == 0 ? 980 : 970;
    screen.Machine().SetPointer(x, 700);
    screen.Turn();
    screen.Turn();
    moves++;
  }
  const double perMove = static_cast<double>(gOutput.Pixels) / static_cast<double>(moves);
  state.counters["pixels_per_move"] = perMove;
  state.counters["screen_percent"] = perMove * 100.0 / static_cast<double>(kScreenPixels);
}
BENCHMARK(PointerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
