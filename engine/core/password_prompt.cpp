#include "engine/core/password_prompt.h"

#include "engine/core/hook_table.h"
#include "engine/core/post_screen.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/text_mode.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text_measure.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"

namespace {

constexpr UINT8 kBoxAttribute = 0x1F;    // white on blue
constexpr UINT8 kFieldAttribute = 0x71;  // blue on grey
constexpr UINTN kBoxPadding = 4;
constexpr UINTN kTitlePadding = 6;
constexpr UINTN kScreenMargin = 2;
constexpr UINTN kBoxExtraLines = 4;
constexpr UINTN kInvalidBoxWidth = 20;
constexpr CHAR16 kEnter = 13;
constexpr CHAR16 kBackspace = 8;
constexpr CHAR16 kFirstPrintable = 0x20;
constexpr CHAR16 kLastPrintable = 0x7E;
constexpr CHAR16 kMask = u'*';

CORE_KEY_CODE_PROTOCOL *ConsoleKeyCode() {
  if (gST->ConsoleInHandle == nullptr) return nullptr;
  CORE_KEY_CODE_PROTOCOL *keyCode = nullptr;
  if (EFI_ERROR(
          gBS->HandleProtocol(gST->ConsoleInHandle, &gCoreKeyCodeProtocolGuid, reinterpret_cast<void **>(&keyCode))))
    return nullptr;
  return keyCode;
}

void SetCursor(UINTN column, UINTN row, bool visible) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *out = gST->ConOut;
  if (out == nullptr) return;
  out->SetCursorPosition(out, column, row);
  out->EnableCursor(out, visible);
}

void DrawField(const CHAR16 *text, UINTN x, UINTN y) {
  const UINTN length = StrLen(text);
  CHAR16 cells[kPasswordFieldCells + 1] = {};
  for (UINTN i = 0; i < kPasswordFieldCells; ++i) cells[i] = i < length ? kMask : kBlank;
  DrawStringAt(x, y, cells, kFieldAttribute);
  MarkRowsDirty(y, y);
  FlushScreenBuffer();
  const UINTN cursor = length < kPasswordFieldCells ? length : kPasswordFieldCells - 1;
  SetCursor(x + cursor, y, true);
}

// Narrow cells of an engine string, by its measured width.
UINTN StringCells(EFI_STRING_ID id) {
  PoolPtr<CHAR16> text(GetHiiStringCopy(gEngineHiiHandle, id, nullptr));
  return text ? GetStringPixelWidth(text.get()) / kCellWidthUnits : 0;
}

}  // namespace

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

void DrawPasswordBox(EFI_STRING_ID title, UINTN width, UINTN *x, UINTN *y) {
  if (gConsoleControl != nullptr) gConsoleControl->SetMode(gConsoleControl, EfiConsoleControlScreenText);
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *out = gST->ConOut;
  UINTN columns = 0;
  UINTN rows = 0;
  if (out == nullptr || out->Mode == nullptr ||
      EFI_ERROR(out->QueryMode(out, static_cast<UINTN>(out->Mode->Mode), &columns, &rows))) {
    gScreenColumns = kFallbackColumns;
    gScreenRows = kFallbackRows;
  } else if (columns != gScreenColumns || rows != gScreenRows) {
    SelectTextMode();
  }
  ClearGraphicsScreen();
  FlushScreenBuffer();

  PoolPtr<CHAR16> titleText(GetHiiStringCopy(gEngineHiiHandle, title, nullptr));
  const UINTN titleCells = titleText ? GetStringPixelWidth(titleText.get()) / kCellWidthUnits : 0;
  UINTN boxWidth = width + kBoxPadding;
  if (boxWidth < titleCells + kTitlePadding) boxWidth = titleCells + kTitlePadding;
  UINTN lines = 1;
  const UINTN widest = gScreenColumns - kScreenMargin;
  if (boxWidth >= widest) {
    boxWidth = widest;
    lines = (titleCells + widest - 1) / widest;
  }
  const UINTN row = (gScreenRows - 5) / 2;
  const UINTN column = (gScreenColumns - boxWidth - kScreenMargin) / 2;
  const UINTN height = lines + kBoxExtraLines;
  DrawBox(column, row, boxWidth, height, kBoxAttribute, true, false);
  if (titleText) DrawTextBlock(column + 1, row + 1, boxWidth - 2, lines, titleText.get(), kBoxAttribute);
  *x = (gScreenColumns - width) / 2 + 1;
  *y = row + 1 + lines;
  MarkRowsDirty(row, row + height);
  FlushScreenBuffer();
}

EFI_STATUS ReadPasswordEntry(CHAR16 *buffer, UINTN length, UINTN x, UINTN y) {
  SetMem(buffer, (length + 1) * sizeof(CHAR16), 0);
  UINTN count = 0;
  DrawField(buffer, x, y);
  for (;;) {
    KeyRecord key{};
    if (EFI_ERROR(WaitAndReadKey(&key))) return EFI_NOT_READY;
    if (key.ScanCode == SCAN_ESC) {
      SetCursor(x, y, false);
      SetMem(buffer, (length + 1) * sizeof(CHAR16), 0);
      DrawField(buffer, x, y);
      SetCursor(x, y, false);
      return EFI_ABORTED;
    }
    if (key.UnicodeChar == kEnter) {
      SetCursor(x, y, false);
      return EFI_SUCCESS;
    }
    if (key.UnicodeChar == kBackspace) {
      if (count > 0) buffer[--count] = 0;
    } else if (key.UnicodeChar >= kFirstPrintable && key.UnicodeChar <= kLastPrintable) {
      if (count < length) buffer[count++] = key.UnicodeChar;
    } else if (key.UnicodeChar == 0 && key.ScanCode == SCAN_NULL) {
      HookBeep();
    }
    DrawField(buffer, x, y);
  }
}

void ShowInvalidPassword(UINTN x, UINTN y, bool wait) {
  PoolPtr<CHAR16> text(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::InvalidPassword), nullptr));
  FillRectangle(x, y, kInvalidBoxWidth, 1, kBoxAttribute);
  if (text) DrawStringAt(x, y, text.get(), kBoxAttribute);
  MarkRowsDirty(y, y);
  FlushScreenBuffer();
  if (!wait) return;
  KeyRecord key{};
  while (!EFI_ERROR(WaitAndReadKey(&key)) && key.UnicodeChar != kEnter) {
  }
  FillRectangle(x, y, kInvalidBoxWidth, 1, kBoxAttribute);
  MarkRowsDirty(y, y);
  FlushScreenBuffer();
}
