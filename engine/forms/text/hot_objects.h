// The two input kinds of the text screens: a hot key that fires for one key
// with its shift keys, and a hot area that fires for a click inside it.
// Each calls its callback and consumes the event; the owner reads Value to
// tell which one fired.
#pragma once

#include "engine/forms/text/engine_object.h"
#include "platform/uefi/protocols/console.h"

// The source record of a hot key.
struct HotKeySource {
  EFI_INPUT_KEY Key{};
  UINT32 ShiftState = 0;
  UINT64 Value = 0;
};

// The source record of a hot area: inclusive screen cells.
struct HotClickSource {
  UINT32 Left = 0;
  UINT32 Top = 0;
  UINT32 Right = 0;
  UINT32 Bottom = 0;
  UINT64 Value = 0;
};

class HotKeyObject : public EngineObject {
 public:
  EFI_STATUS Initialize(const void *source) override;
  // Fires for a key event of the same scan code and character whose shift
  // state satisfies the wanted one (either key of a left-right pair).
  EFI_STATUS HandleAction(ActionObject &action) override;
  UINT64 Value() const { return value_; }

 private:
  EFI_INPUT_KEY key_{};
  UINT32 shiftState_ = 0;
  UINT64 value_ = 0;
};

class HotClickObject : public EngineObject {
 public:
  EFI_STATUS Initialize(const void *source) override;
  // Fires for a click whose cell lies within the bounds, edges included.
  EFI_STATUS HandleAction(ActionObject &action) override;
  UINT64 Value() const { return value_; }

 private:
  UINT32 left_ = 0;
  UINT32 top_ = 0;
  UINT32 right_ = 0;
  UINT32 bottom_ = 0;
  UINT64 value_ = 0;
};
