// The input source of the text-mode modal loops: one pending event (a key,
// a count of timer ticks or a click) that stays until an object consumes
// or clears it.
#pragma once

#include "engine/core/hook_defaults/key_actions.h"
#include "platform/uefi/system_table.h"

enum class ActionEventType : UINT16 {
  None = 0,
  Key = 1,
  Timer = 2,
  Click = 3,
};

class ActionObject {
 public:
  ActionObject() = default;
  ActionObject(const ActionObject &) = delete;
  ActionObject &operator=(const ActionObject &) = delete;
  ~ActionObject();

  // Starts the 0.1 s tick timer; a timer that cannot be made is no error.
  EFI_STATUS Start();
  EFI_STATUS GetAction();
  void ClearAction();

  // For a caller that feeds events itself (clicks, tests of the boxes).
  void SetKey(const KeyRecord &key) {
    ClearAction();
    EventType = ActionEventType::Key;
    Key = key;
  }
  void SetClick(const ClickData &click) {
    ClearAction();
    EventType = ActionEventType::Click;
    Click = click;
  }

  ActionEventType EventType = ActionEventType::None;
  KeyRecord Key{};
  UINT32 Ticks = 0;
  ClickData Click{};
  volatile UINT32 PendingTicks = 0;

 private:
  static void EFIAPI CountTick(EFI_EVENT event, void *context);
  EFI_EVENT timerEvent_ = nullptr;
};

// The one shared by the post-manager boxes while they run.
extern ActionObject *gActionObject;
