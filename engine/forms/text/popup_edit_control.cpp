#include "engine/forms/text/popup_edit_control.h"

#include "engine/core/hook_table.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace {

constexpr UINTN kWideBoxMargin = 10;
constexpr UINTN kBoxPadding = 4;
constexpr UINT16 kFrameRows = 3;
constexpr CHAR16 kMaskCharacter = u'*';
constexpr CHAR16 kFirstPrintable = 0x20;
constexpr CHAR16 kLastPrintable = 0x7E;
// The key codes of the lock keys in the rest of a key record.
constexpr UINT32 kLockKeys[] = {31, 85, 103};
constexpr UINTN kKeyCodeOffset = 12 - 9;  // bytes 12-15 of the record

bool IsLockKey(const KeyRecord &key) {
  UINT32 code = 0;
  CopyMem(&code, &key.PassThrough[kKeyCodeOffset], sizeof(code));
  for (UINT32 lock : kLockKeys) {
    if (code == lock) return true;
  }
  return false;
}

}  // namespace

void PopupEditControl::Wipe(CHAR16 *text, UINTN characters) {
  if (text != nullptr) SetMem(text, characters * sizeof(CHAR16), 0);
}

PopupEditControl::~PopupEditControl() {
  RestoreTextScreen(savedScreen_);
  if (masked_ != 0) {
    Wipe(text_, capacity_);
    Wipe(backup_, capacity_);
  }
  FreePoolAndNull(text_);
  FreePoolAndNull(backup_);
  FreePoolAndNull(blankLine_);
}

EFI_STATUS PopupEditControl::Resize(UINT16 maxLength) {
  const UINTN capacity = UINTN{maxLength} + 1;
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero(capacity * sizeof(CHAR16));
  PoolPtr<CHAR16> backup = PoolPtr<CHAR16>::AllocateZero(capacity * sizeof(CHAR16));
  if (!text || !backup) return EFI_OUT_OF_RESOURCES;
  if (text_ != nullptr) {
    const UINTN keep = StrLen(text_) < maxLength ? StrLen(text_) : maxLength;
    CopyMem(text.get(), text_, keep * sizeof(CHAR16));
    Wipe(text_, capacity_);
    Wipe(backup_, capacity_);
  }
  FreePoolAndNull(text_);
  FreePoolAndNull(backup_);
  text_ = text.release();
  backup_ = backup.release();
  capacity_ = capacity;
  maxLength_ = maxLength;
  return EFI_SUCCESS;
}

EFI_STATUS PopupEditControl::Setup(const CHAR16 *title, UINT16 maxLength) {
  UsePopupColours();
  framed_ = 1;
  initialised_ = 1;
  EFI_STATUS status = SetTitle(title);
  if (EFI_ERROR(status)) return status;
  UINTN width = StringCells(title_);
  if (width < maxLength) width = maxLength;
  width += kBoxPadding;
  UINT16 extraRows = 0;
  const UINTN widest = gScreenColumns > kWideBoxMargin ? gScreenColumns - kWideBoxMargin : gScreenColumns;
  if (width > widest) {
    width = widest;
    const UINT16 lines = WrappedLineCount(title_, width - 2);
    extraRows = lines > 1 ? lines - 1 : 0;
  }
  status = Resize(maxLength);
  if (EFI_ERROR(status)) return status;
  if (savedScreen_ == nullptr) savedScreen_ = SaveTextScreen();
  const auto height = static_cast<UINT16>(maxLength / width + extraRows + kFrameRows);
  return SetDimensions(static_cast<UINT16>(width), height);
}

EFI_STATUS PopupEditControl::SetDimensions(UINT16 width, UINT16 height) {
  ControlObject::SetDimensions(width, height);
  FreePoolAndNull(blankLine_);
  const UINTN blanks = width > 2 ? width - 2 : 0;
  blankLine_ = static_cast<CHAR16 *>(AllocateZeroPool((blanks + 1) * sizeof(CHAR16)));
  if (blankLine_ == nullptr) return EFI_OUT_OF_RESOURCES;
  for (UINTN i = 0; i < blanks; ++i) blankLine_[i] = kBlank;
  visibleLines_ = height > 2 ? height - 2 : 0;
  return EFI_SUCCESS;
}

EFI_STATUS PopupEditControl::SetFocus(bool focus) {
  focus_ = focus ? 1 : 0;
  return EFI_SUCCESS;
}

void PopupEditControl::SetMasked(UINT8 masked) {
  masked_ = masked;
  if (masked == 1) maskChar_ = kMaskCharacter;
}

EFI_STATUS PopupEditControl::SetText(const CHAR16 *text) {
  if (text == nullptr) text = u"";
  UINTN length = StrLen(text);
  if (text_ == nullptr) {
    // Not sized yet: room for this text, cut again when the size is set.
    const EFI_STATUS status = Resize(static_cast<UINT16>(length > 0xFFFF ? 0xFFFF : length));
    if (EFI_ERROR(status)) return status;
  }
  if (length > maxLength_) length = maxLength_;
  SetMem(text_, capacity_ * sizeof(CHAR16), 0);
  CopyMem(text_, text, length * sizeof(CHAR16));
  return EFI_SUCCESS;
}

EFI_STATUS PopupEditControl::Draw() {
  PopupControl::Draw();
  const UINTN room = width_ > 2 ? width_ - 2 : 0;
  for (UINTN r = 0; r < visibleLines_; ++r) DrawStringAt(column_ + 1, row_ + 1 + r, blankLine_, Colours());
  cursorColumn_ = column_ + 1;
  cursorRow_ = row_ + 1;
  if (text_ == nullptr || room == 0) return EFI_SUCCESS;
  PoolPtr<CHAR16> shown(StrDuplicate(text_));
  if (!shown) return EFI_OUT_OF_RESOURCES;
  const UINTN length = StrLen(shown.get());
  if (maskChar_ != 0) {
    for (UINTN i = 0; i < length; ++i) shown[i] = maskChar_;
    // A masked text stays on one line.
    if (length > room) shown[room] = 0;
    DrawStringAt(column_ + 1, row_ + 1, shown.get(), Colours());
    cursorColumn_ = static_cast<UINT16>(column_ + 1 + StrLen(shown.get()));
    return EFI_SUCCESS;
  }
  // Lines of room characters each, so that the cursor lands after the text.
  UINTN line = 0;
  for (UINTN start = 0; start < length && line < visibleLines_; start += room, ++line) {
    PoolPtr<CHAR16> piece(StrDuplicate(shown.get() + start));
    if (!piece) break;
    if (StrLen(piece.get()) > room) piece[room] = 0;
    DrawStringAt(column_ + 1, row_ + 1 + line, piece.get(), Colours());
  }
  cursorColumn_ = static_cast<UINT16>(column_ + 1 + length % room);
  cursorRow_ = static_cast<UINT16>(row_ + 1 + length / room);
  return EFI_SUCCESS;
}

void PopupEditControl::KeepBackup() {
  if (editing_ != 0) return;
  StrCpyS(backup_, capacity_, text_);
  editing_ = 1;
}

void PopupEditControl::Append(CHAR16 character) {
  const UINTN length = StrLen(text_);
  if (length >= maxLength_) {
    HookBeep();
    return;
  }
  KeepBackup();
  text_[length] = character;
  text_[length + 1] = 0;
}

EFI_STATUS PopupEditControl::Cancel(ActionObject &) {
  if (editing_ != 0) StrCpyS(text_, capacity_, backup_);
  RaiseCallback(nullptr);
  editing_ = 0;
  return Draw();
}

EFI_STATUS PopupEditControl::HandleAction(ActionObject &action) {
  if (text_ == nullptr) return EFI_UNSUPPORTED;
  if (action.EventType == ActionEventType::Click) {
    const auto clicked = static_cast<KeyAction>(HookTranslateClick(&action.Click));
    const bool inside = action.Click.Column >= column_ && action.Click.Column < UINT32{column_} + width_ &&
                        action.Click.Row >= row_ && action.Click.Row < UINT32{row_} + height_;
    if (!inside && (clicked == KeyAction::Enter || clicked == KeyAction::ClickSecondary)) return Cancel(action);
    return EFI_SUCCESS;
  }
  if (action.EventType != ActionEventType::Key) return EFI_UNSUPPORTED;
  const KeyRecord &key = action.Key;
  switch (static_cast<KeyAction>(HookTranslateKey(key))) {
    case KeyAction::Left:
    case KeyAction::Right:
    case KeyAction::Up:
    case KeyAction::Down:
    case KeyAction::Tab:
      return Draw();
    case KeyAction::Enter: {
      auto *cookie = static_cast<EditCookie *>(Cookie());
      if (HasCallback() && cookie != nullptr) {
        cookie->VariableIndex = info_.VariableIndex;
        cookie->Width = info_.ValueWidth;
        cookie->Text = text_;
        RaiseCallback(cookie);
      }
      editing_ = 0;
      return Draw();
    }
    case KeyAction::Backspace:
      if (text_[0] != 0) {
        KeepBackup();
        text_[StrLen(text_) - 1] = 0;
      }
      return Draw();
    case KeyAction::Esc:
      return Cancel(action);
    default:
      break;
  }
  const CHAR16 c = key.UnicodeChar;
  const bool printable = c >= kFirstPrintable && c <= kLastPrintable;
  if (c != 0 && c != u'\r' && (printable || (masked_ == 0 && c > kLastPrintable))) {
    Append(c);
    return Draw();
  }
  if ((key.ScanCode == 0 && c == 0) || IsLockKey(key)) return EFI_SUCCESS;
  HookBeep();
  return EFI_SUCCESS;
}
