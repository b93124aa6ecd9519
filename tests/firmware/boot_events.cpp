// Task priority levels, events, timers on the virtual clock, and waiting.
// Notify functions of signalled events run as soon as the priority drops
// below their level, highest level first and in signalling order within a
// level, each at its own level.
#include "tests/firmware/boot_services.h"

namespace sim {
namespace {

// Carries the EVT_NOTIFY_SIGNAL bit, so NewEvent demands a notify function and a valid level for
// it, and Check refuses to poll it.
constexpr UINT32 kEvtSignalVirtualAddressChange = 0x60000202;
constexpr EFI_GUID kVirtualAddressChangeGroup = {
    0x13FA7698, 0xC831, 0x49C7, {0x87, 0xEA, 0x8F, 0x43, 0xFC, 0xC2, 0x51, 0x96}};

std::string Hex(UINT64 value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

// Compares the whole value, not single bits, so a mix that is not listed fails. EVT_NOTIFY_WAIT |
// EVT_NOTIFY_SIGNAL is refused, which lets Signal and Check treat the two kinds as exclusive.
bool ValidEventType(UINT32 type) {
  switch (type) {
    case 0:
    case EVT_TIMER:
    case EVT_NOTIFY_WAIT:
    case EVT_NOTIFY_SIGNAL:
    case EVT_TIMER | EVT_NOTIFY_WAIT:
    case EVT_TIMER | EVT_NOTIFY_SIGNAL:
    case EVT_SIGNAL_EXIT_BOOT_SERVICES:
    case kEvtSignalVirtualAddressChange:
    case EVT_RUNTIME | EVT_NOTIFY_SIGNAL:
    case EVT_RUNTIME | EVT_TIMER | EVT_NOTIFY_SIGNAL:
      return true;
    default:
      return false;
  }
}

// Looks an event up for a service; a closed one is a violation.
Event *Lookup(Machine::Impl &m, EFI_EVENT event, const char *service) {
  // The handle serves only as a lookup key and is not dereferenced before it is found, so a stale
  // or made-up pointer ends in a violation instead of a bad read.
  Event *found = m.FindEvent(event);
  if (found == nullptr)
    m.Violation(std::string(service) + " of an event that is not open (" + Hex(reinterpret_cast<UINTN>(event)) + ")");
  return found;
}

EFI_TPL EFIAPI RaiseTPL(EFI_TPL newTpl) {
  Machine::Impl &m = Current();
  // The result is dropped because this service returns a priority level and has no status to carry
  // a fault.
  m.Enter("RaiseTPL", TPL_HIGH_LEVEL);
  const EFI_TPL old = m.tpl_;
  if (newTpl < old) {
    m.Violation("RaiseTPL to " + std::to_string(newTpl) + " below the current TPL " + std::to_string(old));
    return old;
  }
  if (newTpl > TPL_HIGH_LEVEL) {
    m.Violation("RaiseTPL to " + std::to_string(newTpl) + " above TPL_HIGH_LEVEL");
    return old;
  }
  // Set directly, without Dispatch: raising the level cannot make a queued notify function
  // eligible. Only lowering can, which is why RestoreTPL goes through SetTpl.
  m.tpl_ = newTpl;
  return old;
}

void EFIAPI RestoreTPL(EFI_TPL oldTpl) {
  Machine::Impl &m = Current();
  m.Enter("RestoreTPL", TPL_HIGH_LEVEL);
  if (oldTpl > m.tpl_) {
    m.Violation("RestoreTPL to " + std::to_string(oldTpl) + " above the current TPL " + std::to_string(m.tpl_));
    return;
  }
  m.SetTpl(oldTpl);
}

EFI_STATUS EFIAPI CreateEvent(UINT32 type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void *context, EFI_EVENT *event) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("CreateEvent", TPL_NOTIFY)) return *fault;
  return m.NewEvent(type, tpl, notify, context, nullptr, event);
}

EFI_STATUS EFIAPI CreateEventEx(UINT32 type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, const void *context,
                                const EFI_GUID *group, EFI_EVENT *event) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("CreateEventEx", TPL_NOTIFY, group)) return *fault;
  // These two types imply their own group, which NewEvent fills in, so a caller may not name
  // another one.
  if (group != nullptr && (type == EVT_SIGNAL_EXIT_BOOT_SERVICES || type == kEvtSignalVirtualAddressChange))
    return EFI_INVALID_PARAMETER;
  return m.NewEvent(type, tpl, notify, const_cast<void *>(context), group, event);
}

EFI_STATUS EFIAPI SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, UINT64 triggerTime) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("SetTimer", TPL_HIGH_LEVEL)) return *fault;
  Event *e = Lookup(m, event, "SetTimer");
  // TimerRelative is the highest enum value, so this test also keeps unknown delay types out of
  // the switch below.
  if (e == nullptr || (e->Type & EVT_TIMER) == 0 || type > TimerRelative) return EFI_INVALID_PARAMETER;
  switch (type) {
    case TimerCancel:
      e->TimerActive = false;
      break;
    case TimerRelative:
      e->TimerActive = true;
      // A period of zero marks a one-shot timer; Advance disarms it when it fires.
      e->Period = 0;
      e->TriggerTime = m.now_ + triggerTime;
      break;
    case TimerPeriodic:
      e->TimerActive = true;
      // Zero must not be stored for a periodic timer, since Advance would take it for a one-shot.
      // One tick is used instead.
      e->Period = triggerTime == 0 ? kTimerTick : triggerTime;
      e->TriggerTime = m.now_ + e->Period;
      break;
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SignalEvent(EFI_EVENT event) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("SignalEvent", TPL_HIGH_LEVEL)) return *fault;
  Event *e = Lookup(m, event, "SignalEvent");
  if (e == nullptr) return EFI_INVALID_PARAMETER;
  // The group always includes this event, so SignalGroup covers it along with the other live
  // members.
  if (e->Group)
    m.SignalGroup(*e->Group);
  else
    m.Signal(e);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CloseEvent(EFI_EVENT event) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("CloseEvent", TPL_NOTIFY)) return *fault;
  Event *e = Lookup(m, event, "CloseEvent");
  if (e == nullptr) return EFI_INVALID_PARAMETER;
  m.CloseEventNow(e);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CheckEvent(EFI_EVENT event) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("CheckEvent", TPL_CALLBACK)) return *fault;
  Event *e = Lookup(m, event, "CheckEvent");
  if (e == nullptr) return EFI_INVALID_PARAMETER;
  return m.Check(e);
}

EFI_STATUS EFIAPI WaitForEvent(UINTN count, EFI_EVENT *events, UINTN *index) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("WaitForEvent", TPL_APPLICATION)) return *fault;
  if (m.tpl_ != TPL_APPLICATION) return EFI_UNSUPPORTED;
  if (count == 0 || events == nullptr || index == nullptr) return EFI_INVALID_PARAMETER;
  // The limit counts from entry to the whole wait, not from the latest timer step.
  const UINT64 start = m.now_;
  bool idleCalled = false;
  for (;;) {
    for (UINTN i = 0; i < count; ++i) {
      Event *e = Lookup(m, events[i], "WaitForEvent");
      // A closed event or one of the notify-signal kind also ends the wait, with its index and
      // EFI_INVALID_PARAMETER. Among several signalled events the lowest index wins, and the later
      // ones keep their state because Check has not consumed them.
      const EFI_STATUS status = e == nullptr ? EFI_INVALID_PARAMETER : m.Check(e);
      if (status != EFI_NOT_READY) {
        *index = i;
        return status;
      }
    }
    // The handler runs once between two clock steps. The events are then checked again, since it
    // may have signalled one, and idleCalled makes the second pass go on to the timers instead of
    // calling it forever.
    if (m.idleHandler_ && !idleCalled) {
      idleCalled = true;
      m.idleHandler_();
      continue;
    }
    idleCalled = false;
    const std::optional<UINT64> next = m.NextTimer();
    if (!next) {
      m.Violation("WaitForEvent on events that nothing can signal: no timer is running");
      return EFI_NOT_READY;
    }
    // Tested before the clock moves, so a wait that fails here does not jump to the far timer. A
    // timer exactly at the limit is still served.
    if (*next > start + m.waitLimit_) {
      m.Violation("WaitForEvent waited past the machine's wait limit");
      return EFI_NOT_READY;
    }
    // A timer may already be overdue, and the unsigned difference would then wrap. Advance(0)
    // still fires whatever is due by now.
    m.Advance(*next > m.now_ ? *next - m.now_ : 0);
  }
}

EFI_STATUS EFIAPI Stall(UINTN microseconds) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("Stall", TPL_HIGH_LEVEL)) return *fault;
  // The clock counts units of 100 ns, so a stall of 50 microseconds is 500 ticks. Timers falling
  // due in that span fire during the stall.
  m.Advance(static_cast<UINT64>(microseconds) * 10);
  return EFI_SUCCESS;
}

}  // namespace

Event *Machine::Impl::FindEvent(EFI_EVENT event) const {
  auto found = liveEvents_.find(event);
  return found == liveEvents_.end() ? nullptr : found->second;
}

EFI_STATUS Machine::Impl::NewEvent(UINT32 type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void *context,
                                   const EFI_GUID *group, EFI_EVENT *out) {
  if (out == nullptr || !ValidEventType(type)) return EFI_INVALID_PARAMETER;
  if ((type & (EVT_NOTIFY_WAIT | EVT_NOTIFY_SIGNAL)) != 0) {
    // Dispatch runs only events above the current level, so one at TPL_APPLICATION could never run
    // once the machine is at that level.
    if (notify == nullptr || tpl <= TPL_APPLICATION || tpl >= TPL_HIGH_LEVEL) return EFI_INVALID_PARAMETER;
  }
  auto event = std::make_unique<Event>();
  event->Type = type;
  event->NotifyTpl = tpl;
  event->Notify = notify;
  event->Context = context;
  // liveEvents_ is keyed by address, which says nothing about age. The serial gives SignalGroup
  // and Advance a repeatable creation order.
  event->Serial = ++eventSerial_;
  if (group != nullptr)
    event->Group = *group;
  else if (type == EVT_SIGNAL_EXIT_BOOT_SERVICES)
    event->Group = kExitBootServicesGroup;
  else if (type == kEvtSignalVirtualAddressChange)
    event->Group = kVirtualAddressChangeGroup;
  Event *raw = event.get();
  // events_ owns the object from here on; the raw pointer is both the handle and the key in
  // liveEvents_.
  events_.push_back(std::move(event));
  liveEvents_[raw] = raw;
  *out = raw;
  return EFI_SUCCESS;
}

// Takes the event out of the lookup and the queue, so a pending notify function no longer runs.
// The object itself stays in events_, and Dispatch does not touch it after the call, so a notify
// function may close its own event.
void Machine::Impl::CloseEventNow(Event *e) {
  e->Closed = true;
  e->TimerActive = false;
  e->Queued = false;
  liveEvents_.erase(e);
  std::erase(notifyQueue_, e);
  for (auto &registration : registrations_)
    if (registration->Target == e) registration->Live = false;
}

void Machine::Impl::QueueNotify(Event *e) {
  // An event sits in the queue at most once: two signals before it is dispatched give one call.
  // Dispatch calls Notify unchecked, so a null one must stop here.
  if (e->Queued || e->Notify == nullptr) return;
  e->Queued = true;
  notifyQueue_.push_back(e);
}

void Machine::Impl::Signal(Event *e) {
  if ((e->Type & EVT_NOTIFY_SIGNAL) != 0) {
    e->Signaled = true;
    QueueNotify(e);
    Dispatch(tpl_);
  } else {
    e->Signaled = true;
  }
}

void Machine::Impl::SignalGroup(const EFI_GUID &group) {
  // Members are collected before any notify function runs, because one may create or close events
  // and so change liveEvents_. All are queued before Dispatch, so levels are respected across the
  // whole group.
  std::vector<Event *> members;
  for (auto &[handle, e] : liveEvents_)
    if (e->Group && *e->Group == group) members.push_back(e);
  std::sort(members.begin(), members.end(), [](Event *a, Event *b) { return a->Serial < b->Serial; });
  for (Event *e : members) {
    e->Signaled = true;
    if ((e->Type & EVT_NOTIFY_SIGNAL) != 0) QueueNotify(e);
  }
  Dispatch(tpl_);
}

void Machine::Impl::Dispatch(EFI_TPL level) {
  for (;;) {
    auto next = notifyQueue_.end();
    // The strict comparison keeps the first entry among equals. With events queued at levels 8,
    // 16, 8 and a current level of 4, the 16 runs first, then the two 8s in queue order.
    for (auto it = notifyQueue_.begin(); it != notifyQueue_.end(); ++it)
      if ((*it)->NotifyTpl > level && (next == notifyQueue_.end() || (*it)->NotifyTpl > (*next)->NotifyTpl)) next = it;
    if (next == notifyQueue_.end()) break;
    Event *e = *next;
    // Dequeued and unmarked before the call, so the notify function can signal its own event again
    // and have it queued anew.
    notifyQueue_.erase(next);
    e->Queued = false;
    // Only the notify-signal kind is reset here. A wait event keeps the flag for Check to consume.
    if ((e->Type & EVT_NOTIFY_SIGNAL) != 0) e->Signaled = false;
    const EFI_TPL running = e->NotifyTpl;
    tpl_ = running;
    e->Notify(e, e->Context);
    if (tpl_ != running) {
      Violation("a notify function returned at TPL " + std::to_string(tpl_) + " instead of " + std::to_string(running));
      tpl_ = running;
    }
  }
  // Reached even with nothing to run; this is the assignment that actually lowers the level for
  // SetTpl.
  tpl_ = level;
}

void Machine::Impl::SetTpl(EFI_TPL tpl) { Dispatch(tpl); }

EFI_STATUS Machine::Impl::Check(Event *e) {
  if ((e->Type & EVT_NOTIFY_SIGNAL) != 0) return EFI_INVALID_PARAMETER;
  // The notify function of a wait event gets a chance to signal it during the check, but runs at
  // once only if its level is above the current one. Otherwise it stays queued and the event reads
  // as not ready.
  if (!e->Signaled && (e->Type & EVT_NOTIFY_WAIT) != 0) {
    QueueNotify(e);
    Dispatch(tpl_);
  }
  if (e->Signaled) {
    e->Signaled = false;
    return EFI_SUCCESS;
  }
  return EFI_NOT_READY;
}

std::optional<UINT64> Machine::Impl::NextTimer() const {
  std::optional<UINT64> next;
  for (auto &[handle, e] : liveEvents_)
    if (e->TimerActive && (!next || e->TriggerTime < *next)) next = e->TriggerTime;
  return next;
}

void Machine::Impl::Advance(UINT64 ticks) {
  // Fixed at the start, so a periodic timer of 100 armed at 0 fires at 100 and 200 in
  // Advance(250), and the clock ends at 250.
  const UINT64 target = now_ + ticks;
  for (;;) {
    Event *due = nullptr;
    for (auto &[handle, e] : liveEvents_) {
      if (!e->TimerActive || e->TriggerTime > target) continue;
      if (due == nullptr || e->TriggerTime < due->TriggerTime ||
          (e->TriggerTime == due->TriggerTime && e->Serial < due->Serial))
        due = e;
    }
    if (due == nullptr) break;
    if (due->TriggerTime > now_) now_ = due->TriggerTime;
    // Rearmed or disarmed before Signal, so a notify function that calls SetTimer or CloseEvent on
    // this event has the last word. Adding to the old trigger time rather than to now_ avoids
    // drift.
    if (due->Period != 0)
      due->TriggerTime += due->Period;
    else
      due->TimerActive = false;
    Signal(due);
  }
  // A notify function may stall and so advance the clock past this target from within; it must not
  // be turned back.
  if (target > now_) now_ = target;
}

void FillEventServices(EFI_BOOT_SERVICES &table) {
  table.RaiseTPL = RaiseTPL;
  table.RestoreTPL = RestoreTPL;
  table.CreateEvent = CreateEvent;
  table.CreateEventEx = CreateEventEx;
  table.SetTimer = SetTimer;
  table.SignalEvent = SignalEvent;
  table.CloseEvent = CloseEvent;
  table.CheckEvent = CheckEvent;
  table.WaitForEvent = WaitForEvent;
  table.Stall = Stall;
}

}  // namespace sim
