// The one polling loop that drives the graphical setup. Each turn serves
// the render, compose and animation requests, reads one key and one pointer
// sample, runs the periodic timers, the page refresh and the package replay,
// and then the deferred calls. Dialogs run a shortened turn in RunModal.
#pragma once

#include <array>

#include "platform/uefi/protocols/console.h"
#include "ui/runtime/loop/listeners.h"
#include "ui/runtime/loop/pointer_state.h"

class CPointerSource;

// Set by a dialog's close paths: the modal loop leaves after its turn.
extern UINT8 gModalLeaveRequest;
inline constexpr UINT8 kModalLeave = 1;

class CEventLoop {
 public:
  static constexpr UINT32 kKeyListenerSlots = 5;
  static constexpr UINT32 kPointerListenerSlots = 5;
  static constexpr UINT32 kPeriodicTimerSlots = 20;
  static constexpr UINT32 kEventCallbackSlots = 10;
  static constexpr UINT32 kNoSlot = 0xFFFFFFFF;
  // A key held down repeats, the first time about half a second after the
  // press and then faster: a key that comes back sooner than this after
  // its last reading is taken for the same press.
  static constexpr UINT64 kHeldKeyGapMs = 700;

  struct PeriodicTimer {
    CTickListener *Listener = nullptr;
    UINT32 IntervalMs = 0;
    UINT64 LastTickMs = 0;
  };
  struct EventCallback {
    CEventCallback *Callback = nullptr;
    LoopEvent Kind = LoopEvent::Render;
    UINT32 Parameter = 0;
  };
  // Work of a turn that belongs to other parts of the setup.
  using TurnStep = void (*)();

  bool Quit = false;
  bool ModalQuit = false;
  EFI_SIMPLE_POINTER_PROTOCOL *SimplePointer = nullptr;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *TextInputEx = nullptr;
  CORE_KEY_CODE_PROTOCOL *KeyCode = nullptr;
  // The last key read; widgets read its scan code and character after an action.
  KeyRecord Key{};
  UINT32 PointerX = 0;
  UINT32 PointerY = 0;
  UINT32 PointerResolutionX = 0;
  UINT32 PointerResolutionY = 0;
  bool LeftHeld = false;
  bool MiddleHeld = false;
  bool RightHeld = false;
  bool RenderRequest = false;
  bool ComposeRequest = false;
  bool AnimationRequest = false;
  std::array<CKeyListener *, kKeyListenerSlots> KeyListeners{};
  // When the last key was read (milliseconds of the setup's clock).
  bool AnyKeyRead = false;
  UINT64 LastKeyMs = 0;
  bool KeyHeld = false;
  KeyRecord HeldKey{};
  UINT64 HeldKeyMs = 0;
  std::array<CPointerListener *, kPointerListenerSlots> PointerListeners{};
  std::array<PeriodicTimer, kPeriodicTimerSlots> PeriodicTimers{};
  std::array<EventCallback, kEventCallbackSlots> EventCallbacks{};
  PointerState Pointer{};
  CPointerSource *PointerSource = nullptr;
  CCursorMover *Cursor = nullptr;
  // Showing a page whose refresh was requested, and the replay of the
  // queued HII package notifications: set by their owners.
  TurnStep PageRefreshStep = nullptr;
  TurnStep PackageReplayStep = nullptr;

  // Turns until Quit (RunModal: ModalQuit or a leave request) is set.
  void Run();
  // A dialog opened by a key waits for a fresh key: the repeats of the one
  // that opened it are dropped (HoldLastKey).
  void RunModal();
  // When a key was read within kHeldKeyGapMs, drops that key's repeats
  // until another key comes or the same one comes after a pause.
  void HoldLastKey();
  // Serves the render, compose and animation requests and nothing else: a
  // redraw that reads no key or pointer and runs no timer.
  void Redraw();

  // Draws what was asked for and serves nothing else (no key, pointer
  // sample, timer or deferred call): for work that no input may interrupt.
  void DrawOnly() { ServeRequests(); }
  // Reads and drops the keys and pointer samples waiting, so input given
  // during such work does nothing afterwards.
  void DiscardInput();

  // 0 when an input was dispatched, -1 when there was none.
  INT32 PollKeyboard();
  INT32 PollPointer();
  void RunPeriodicTimers();
  void DispatchKey();

  // The first free slot's index, or kNoSlot; there is no removal.
  UINT32 RegisterEventCallback(CEventCallback *callback, LoopEvent kind, UINT32 parameter);
  void FireEvent(LoopEvent kind);

  // First-free registration; the index, or kNoSlot when the table is full.
  UINT32 AddKeyListener(CKeyListener *listener);
  UINT32 AddPointerListener(CPointerListener *listener);
  UINT32 AddPeriodicTimer(CTickListener *listener, UINT32 intervalMs);
  // Clear the slot; other indices (kNoSlot among them) are ignored.
  void RemoveKeyListener(UINT32 index);
  void RemovePointerListener(UINT32 index);
  // Empties slot when listener still holds it (a page change may have
  // emptied it already, and another listener taken it since) and sets slot
  // to kNoSlot.
  void LeavePointerListenerSlot(UINT32 &slot, const CPointerListener *listener);
  void RemovePeriodicTimer(UINT32 index);

  void BroadcastAddFocusable(CView *view, bool enabled);
  void BroadcastFocusFirst();
  void BroadcastReset();
  void BroadcastSetFocus(CView *view);
  void BroadcastClearHover();

  // Ends any press in progress without a click and drops the temporary
  // pointer listeners (drags).
  void ResetPointerCapture();

 private:
  friend CEventLoop *GetEventLoop();
  CEventLoop() = default;
  void OpenInputs();

  void ServeRequests();
  bool ReadKeyCodeKey();
  bool ReadTextInputKey();
  void RunButtonStep(const PointerState &sample);
  // True when the key just read repeats the held one (and is dropped).
  bool RepeatsHeldKey(UINT64 now);
  template <typename Event>
  void SendPointerEvent(Event event);
};

// Created on first use and never destroyed; a later run of the setup
// reuses it with its registrations.
CEventLoop *GetEventLoop();
