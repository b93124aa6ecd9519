// What the controls of a text-mode setup page share: their colours, label
// column, help and refresh countdown, the record they hand the frame's
// callback, the rule that turns a key or click into an action, and the
// prompt drawing of the question kinds.
#pragma once

#include "engine/core/hook_defaults/key_actions.h"
#include "engine/forms/text/engine_object.h"

class ActionObject;

enum class CookieType : UINT32 {
  GotoPage = 1,
  StoreValue = 2,
  StorePassword = 7,
  SelectPage = 8,
};

// Filled by a control before it calls its frame's callback.
struct CallbackCookie {
  CookieType Type = CookieType::GotoPage;
  UINT16 PageIndex = 0;
  UINT32 VariableIndex = 0;
  UINT32 Offset = 0;
  UINT32 Width = 0;
  const void *Data = nullptr;
};

// The foreground that greyed controls draw in.
inline constexpr UINT8 kGreyedForeground = 0x08;
// The result of Draw for a greyed control.
inline constexpr EFI_STATUS kDrawnGreyed = 3;

class PageControl : public ControlObject {
 public:
  // ControlObject's record, then colours, help, label column and refresh.
  EFI_STATUS Initialize(const void *source) override;
  EFI_STATUS SetFocus(bool gain) override { return SetFocusWhenActive(gain); }
  // Rows the control takes in a frame of the width; at least 1.
  virtual EFI_STATUS GetControlHeight(UINT16 frameWidth, UINT16 *rows);
  // Whether typed input waits to be committed.
  virtual bool HoldsInput() const { return Editing(); }

  UINT16 HelpId() const { return helpId_; }
  UINT8 RefreshInterval() const {
    return static_cast<UINT8>((info_.Flags & control_flags::kRefreshMask) >> control_flags::kRefreshShift);
  }
  UINT8 RefreshCountdown() const { return refreshCountdown_; }
  // The record, replaced after a callback rebuilt the page (found again by
  // question).
  void Refind();

 protected:
  // The action of a key event, or Enter for a click that the click hook
  // maps to Enter inside the control; KeyAction::None otherwise.
  KeyAction ActionOf(const ActionObject &action) const;
  bool ClickInside(const ClickData &click) const;
  bool ReadOnly() const { return (info_.Flags & control_flags::kReadOnly) != 0; }
  bool Interactive() const { return (info_.Flags & control_flags::kInteractive) != 0; }
  // The prompt of the question, a pool copy (an empty text when none).
  CHAR16 *PromptText() const;
  // Draws the prompt cut to width, or as a block of Height lines.
  void DrawPrompt(const CHAR16 *prompt, UINT16 width, UINT8 attribute) const;
  UINT16 PromptRows(UINT16 width) const;
  // The refresh rule of the kinds that re-read their value: nothing while
  // input waits here or in a focused control of the current page; the
  // countdown goes down per tick event and at 0 is reloaded and the value
  // read again. EFI_UNSUPPORTED when nothing was re-read.
  EFI_STATUS RefreshTick();
  // Counts the countdown without re-reading (links, texts, action ticks).
  bool CountDown();
  // The prompt alone, cut to the width or wrapped over the height, in the
  // focus colours when focused (grey when greyed).
  EFI_STATUS DrawPromptOnly();
  // False when the control's conditions hide it; *greyed for a greyed one.
  bool Drawable(bool *greyed) const;
  UINT8 PromptAttribute() const {
    return Focused() ? (focusForeground_ | focusBackground_) : (normalForeground_ | normalBackground_);
  }
  // The prompt's colours with a grey foreground when greyed.
  UINT8 PromptAttribute(bool greyed) const {
    const UINT8 attribute = PromptAttribute();
    return greyed ? static_cast<UINT8>((attribute & 0xF0) | kGreyedForeground) : attribute;
  }
  // The value's colours, focused or not; grey on the normal background
  // when greyed.
  UINT8 ValueAttribute(bool greyed) const {
    if (greyed) return static_cast<UINT8>(kGreyedForeground | normalBackground_);
    return static_cast<UINT8>((Focused() ? valueFocusColour_ : valueColour_) | normalBackground_);
  }

  UINT16 helpId_ = 0;
  UINT8 labelColumn_ = 0;
  UINT8 refreshCountdown_ = 0;
  UINT8 focusForeground_ = 0;
  UINT8 focusBackground_ = 0;
  UINT8 normalForeground_ = 0;
  UINT8 normalBackground_ = 0;
  UINT8 valueFocusColour_ = 0;
  UINT8 valueColour_ = 0;
  UINT8 fieldForeground_ = 0;
  UINT8 fieldBackground_ = 0;
};

// A pool copy of the text cut to cells, ending in "..." when it was cut.
CHAR16 *CutWithEllipsis(const CHAR16 *text, UINTN cells);
// Reads or writes a value of up to 8 bytes of the current values.
UINT64 ReadCurrentValue(const ControlInfo &control, UINT16 width);

// The record of the question on the page now, the one given when none.
const ControlInfo *FindControlByQuestion(const ControlInfo &control);
// Shows a box of the engine's strings (ERROR over the message) with Ok.
void ShowEngineError(UINT16 message);
