#include "ui/runtime/loop/event_loop.h"

#include "engine/core/hook_table.h"
#include "engine/forms/formsets/package_notifications.h"
#include "platform/services.h"
#include "ui/runtime/loop/pointer_source.h"
#include "ui/runtime/timing/deferred_queue.h"
#include "ui/runtime/timing/millisecond_clock.h"
#include "ui/runtime/views/surface.h"

UINT8 gModalLeaveRequest = 0;

namespace {

constexpr INT32 kScratchSurfaceSize = 200;
// The most ticks a late periodic timer catches up on in one turn.
constexpr UINT64 kMostCatchUpTicks = 10;

CEventLoop *gEventLoop = nullptr;

bool IsPartialKey(const KeyRecord &key) {
  return (key.ToggleState & EFI_KEY_STATE_EXPOSED) != 0 && key.ScanCode == SCAN_NULL && key.UnicodeChar == 0;
}

template <typename Table>
UINT32 TakeFirstFree(Table &table, typename Table::value_type entry) {
  for (UINT32 i = 0; i < table.size(); ++i) {
    if (table[i] == nullptr) {
      table[i] = entry;
      return i;
    }
  }
  return CEventLoop::kNoSlot;
}

}  // namespace

CEventLoop *GetEventLoop() {
  if (gEventLoop == nullptr) {
    gEventLoop = new CEventLoop();
    gEventLoop->OpenInputs();
    // Forms packages that changed are applied between two turns, never inside one.
    gEventLoop->PackageReplayStep = RunPackageReplayStep;
  }
  return gEventLoop;
}

void CEventLoop::OpenInputs() {
  void *interface = nullptr;
  if (gBS->LocateProtocol(&gEfiSimplePointerProtocolGuid, nullptr, &interface) == EFI_SUCCESS && interface != nullptr) {
    SimplePointer = static_cast<EFI_SIMPLE_POINTER_PROTOCOL *>(interface);
    if (SimplePointer->Mode != nullptr) {
      PointerResolutionX = static_cast<UINT32>(SimplePointer->Mode->ResolutionX);
      PointerResolutionY = static_cast<UINT32>(SimplePointer->Mode->ResolutionY);
    }
  }
  EFI_HANDLE console = gST->ConsoleInHandle;
  if (console == nullptr) return;
  interface = nullptr;
  if (gBS->HandleProtocol(console, &gCoreKeyCodeProtocolGuid, &interface) == EFI_SUCCESS && interface != nullptr) {
    KeyCode = static_cast<CORE_KEY_CODE_PROTOCOL *>(interface);
    return;
  }
  interface = nullptr;
  if (gBS->HandleProtocol(console, &gEfiSimpleTextInputExProtocolGuid, &interface) == EFI_SUCCESS)
    TextInputEx = static_cast<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *>(interface);
}

void CEventLoop::ServeRequests() {
  if (RenderRequest) {
    RenderRequest = false;
    FireEvent(LoopEvent::Render);
  } else {
    // A scratch surface made and dropped on a turn without rendering; it
    // draws nothing and reaches no screen.
    CSurface scratch(kScratchSurfaceSize, kScratchSurfaceSize);
  }
  if (ComposeRequest) {
    ComposeRequest = false;
    FireEvent(LoopEvent::Compose);
  }
  if (AnimationRequest) {
    AnimationRequest = false;
    FireEvent(LoopEvent::AnimationTick);
  }
}

void CEventLoop::Redraw() { ServeRequests(); }

void CEventLoop::Run() {
  Quit = false;
  do {
    ServeRequests();
    PollKeyboard();
    PollPointer();
    RunPeriodicTimers();
    if (PageRefreshStep != nullptr) PageRefreshStep();
    if (PackageReplayStep != nullptr) PackageReplayStep();
    GetDeferredQueue()->Run();
    if (PointerSource != nullptr && PointerSource->Pointer() != nullptr) {
      CORE_POINTER_PROTOCOL *pointer = PointerSource->Pointer();
      pointer->Poll(pointer);
    }
  } while (!Quit);
}

void CEventLoop::RunModal() {
  ModalQuit = false;
  HoldLastKey();
  do {
    ServeRequests();
    PollKeyboard();
    PollPointer();
    RunPeriodicTimers();
    GetDeferredQueue()->Run();
    if (gModalLeaveRequest == kModalLeave) ModalQuit = true;
  } while (!ModalQuit);
}

bool CEventLoop::ReadKeyCodeKey() {
  KeyRecord key{};
  if (KeyCode->ReadKey(KeyCode, &key) != EFI_SUCCESS || IsPartialKey(key)) return false;
  Key = key;
  // Only the first key of a burst counts, so a slow turn builds no backlog.
  KeyRecord discarded{};
  while (KeyCode->ReadKey(KeyCode, &discarded) == EFI_SUCCESS) {
  }
  return true;
}

bool CEventLoop::ReadTextInputKey() {
  EFI_KEY_DATA data{};
  if (TextInputEx->ReadKeyStrokeEx(TextInputEx, &data) != EFI_SUCCESS) return false;
  Key.ScanCode = data.Key.ScanCode;
  Key.UnicodeChar = data.Key.UnicodeChar;
  Key.ShiftState = data.KeyState.KeyShiftState;
  Key.ToggleState = data.KeyState.KeyToggleState;
  return true;
}

void CEventLoop::DiscardInput() {
  // Bounded: a device that always reports a change must not hold the loop.
  constexpr UINT32 kMostReads = 256;
  for (UINT32 i = 0; i < kMostReads; ++i) {
    KeyRecord key{};
    EFI_KEY_DATA data{};
    const bool read = KeyCode != nullptr       ? KeyCode->ReadKey(KeyCode, &key) == EFI_SUCCESS
                      : TextInputEx != nullptr ? TextInputEx->ReadKeyStrokeEx(TextInputEx, &data) == EFI_SUCCESS
                                               : false;
    if (!read) break;
  }
  PointerState sample{};
  for (UINT32 i = 0; PointerSource != nullptr && i < kMostReads; ++i)
    if (PointerSource->GetState(sample) != EFI_SUCCESS) break;
}

INT32 CEventLoop::PollKeyboard() {
  bool read = false;
  if (KeyCode != nullptr)
    read = ReadKeyCodeKey();
  else if (TextInputEx != nullptr)
    read = ReadTextInputKey();
  if (!read) return -1;
  const UINT64 now = CurrentMilliseconds();
  if (RepeatsHeldKey(now)) return -1;
  AnyKeyRead = true;
  LastKeyMs = now;
  DispatchKey();
  return 0;
}

void CEventLoop::HoldLastKey() {
  const UINT64 now = CurrentMilliseconds();
  if (!AnyKeyRead || now - LastKeyMs >= kHeldKeyGapMs) return;
  KeyHeld = true;
  HeldKey = Key;
  HeldKeyMs = LastKeyMs;
}

bool CEventLoop::RepeatsHeldKey(UINT64 now) {
  if (!KeyHeld) return false;
  if (Key.ScanCode == HeldKey.ScanCode && Key.UnicodeChar == HeldKey.UnicodeChar && now - HeldKeyMs < kHeldKeyGapMs) {
    HeldKeyMs = now;
    return true;
  }
  KeyHeld = false;
  return false;
}

void CEventLoop::DispatchKey() {
  const KeyRecord key = Key;
  const KeyAction action = static_cast<KeyAction>(HookTranslateKey(key));
  for (UINT32 i = 0; i < kKeyListenerSlots; ++i) {
    if (KeyListeners[i] != nullptr) KeyListeners[i]->OnKey(action);
  }
}

template <typename Event>
void CEventLoop::SendPointerEvent(Event event) {
  const INT32 x = static_cast<INT32>(PointerX);
  const INT32 y = static_cast<INT32>(PointerY);
  for (UINT32 i = 0; i < kPointerListenerSlots; ++i) {
    if (PointerListeners[i] != nullptr) (PointerListeners[i]->*event)(x, y, 0);
  }
}

void CEventLoop::RunButtonStep(const PointerState &sample) {
  if (sample.Left) {
    SendPointerEvent(LeftHeld ? &CPointerListener::OnMove : &CPointerListener::OnLeftDown);
    if (RightHeld) SendPointerEvent(&CPointerListener::OnRightUp);
  } else if (sample.Right) {
    SendPointerEvent(RightHeld ? &CPointerListener::OnMove : &CPointerListener::OnRightDown);
    if (LeftHeld) SendPointerEvent(&CPointerListener::OnLeftUp);
  } else if (sample.Middle) {
    SendPointerEvent(&CPointerListener::OnMiddleDown);
    if (LeftHeld) SendPointerEvent(&CPointerListener::OnLeftUp);
    if (RightHeld) SendPointerEvent(&CPointerListener::OnRightUp);
  } else {
    if (LeftHeld) SendPointerEvent(&CPointerListener::OnLeftUp);
    if (RightHeld) SendPointerEvent(&CPointerListener::OnRightUp);
    SendPointerEvent(&CPointerListener::OnMove);
  }
  LeftHeld = sample.Left;
  RightHeld = sample.Right;
  MiddleHeld = sample.Middle;
}

INT32 CEventLoop::PollPointer() {
  if (PointerSource == nullptr) return -1;
  PointerState sample{};
  if (PointerSource->GetState(sample) != EFI_SUCCESS) return -1;
  Pointer = sample;
  if (sample.WheelUp || sample.WheelDown) {
    // A notch is an arrow key with no modifier, whatever the last key held.
    Key.ScanCode = sample.WheelUp ? SCAN_UP : SCAN_DOWN;
    Key.UnicodeChar = 0;
    Key.ShiftState = 0;
    Key.ToggleState = 0;
    DispatchKey();
    return 0;
  }
  PointerX = sample.X;
  PointerY = sample.Y;
  RunButtonStep(sample);
  if (Cursor != nullptr) Cursor->MoveCursor(static_cast<INT32>(PointerX), static_cast<INT32>(PointerY));
  return 0;
}

void CEventLoop::RunPeriodicTimers() {
  const UINT64 now = CurrentMilliseconds();
  for (UINT32 i = 0; i < kPeriodicTimerSlots; ++i) {
    CTickListener *const listener = PeriodicTimers[i].Listener;
    const UINT32 interval = PeriodicTimers[i].IntervalMs;
    if (listener == nullptr || interval == 0) continue;
    const UINT64 last = PeriodicTimers[i].LastTickMs;
    const UINT64 elapsed = now > last ? now - last : 0;
    if (elapsed < interval) continue;
    UINT64 ticks = elapsed / interval;
    // Advance first: a tick may open a dialog, whose loop comes back here.
    PeriodicTimers[i].LastTickMs = last + ticks * interval;
    // A clock that jumped by minutes or hours would owe thousands of ticks
    // in one turn: the listener hears one, and counts again from now.
    if (ticks > kMostCatchUpTicks) {
      ticks = 1;
      PeriodicTimers[i].LastTickMs = now;
    }
    for (UINT64 n = 0; n < ticks && PeriodicTimers[i].Listener == listener; ++n) listener->OnTick();
  }
}

UINT32 CEventLoop::RegisterEventCallback(CEventCallback *callback, LoopEvent kind, UINT32 parameter) {
  for (UINT32 i = 0; i < kEventCallbackSlots; ++i) {
    if (EventCallbacks[i].Callback == nullptr) {
      EventCallbacks[i] = EventCallback{callback, kind, parameter};
      return i;
    }
  }
  return kNoSlot;
}

void CEventLoop::FireEvent(LoopEvent kind) {
  for (UINT32 i = 0; i < kEventCallbackSlots; ++i) {
    const EventCallback entry = EventCallbacks[i];
    if (entry.Callback != nullptr && entry.Kind == kind) entry.Callback->OnEvent(kind, entry.Parameter);
  }
}

UINT32 CEventLoop::AddKeyListener(CKeyListener *listener) { return TakeFirstFree(KeyListeners, listener); }

UINT32 CEventLoop::AddPointerListener(CPointerListener *listener) { return TakeFirstFree(PointerListeners, listener); }

UINT32 CEventLoop::AddPeriodicTimer(CTickListener *listener, UINT32 intervalMs) {
  if (listener == nullptr || intervalMs == 0) return kNoSlot;
  for (UINT32 i = 0; i < kPeriodicTimerSlots; ++i) {
    if (PeriodicTimers[i].Listener == nullptr) {
      PeriodicTimers[i] = PeriodicTimer{listener, intervalMs, CurrentMilliseconds()};
      return i;
    }
  }
  return kNoSlot;
}

void CEventLoop::RemoveKeyListener(UINT32 index) {
  if (index < kKeyListenerSlots) KeyListeners[index] = nullptr;
}

void CEventLoop::LeavePointerListenerSlot(UINT32 &slot, const CPointerListener *listener) {
  if (slot < kPointerListenerSlots && PointerListeners[slot] == listener) RemovePointerListener(slot);
  slot = kNoSlot;
}

void CEventLoop::RemovePointerListener(UINT32 index) {
  if (index < kPointerListenerSlots) PointerListeners[index] = nullptr;
}

void CEventLoop::RemovePeriodicTimer(UINT32 index) {
  if (index < kPeriodicTimerSlots) PeriodicTimers[index] = PeriodicTimer{};
}

void CEventLoop::BroadcastAddFocusable(CView *view, bool enabled) {
  for (CKeyListener *listener : KeyListeners)
    if (listener != nullptr) listener->AddFocusable(view, enabled);
}

void CEventLoop::BroadcastFocusFirst() {
  for (CKeyListener *listener : KeyListeners)
    if (listener != nullptr) listener->FocusFirst();
}

void CEventLoop::BroadcastReset() {
  for (CKeyListener *listener : KeyListeners)
    if (listener != nullptr) listener->Reset();
}

void CEventLoop::BroadcastSetFocus(CView *view) {
  for (CKeyListener *listener : KeyListeners)
    if (listener != nullptr) listener->SetFocus(view);
}

void CEventLoop::BroadcastClearHover() {
  for (CPointerListener *listener : PointerListeners)
    if (listener != nullptr) listener->ClearHover();
}

void CEventLoop::ResetPointerCapture() {
  for (UINT32 i = 0; i < kPointerListenerSlots; ++i) {
    CPointerListener *const listener = PointerListeners[i];
    if (listener == nullptr) continue;
    listener->CancelPress();
    listener->OnLeftUp(0, 0, 0);
    // Slot 0 is the input dispatcher; the others are drags, which end here.
    if (i != 0 && PointerListeners[i] == listener) PointerListeners[i] = nullptr;
  }
}
