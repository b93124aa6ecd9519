#include "engine/core/password_prompt.h"

#include "engine/core/hook_table.h"
#include "engine/core/post_screen.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/text_mode.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/key_input.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"

namespace {

constexpr UINT8 kBoxAttribute = 0x1F;    // white on blue
constexpr UINT8 kFieldAttribute = 0x71;  // blue on grey
constexpr UINTN kFrameCells = 2;         // the left and the right side
constexpr UINTN kContentPadding = 2;     // a blank on either side of the field
constexpr UINTN kTitlePadding = 6;
constexpr UINTN kScreenMargin = 2;
constexpr UINTN kBoxExtraLines = 4;  // frame, field row, blank row, frame
constexpr CHAR16 kEnter = 13;
constexpr CHAR16 kBackspace = 8;
constexpr CHAR16 kFirstPrintable = 0x20;
constexpr CHAR16 kLastPrintable = 0x7E;
constexpr CHAR16 kMask = u'*';

void SetCursor(UINTN column, UINTN row, bool visible) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *out = gST->ConOut;
  if (out == nullptr) return;
  out->SetCursorPosition(out, column, row);
  out->EnableCursor(out, visible);
}

void DrawField(const CHAR16 *text, const PasswordBoxLayout &box) {
  const UINTN length = StrLen(text);
  CHAR16 cells[kPasswordFieldCells + 1] = {};
  for (UINTN i = 0; i < box.FieldCells; ++i) cells[i] = i < length ? kMask : kBlank;
  DrawStringAt(box.FieldColumn, box.FieldRow, cells, kFieldAttribute);
  MarkRowsDirty(box.FieldRow, box.FieldRow);
  FlushScreenBuffer();
  if (box.FieldCells == 0) return;
  const UINTN cursor = length < box.FieldCells ? length : box.FieldCells - 1;
  SetCursor(box.FieldColumn + cursor, box.FieldRow, true);
}

UINTN Larger(UINTN a, UINTN b) { return a > b ? a : b; }
UINTN Smaller(UINTN a, UINTN b) { return a < b ? a : b; }

// The longest start of text that fits in cells, a wide character taking two.
UINTN CharactersInCells(const CHAR16 *text, UINTN cells) {
  UINTN used = 0;
  UINTN count = 0;
  for (; text[count] != 0; ++count) {
    const UINTN width = IsWideChar(text[count]) ? 2 : 1;
    if (used + width > cells) break;
    used += width;
  }
  return count;
}

}  // namespace

PasswordBoxLayout LayOutPasswordBox(UINTN screenColumns, UINTN screenRows, UINTN titleCells, UINTN messageCells) {
  PasswordBoxLayout box;
  const UINTN content = Larger(kPasswordFieldCells, messageCells) + kContentPadding;
  box.Width = Larger(content + kFrameCells, titleCells + kTitlePadding);
  const UINTN widest = screenColumns > kScreenMargin + kFrameCells ? screenColumns - kScreenMargin : screenColumns;
  box.Width = Smaller(box.Width, widest);
  const UINTN inside = box.Width > kFrameCells ? box.Width - kFrameCells : 0;
  box.TitleLines = inside == 0 || titleCells <= inside ? 1 : (titleCells + inside - 1) / inside;
  // A title too long for the screen loses its last lines.
  if (screenRows > kBoxExtraLines && box.TitleLines > screenRows - kBoxExtraLines)
    box.TitleLines = screenRows - kBoxExtraLines;
  box.Height = box.TitleLines + kBoxExtraLines;
  box.Column = (screenColumns - box.Width) / 2;
  box.Row = screenRows > box.Height ? (screenRows - box.Height) / 2 : 0;
  box.FieldCells = Smaller(kPasswordFieldCells, inside);
  box.FieldColumn = box.Column + 1 + (inside - box.FieldCells) / 2;
  box.FieldRow = box.Row + 1 + box.TitleLines;
  box.MessageCells = Smaller(messageCells, inside);
  box.MessageColumn = box.Column + 1 + (inside - box.MessageCells) / 2;
  return box;
}

EFI_STATUS WaitAndReadKey(KeyRecord *key) {
  CORE_KEY_CODE_PROTOCOL *keyCode = ConsoleKeyCode();
  if (keyCode == nullptr) return EFI_NOT_READY;
  for (;;) {
    *key = {};
    if (!EFI_ERROR(keyCode->ReadKey(keyCode, key))) return EFI_SUCCESS;
    UINTN index = 0;
    gBS->WaitForEvent(1, &keyCode->WaitForKey, &index);
  }
}

PasswordBoxLayout DrawPasswordBox(EFI_STRING_ID title) {
  if (gConsoleControl != nullptr) gConsoleControl->SetMode(gConsoleControl, EfiConsoleControlScreenText);
  UINTN columns = 0;
  UINTN rows = 0;
  if (!QueryConsoleSize(&columns, &rows)) {
    gScreenColumns = kFallbackColumns;
    gScreenRows = kFallbackRows;
  } else if (columns != gScreenColumns || rows != gScreenRows) {
    SelectTextMode();
  }
  ClearGraphicsScreen();
  FlushScreenBuffer();

  // Measured in the cells the text screen draws them in, so that the box
  // is as wide as what it holds whether or not a font is loaded.
  PoolPtr<CHAR16> titleText(GetHiiStringCopy(gEngineHiiHandle, title, nullptr));
  PoolPtr<CHAR16> message(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::InvalidPassword), nullptr));
  const PasswordBoxLayout box =
      LayOutPasswordBox(gScreenColumns, gScreenRows, titleText ? StringCells(titleText.get()) : 0,
                        message ? StringCells(message.get()) : 0);
  DrawBox(box.Column, box.Row, box.Width, box.Height, kBoxAttribute, true, false);
  if (titleText && box.Width > kFrameCells)
    DrawTextBlock(box.Column + 1, box.Row + 1, box.Width - kFrameCells, box.TitleLines, titleText.get(), kBoxAttribute);
  MarkRowsDirty(box.Row, box.Row + box.Height);
  FlushScreenBuffer();
  return box;
}

EFI_STATUS ReadPasswordEntry(CHAR16 *buffer, UINTN length, const PasswordBoxLayout &box) {
  SetMem(buffer, (length + 1) * sizeof(CHAR16), 0);
  UINTN count = 0;
  DrawField(buffer, box);
  for (;;) {
    KeyRecord key{};
    if (EFI_ERROR(WaitAndReadKey(&key))) return EFI_NOT_READY;
    if (key.ScanCode == SCAN_ESC) {
      SetCursor(box.FieldColumn, box.FieldRow, false);
      SetMem(buffer, (length + 1) * sizeof(CHAR16), 0);
      DrawField(buffer, box);
      SetCursor(box.FieldColumn, box.FieldRow, false);
      return EFI_ABORTED;
    }
    if (key.UnicodeChar == kEnter) {
      SetCursor(box.FieldColumn, box.FieldRow, false);
      return EFI_SUCCESS;
    }
    if (key.UnicodeChar == kBackspace) {
      if (count > 0) buffer[--count] = 0;
    } else if (key.UnicodeChar >= kFirstPrintable && key.UnicodeChar <= kLastPrintable) {
      if (count < length) buffer[count++] = key.UnicodeChar;
    } else if (key.UnicodeChar == 0 && key.ScanCode == SCAN_NULL) {
      HookBeep();
    }
    DrawField(buffer, box);
  }
}

namespace {

// Blanks the field's row between the frame's sides.
void ClearFieldRow(const PasswordBoxLayout &box) {
  if (box.Width > kFrameCells) FillRectangle(box.Column + 1, box.FieldRow, box.Width - kFrameCells, 1, kBoxAttribute);
  MarkRowsDirty(box.FieldRow, box.FieldRow);
}

}  // namespace

void ShowInvalidPassword(const PasswordBoxLayout &box, bool wait) {
  PoolPtr<CHAR16> text(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::InvalidPassword), nullptr));
  ClearFieldRow(box);
  if (text) {
    text[CharactersInCells(text.get(), box.MessageCells)] = 0;
    DrawStringAt(box.MessageColumn, box.FieldRow, text.get(), kBoxAttribute);
  }
  FlushScreenBuffer();
  if (!wait) return;
  KeyRecord key{};
  while (!EFI_ERROR(WaitAndReadKey(&key)) && key.UnicodeChar != kEnter) {
  }
  ClearFieldRow(box);
  FlushScreenBuffer();
}
