#include "engine/core/boot/text_boot_popup.h"

#include "engine/core/boot/boot_now_list.h"
#include "engine/core/boot/boot_selected.h"
#include "engine/core/hook_table.h"
#include "engine/core/post_screen.h"
#include "engine/core/text_mode.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/console.h"

namespace {

// The box: a title frame, then the list frame below it sharing a line.
constexpr UINTN kFrameColumn = 17;
constexpr UINTN kFrameWidth = 35;
constexpr UINTN kTitleRow = 7;
constexpr UINTN kTitleHeight = 3;
constexpr UINTN kTitleColumn = 30;
constexpr CHAR16 kTitle[] = u"BBS MENU";
constexpr UINTN kListFrameRow = 9;
constexpr UINTN kFirstEntryRow = 10;
constexpr UINTN kEntryColumn = 20;
constexpr UINTN kMarkColumn = 50;
constexpr UINTN kMostVisible = 8;
// Names longer than this show their first characters and an ellipsis.
constexpr UINTN kLongestName = 28;
constexpr UINTN kShortenedLength = 25;
constexpr CHAR16 kEllipsis[] = u"...";
constexpr CHAR16 kCarriageReturn = u'\r';

void PutChar(UINTN column, UINTN row, CHAR16 character) { DrawCharAtIndex(character, row * gScreenColumns + column); }

// A listed entry: its shortened name and the n it boots.
struct ShownEntry {
  CHAR16 Name[kLongestName + 1];
  UINT32 Index;
};

// Each list entry as drawn, hidden ones left out; count via *shown.
ShownEntry *ShortenBootNowNames(UINTN *shown) {
  *shown = 0;
  auto *entries = static_cast<ShownEntry *>(AllocateZeroPool(sizeof(ShownEntry) * (gBootNowCount + 1)));
  if (entries == nullptr) return nullptr;
  for (UINT32 i = 0; gBootNowList != nullptr && i < gBootNowCount; ++i) {
    if (gBootNowList[i].Name == nullptr) continue;
    ShownEntry &entry = entries[(*shown)++];
    entry.Index = gBootNowList[i].Index;
    if (CopyStringPadded(entry.Name, gBootNowList[i].Name, kLongestName) != 0 &&
        StrLen(gBootNowList[i].Name) > kLongestName)
      StrCpyS(entry.Name + kShortenedLength, kLongestName + 1 - kShortenedLength, kEllipsis);
  }
  return entries;
}

void FreshTextScreens() {
  FreePoolAndNull(gTextScreen);
  FreePoolAndNull(gTextScreenShadow);
  gTextScreenShadow = static_cast<TextScreenBuffer *>(AllocateZeroPool(sizeof(TextScreenBuffer)));
  gTextScreen = static_cast<TextScreenBuffer *>(AllocatePool(sizeof(TextScreenBuffer)));
  if (gTextScreen != nullptr) ClearTextScreenBuffer(*gTextScreen, kPlainTextAttribute);
}

class TextBootPopup {
 public:
  TextBootPopup(const ShownEntry *entries, UINTN count)
      : entries_(entries), count_(count), visible_(count < kMostVisible ? count : kMostVisible) {}

  void Draw() const {
    DrawBoxFrame(kFrameColumn, kTitleRow, kFrameWidth, kTitleHeight);
    DrawStringAt(kTitleColumn, kTitleRow + 1, kTitle, kBrightTextAttribute);
    DrawBoxFrame(kFrameColumn, kListFrameRow, kFrameWidth, visible_ + 2);
    PutChar(kFrameColumn, kListFrameRow, kFrameTeeLeft);
    PutChar(kFrameColumn + kFrameWidth - 1, kListFrameRow, kFrameTeeRight);
    for (UINTN row = 0; row < visible_; ++row) {
      CHAR16 line[kLongestName + 1] = {};
      CopyStringPadded(line, entries_[first_ + row].Name, kLongestName);
      for (CHAR16 &c : line)
        if (c == 0) c = kBlank;
      line[kLongestName] = 0;
      DrawStringAt(kEntryColumn, kFirstEntryRow + row, line,
                   row == highlight_ ? kBrightTextAttribute : kPlainTextAttribute);
    }
    DrawPopupScrollMarks();
    MarkRowsDirty(kTitleRow, kListFrameRow + visible_ + 1);
    FlushScreenBuffer();
  }

  // Up (true) or Down; false when the current entry is already the end.
  void Move(bool up) {
    const UINTN current = first_ + highlight_;
    if (up) {
      if (current == 0) return;
      if (highlight_ == 0)
        ScrollPopupUp();
      else
        MovePopupHighlight(true);
    } else {
      if (current + 1 >= count_) return;
      if (highlight_ + 1 == visible_)
        ScrollPopupDown();
      else
        MovePopupHighlight(false);
    }
  }

  bool Empty() const { return count_ == 0; }
  UINT32 Current() const { return entries_[first_ + highlight_].Index; }

 private:
  void MovePopupHighlight(bool up) { highlight_ = up ? highlight_ - 1 : highlight_ + 1; }
  // The new current entry shows at the top, or at the bottom.
  void ScrollPopupUp() { --first_; }
  void ScrollPopupDown() { ++first_; }
  void DrawPopupScrollMarks() const {
    if (count_ <= kMostVisible) return;
    PutChar(kMarkColumn, kFirstEntryRow, first_ > 0 ? kArrowUp : kBlank);
    const bool below = first_ + visible_ < count_;
    PutChar(kMarkColumn, kFirstEntryRow + visible_, below ? kArrowDown : kFrameHorizontal);
  }

  const ShownEntry *entries_ = nullptr;
  UINTN count_ = 0;
  UINTN visible_ = 0;
  UINTN first_ = 0;
  UINTN highlight_ = 0;
};

EFI_INPUT_KEY NextKey() {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL *in = gST->ConIn;
  EFI_INPUT_KEY key{};
  while (in == nullptr || EFI_ERROR(in->ReadKeyStroke(in, &key))) {
    if (in == nullptr) return key;
    UINTN index = 0;
    gBS->WaitForEvent(1, &in->WaitForKey, &index);
  }
  return key;
}

}  // namespace

UINTN CopyStringPadded(CHAR16 *destination, const CHAR16 *source, UINTN n) {
  UINTN i = 0;
  for (; i < n && source[i] != 0; ++i) destination[i] = source[i];
  const UINTN copied = i;
  for (; i < n; ++i) destination[i] = 0;
  return copied < n ? 0 : 1;
}

void ShowTextBootDevicePopup() {
  if (gST == nullptr || gST->ConOut == nullptr) return;
  SelectTextMode();
  ClearGraphicsScreen();
  gST->ConOut->SetAttribute(gST->ConOut, kPlainTextAttribute);
  gST->ConOut->ClearScreen(gST->ConOut);
  FreshTextScreens();
  if (gTextScreen == nullptr || gTextScreenShadow == nullptr) return;
  UINTN count = 0;
  PoolPtr<ShownEntry> entries(ShortenBootNowNames(&count));
  if (!entries) return;

  TextBootPopup popup(entries.get(), count);
  popup.Draw();
  for (;;) {
    const EFI_INPUT_KEY key = NextKey();
    if (key.ScanCode == SCAN_ESC || (gST->ConIn == nullptr)) {
      gBootNowSelection = 0;
      HookBeforeBoot();
      return;
    }
    if (key.ScanCode == SCAN_NULL && key.UnicodeChar == kCarriageReturn) {
      gBootNowSelection = popup.Empty() ? 0 : static_cast<UINT16>(popup.Current());
      FlushScreenBuffer();
      return;
    }
    if (key.ScanCode == SCAN_UP || key.ScanCode == SCAN_DOWN) popup.Move(key.ScanCode == SCAN_UP);
    popup.Draw();
  }
}
