/*
 * Drives the setup on a simulated machine with a seeded stream of input and notes the outcome in a
 * run record. Install hooks the pointer's position read, the stall service and the machine's idle
 * handler. A position read outside a turn counts as one turn of the event loop, which plays one
 * queued gesture step, waits, or feeds the next event; the idle handler feeds keys where no turns
 * come. The static hooks reach the object through one global pointer, so one feeder works at a
 * time. The run ends in Finish, which saves the store and leaves the process.
 */
#include "tests/robust/input_feeder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/graphical_setup.h"
#include "platform/services.h"
#include "tests/robust/powered_board.h"
#include "ui/runtime/setup_main/graphical_setup_main.h"
#include "ui/runtime/views/view.h"

namespace robust {
namespace {

// Firmware time counts in units of 100 ns, so a turn of 10 ms is 100,000 ticks and the stall bound
// 6,000,000,000, too large for 32 bits.
constexpr UINT64 kTicksPerMillisecond = 10'000;
// A turn of the loop takes this long on the machine's clock.
constexpr UINT64 kTurnTicks = 10 * kTicksPerMillisecond;
// Turns between one event being read and the next.
constexpr std::uint64_t kSettleTurns = 1;
// Machine time spent in stalls without a turn that counts as a hang.
constexpr UINT64 kStallBound = 10ull * 60 * 1000 * kTicksPerMillisecond;
// A timer jump moves the clock a second at a time.
constexpr UINT64 kJumpSlice = 1000 * kTicksPerMillisecond;
// Steps of a drag between its ends.
constexpr INT32 kDragSteps = 6;

InputFeeder *gFeeder = nullptr;

// Cuts the text to fit and always terminates it; the target must have room for kTextSize
// characters.
void CopyText(char *to, const std::string &text) {
  const size_t size = std::min<size_t>(text.size(), kTextSize - 1);
  std::memcpy(to, text.data(), size);
  to[size] = 0;
}

// The middle of every widget that takes the pointer, inside the screen.
void CollectTargets(CView *view, std::vector<Target> &out) {
  // Siblings are walked by the loop and children by recursion. A hidden view drops its whole
  // subtree, while one that is merely disabled or not focusable is still searched for children.
  for (; view != nullptr; view = view->GetNextSibling()) {
    if (!view->IsVisible()) continue;
    if (view->IsFocusable() && view->IsEnabled() && view->GetWidth() > 0 && view->GetHeight() > 0) {
      const INT32 x = view->GetAbsoluteX() + view->GetWidth() / 2;
      const INT32 y = view->GetAbsoluteY() + view->GetHeight() / 2;
      if (x >= 0 && y >= 0 && x < static_cast<INT32>(kScreenWidth) && y < static_cast<INT32>(kScreenHeight))
        out.push_back({x, y});
    }
    CollectTargets(view->GetFirstChild(), out);
  }
}

}  // namespace

InputFeeder::InputFeeder(sim::Machine &machine, RunRecord &record, std::uint64_t seed, std::uint64_t lastEvent,
                         std::vector<InputEvent> opening, std::function<void(sim::Machine &)> whenSetupOpens)
    : machine_(machine),
      record_(record),
      stream_(seed, static_cast<INT32>(kScreenWidth), static_cast<INT32>(kScreenHeight)),
      lastEvent_(lastEvent),
      opening_(opening.begin(), opening.end()),
      whenSetupOpens_(std::move(whenSetupOpens)) {}

InputFeeder::~InputFeeder() {
  if (gFeeder == this) gFeeder = nullptr;
}

// The pointer protocol has to be installed by now, and only its first handle is hooked. The
// original functions are saved before they are replaced, since the hooks call them.
void InputFeeder::Install() {
  gFeeder = this;
  const std::vector<EFI_HANDLE> pointers = machine_.HandlesWith(gCorePointerProtocolGuid);
  if (!pointers.empty()) {
    pointer_ = static_cast<CORE_POINTER_PROTOCOL *>(machine_.Interface(pointers.front(), gCorePointerProtocolGuid));
    realGetPosition_ = pointer_->GetPosition;
    pointer_->GetPosition = &InputFeeder::GetPosition;
  }
  EFI_BOOT_SERVICES *services = machine_.BootServices();
  realStall_ = services->Stall;
  services->Stall = &InputFeeder::Stall;
  machine_.SetIdleHandler([this] { OnIdle(); });
  lastTurnTime_ = machine_.Now();
}

EFI_STATUS EFIAPI InputFeeder::GetPosition(CORE_POINTER_PROTOCOL *self, INT32 *x, INT32 *y, INT32 *z) {
  if (gFeeder == nullptr) return EFI_NOT_READY;
  // Advancing the clock in a turn can fire timers that read the pointer again; the flag gives such
  // a nested read the plain position instead of starting another turn.
  if (!gFeeder->inTurn_) {
    gFeeder->inTurn_ = true;
    gFeeder->OnTurn();
    gFeeder->inTurn_ = false;
  }
  return gFeeder->realGetPosition_(self, x, y, z);
}

EFI_STATUS EFIAPI InputFeeder::Stall(UINTN microseconds) {
  // The real stall runs first, so the clock has already moved when OnStall measures it.
  const EFI_STATUS status = gFeeder->realStall_(microseconds);
  gFeeder->OnStall();
  return status;
}

void InputFeeder::OnStall() {
  if (machine_.Now() - lastTurnTime_ < kStallBound) return;
  Finish(PowerOnEnd::Fault, "hang: ten minutes of machine time in stalls without a turn of the event loop");
}

void InputFeeder::OnTurn() {
  ++record_.Turns;
  ++record_.Progress;
  if (machine_.CurrentTpl() == TPL_APPLICATION) machine_.AdvanceTime(kTurnTicks);
  lastTurnTime_ = machine_.Now();
  if (gInGraphicalSetup == 0) return;
  if (!setupSeen_ && whenSetupOpens_) whenSetupOpens_(machine_);
  setupSeen_ = true;
  // One step per turn, so the loop sees each position and button by itself. The step is set before
  // the real position read, which returns it in the same call.
  if (!gesture_.empty()) {
    const PointerStep step = gesture_.front();
    gesture_.pop_front();
    machine_.SetPointer(step.X, step.Y);
    if (step.Button) machine_.QueuePointerButton(*step.Button);
    settle_ = kSettleTurns;
    return;
  }
  if (machine_.PendingKeys() > 0) {
    if (++waitTurns_ > kReadBound) Finish(PowerOnEnd::Fault, "hang: a key was not read within the bound of turns");
    return;
  }
  waitTurns_ = 0;
  // A key fed in turn 1 and read before turn 2 uses up the settling in turn 2; turn 3 checks the
  // results and feeds the next event.
  if (settle_ > 0) {
    --settle_;
    return;
  }
  CheckViolations();
  Tally();
  if (!opening_.empty()) {
    const InputEvent event = opening_.front();
    opening_.pop_front();
    Feed(event);
    return;
  }
  // Tested after the opening events, which are therefore all played even when they exceed the
  // limit.
  if (record_.Events >= lastEvent_) Finish(PowerOnEnd::EventsDone);
  std::vector<Target> targets;
  if (CView *root = GetSetupRootView()) CollectTargets(root, targets);
  Feed(stream_.Next(targets));
}

// The machine waits for an event with nothing pending: the loop of a text
// prompt or a pause for a key. A key, so that it goes on.
void InputFeeder::OnIdle() {
  ++record_.Progress;
  lastTurnTime_ = machine_.Now();
  if (machine_.PendingKeys() > 0) return;
  if (record_.Events >= lastEvent_) Finish(PowerOnEnd::EventsDone);
  InputEvent event = stream_.Next({});
  // Pointer events need turns to play out and none come here, so anything but a key becomes Enter.
  if (event.Kind != InputKind::Key) {
    event = InputEvent{};
    event.Character = u'\r';
  }
  Feed(event);
}

void InputFeeder::Feed(const InputEvent &event) {
  ++record_.Events;
  // Noted before the event acts, so the record names it if the run breaks off inside it.
  CopyText(record_.LastEvent, std::to_string(record_.Events) + ": " + Describe(event) + " on " + ShownPage());
  settle_ = kSettleTurns;
  switch (event.Kind) {
    case InputKind::Key:
      machine_.TypeKey(event.Scan, event.Character, event.Shift);
      break;
    case InputKind::Move:
      gesture_.push_back({event.X, event.Y, std::nullopt});
      break;
    case InputKind::Click:
    case InputKind::TargetClick:
      Gesture(event, CorePointerButton::Left);
      break;
    case InputKind::RightClick:
      Gesture(event, CorePointerButton::Right);
      break;
    case InputKind::Wheel:
      Gesture(event, event.WheelDown ? CorePointerButton::WheelDown : CorePointerButton::WheelUp);
      break;
    case InputKind::Drag:
      gesture_.push_back({event.X, event.Y, std::nullopt});
      // Dragging from 100 to 160 gives 100, 110 and so on to 160. Multiplying before dividing
      // makes the last step land exactly on the end.
      for (INT32 step = 0; step <= kDragSteps; ++step) {
        const INT32 x = event.X + (event.ToX - event.X) * step / kDragSteps;
        const INT32 y = event.Y + (event.ToY - event.Y) * step / kDragSteps;
        gesture_.push_back({x, y, CorePointerButton::Left});
      }
      gesture_.push_back({event.ToX, event.ToY, std::nullopt});
      break;
    case InputKind::TimerJump:
      // In slices of a second: an hour's periodic timers fire one by one,
      // and the run must see the machine move on meanwhile.
      for (UINT64 left = event.Ticks; left > 0 && machine_.CurrentTpl() == TPL_APPLICATION;) {
        // A jump of 2.5 seconds runs as 1, 1 and 0.5; the slice never exceeds what is left, so the
        // unsigned subtraction cannot wrap.
        const UINT64 slice = std::min(left, kJumpSlice);
        machine_.AdvanceTime(slice);
        left -= slice;
        ++record_.Progress;
      }
      lastTurnTime_ = machine_.Now();
      break;
    case InputKind::DateMove: {
      EFI_TIME now{};
      if (machine_.CurrentTpl() > TPL_CALLBACK || gRT->GetTime(&now, nullptr) != EFI_SUCCESS) break;
      now.Year = event.Year;
      now.Month = event.Month;
      now.Day = event.Day;
      gRT->SetTime(&now);
      break;
    }
  }
}

// A press, then the button let go at the same place.
void InputFeeder::Gesture(const InputEvent &event, CorePointerButton button) {
  gesture_.push_back({event.X, event.Y, std::nullopt});
  gesture_.push_back({event.X, event.Y, button});
  gesture_.push_back({event.X, event.Y, std::nullopt});
}

void InputFeeder::CheckViolations() {
  const std::vector<std::string> &violations = machine_.Violations();
  if (violations.size() == violationsSeen_) return;
  std::string text = "firmware rule broken: " + violations[violationsSeen_];
  violationsSeen_ = violations.size();
  // Finish is called without a text below, so it keeps this one.
  CopyText(record_.Fault, text + " (after " + record_.LastEvent + ")");
  Finish(PowerOnEnd::Fault);
}

void InputFeeder::Tally() {
  const std::string page = ShownPage();
  if (page.empty()) return;
  for (std::uint32_t i = 0; i < record_.PageCount; ++i) {
    if (page == record_.Pages[i].Name) {
      ++record_.Pages[i].Times;
      return;
    }
  }
  // With the table full, new pages go uncounted while known ones still add up.
  if (record_.PageCount == kMostPages) return;
  PageTally &tally = record_.Pages[record_.PageCount++];
  const size_t size = std::min<size_t>(page.size(), kPageNameSize - 1);
  std::memcpy(tally.Name, page.data(), size);
  tally.Name[size] = 0;
  tally.Times = 1;
}

// Does not return, so callers need nothing after it. The exit status is 0 for faults too; the
// result is in record_.End.
void InputFeeder::Finish(PowerOnEnd end, const char *fault) {
  record_.End = end;
  if (fault != nullptr) CopyText(record_.Fault, std::string(fault) + " (after " + record_.LastEvent + ")");
  const std::vector<UINT8> store = SaveStore(*machine_.GetStore());
  record_.StoreSize = static_cast<std::uint32_t>(std::min<size_t>(store.size(), kStoreBytes));
  std::memcpy(record_.Store, store.data(), record_.StoreSize);
  // _exit skips the flushing of streams that a normal exit does.
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace robust
