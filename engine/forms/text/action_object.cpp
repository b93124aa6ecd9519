#include "engine/forms/text/action_object.h"

#include "engine/forms/key_input.h"
#include "engine/forms/timer_events.h"

ActionObject *gActionObject = nullptr;

namespace {
constexpr UINT64 kTickPeriod = 1000000;  // 0.1 s in 100 ns units
constexpr UINT64 kKeyWait = 500000;      // 50 ms
}  // namespace

ActionObject::~ActionObject() { CloseEventSafe(&timerEvent_); }

void EFIAPI ActionObject::CountTick(EFI_EVENT, void *context) {
  auto *action = static_cast<ActionObject *>(context);
  action->PendingTicks = action->PendingTicks + 1;
}

EFI_STATUS ActionObject::Start() {
  CreateTimerEvent(&timerEvent_, CountTick, this, TimerPeriodic, kTickPeriod, TPL_CALLBACK);
  return EFI_SUCCESS;
}

EFI_STATUS ActionObject::GetAction() {
  if (EventType != ActionEventType::None) return EFI_SUCCESS;
  if (PendingTicks != 0) {
    Ticks = PendingTicks;
    PendingTicks = 0;
    EventType = ActionEventType::Timer;
    return EFI_SUCCESS;
  }
  KeyRecord key{};
  const EFI_STATUS status = ReadKeyWithTimeout(&key, kKeyWait);
  if (EFI_ERROR(status)) return EFI_UNSUPPORTED;
  EventType = ActionEventType::Key;
  Key = key;
  return status;
}

void ActionObject::ClearAction() {
  EventType = ActionEventType::None;
  Key = {};
  Ticks = 0;
  Click = {};
}
