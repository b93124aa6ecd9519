// The engine's text screen objects: a root kind with a callback, and the
// control kind that has a place, a size and colours on the text screen.
// Kinds derive by subclassing and replace the operations they own;
// HandleAction answers EFI_UNSUPPORTED for an event it does not consume.
#pragma once

#include <new>

#include "engine/forms/ifr/form_tables.h"
#include "platform/uefi/types.h"

class ActionObject;
class EngineObject;

// Called as (context, object, cookie); a kind fills the cookie first.
using ObjectCallback = void (*)(void *context, EngineObject *object, void *cookie);

// The 64-byte head of a control record of the page tables.
using ControlInfoHeader = ControlInfo;
// The frame kind of a frame that scrolls its text.
inline constexpr UINT32 kScrollingTextFrame = 2;

class EngineObject {
 public:
  EngineObject() = default;
  EngineObject(const EngineObject &) = delete;
  EngineObject &operator=(const EngineObject &) = delete;
  virtual ~EngineObject() = default;

  virtual EFI_STATUS Initialize(const void *source);
  virtual EFI_STATUS Draw();
  virtual EFI_STATUS HandleAction(ActionObject &action);
  virtual EFI_STATUS SetCallback(void *context, ObjectCallback callback, void *cookie);

 protected:
  void RaiseCallback(void *cookie) {
    if (callback_ != nullptr) callback_(callbackContext_, this, cookie);
  }
  bool HasCallback() const { return callback_ != nullptr; }
  void *Cookie() const { return callbackCookie_; }

 private:
  ObjectCallback callback_ = nullptr;
  void *callbackContext_ = nullptr;
  void *callbackCookie_ = nullptr;
};

// A new object of the kind, or the one *object already points to.
template <typename Kind>
EFI_STATUS CreateObject(Kind **object) {
  if (*object == nullptr) *object = new (std::nothrow) Kind();
  return *object != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}
// Releases what every level of the object owns, and the object.
inline void DestroyObject(EngineObject *object) { delete object; }

class ControlObject : public EngineObject {
 public:
  // Takes the record's head; a record without question or not valid is
  // refused and the object keeps what it had.
  EFI_STATUS Initialize(const void *source) override;
  virtual EFI_STATUS SetFocus(bool focus);
  virtual EFI_STATUS SetPosition(UINT16 column, UINT16 row);
  virtual EFI_STATUS SetDimensions(UINT16 width, UINT16 height);
  // A 0 keeps the old value.
  virtual EFI_STATUS SetAttributes(UINT8 foreground, UINT8 background);

  UINT16 Column() const { return column_; }
  UINT16 Row() const { return row_; }
  UINT16 Width() const { return width_; }
  UINT16 Height() const { return height_; }
  UINT8 Colours() const { return foreground_ | background_; }
  UINT8 Background() const { return background_; }
  bool Focused() const { return focus_ != 0; }
  bool Editing() const { return editing_ != 0; }
  const ControlInfoHeader &Info() const { return info_; }
  // Set by the frame that holds the control.
  void SetFrameKind(UINT32 kind) { frameKind_ = kind; }

 protected:
  // The focus rule of the question kinds: gaining the focus is refused
  // (EFI_UNSUPPORTED, flag kept) unless the control's conditions leave it
  // active, so a greyed control is refused as well as a hidden one; losing
  // it always works.
  EFI_STATUS SetFocusWhenActive(bool gain);

  ControlInfoHeader info_{};
  UINT16 column_ = 0;
  UINT16 row_ = 0;
  UINT16 width_ = 0;
  UINT16 height_ = 0;
  UINT8 foreground_ = 0;
  UINT8 background_ = 0;
  UINT8 focus_ = 0;
  UINT8 editing_ = 0;
  UINT32 frameKind_ = 0;
};
