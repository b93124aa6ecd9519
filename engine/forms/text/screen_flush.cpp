#include "engine/forms/text/screen_flush.h"

#include "engine/forms/text/info_box.h"

#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/console.h"

namespace {

// Runs up to this long are written whole; longer ones are trimmed to the
// changed part when enough unchanged cells can be skipped.
constexpr UINTN kShortRun = 10;
constexpr UINTN kNoAttribute = ~UINTN{0};

class RowWriter {
 public:
  RowWriter(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *console, CHAR16 *line) : console_(console), line_(line) {}

  void WriteRow(UINTN row) {
    console_->EnableCursor(console_, FALSE);
    const UINTN rowStart = row * gScreenColumns;
    UINTN start = 0;
    while (start < gScreenColumns) {
      const UINT8 attribute = gTextScreen->Attributes[rowStart + start];
      UINTN end = start;
      while (end < gScreenColumns && gTextScreen->Attributes[rowStart + end] == attribute) {
        end += Cells(rowStart + end, end);
      }
      WriteRun(row, start, end > gScreenColumns ? gScreenColumns : end);
      start = end;
    }
  }

 private:
  UINTN Cells(UINTN index, UINTN column) const {
    return IsWideChar(gTextScreen->Characters[index]) && column + 1 < gScreenColumns ? 2 : 1;
  }

  // The cells start..end of the row, trimmed to what changed.
  void WriteRun(UINTN row, UINTN start, UINTN end) {
    const UINTN rowStart = row * gScreenColumns;
    const TextScreenBuffer &now = *gTextScreen;
    const TextScreenBuffer &shown = *gTextScreenShadow;
    while (end - start > kShortRun) {
      const UINTN length = end - start;
      if (CompareMem(&now.Attributes[rowStart + start], &shown.Attributes[rowStart + start], length) != 0) break;
      UINTN first = start;
      while (first < end && now.Characters[rowStart + first] == shown.Characters[rowStart + first]) ++first;
      if (first == end) return;
      UINTN last = end - 1;
      while (now.Characters[rowStart + last] == shown.Characters[rowStart + last]) --last;
      const bool newWide = IsWideChar(now.Characters[rowStart + last]);
      if (!newWide && IsWideChar(shown.Characters[rowStart + last]) && last + 1 < end) {
        last += 1;
      } else if (newWide && last + 1 < gScreenColumns && IsWideChar(shown.Characters[rowStart + last + 1]) &&
                 last + 2 < end) {
        last += 2;
      }
      const UINTN offsetFirst = first - start;
      if (offsetFirst > kShortRun) {
        start = first;
        continue;
      }
      const UINTN offsetLast = last - start;
      if (length - offsetLast > kShortRun) {
        end = last + Cells(rowStart + last, last);
      }
      break;
    }
    Output(row, start, end);
  }

  void Output(UINTN row, UINTN start, UINTN end) {
    const UINTN rowStart = row * gScreenColumns;
    UINTN count = 0;
    for (UINTN column = start; column < end; column += Cells(rowStart + column, column)) {
      line_[count++] = gTextScreen->Characters[rowStart + column];
    }
    line_[count] = 0;
    const UINT8 attribute = gTextScreen->Attributes[rowStart + start];
    if (attribute != lastAttribute_) {
      console_->SetAttribute(console_, attribute);
      lastAttribute_ = attribute;
    }
    if (column_ != start || row_ != row) console_->SetCursorPosition(console_, start, row);
    console_->OutputString(console_, line_);
    column_ = end;
    row_ = row;
    if (column_ >= gScreenColumns) {
      column_ = 0;
      row_ = row + 1;
    }
  }

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *console_ = nullptr;
  CHAR16 *line_ = nullptr;
  UINTN lastAttribute_ = kNoAttribute;
  UINTN column_ = kNoAttribute;
  UINTN row_ = kNoAttribute;
};

// Without a line buffer: one character at a time.
void WriteScreenRowsDirect(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *console, UINTN first, UINTN last) {
  UINTN lastAttribute = kNoAttribute;
  for (UINTN row = first; row <= last; ++row) {
    console->SetCursorPosition(console, 0, row);
    for (UINTN column = 0; column < gScreenColumns; ++column) {
      const UINTN index = row * gScreenColumns + column;
      if (gTextScreen->Attributes[index] != lastAttribute) {
        lastAttribute = gTextScreen->Attributes[index];
        console->SetAttribute(console, lastAttribute);
      }
      const CHAR16 text[2] = {gTextScreen->Characters[index], 0};
      console->OutputString(console, text);
      if (IsWideChar(text[0])) ++column;
    }
  }
}

bool RowChanged(UINTN row) {
  const UINTN start = row * gScreenColumns;
  return CompareMem(&gTextScreen->Attributes[start], &gTextScreenShadow->Attributes[start], gScreenColumns) != 0 ||
         CompareMem(&gTextScreen->Characters[start], &gTextScreenShadow->Characters[start],
                    gScreenColumns * sizeof(CHAR16)) != 0;
}

}  // namespace

void FlushScreenBuffer() {
  // An information box whose time ran out leaves the screen here, in the
  // caller's context: its timer only marks it.
  RemoveExpiredInfoBoxes();
  if (gDirtyRowFirst == kNoDirtyRow || gTextScreen == nullptr || gTextScreenShadow == nullptr) return;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *console = gST != nullptr ? gST->ConOut : nullptr;
  UINTN first = gDirtyRowFirst;
  UINTN last = gDirtyRowLast == kNoDirtyRow ? first : gDirtyRowLast;
  if (first > last) {
    const UINTN swap = first;
    first = last;
    last = swap;
  }
  if (console == nullptr || first >= gScreenRows) return;
  if (last >= gScreenRows) last = gScreenRows - 1;

  PoolPtr<CHAR16> line = PoolPtr<CHAR16>::AllocateZero((gScreenColumns + 1) * sizeof(CHAR16));
  if (!line) {
    WriteScreenRowsDirect(console, first, last);
  } else {
    RowWriter writer(console, line.get());
    for (UINTN row = first; row <= last; ++row) {
      if (RowChanged(row)) writer.WriteRow(row);
    }
  }
  const UINTN start = first * gScreenColumns;
  const UINTN cells = (last - first + 1) * gScreenColumns;
  CopyMem(&gTextScreenShadow->Attributes[start], &gTextScreen->Attributes[start], cells);
  CopyMem(&gTextScreenShadow->Characters[start], &gTextScreen->Characters[start], cells * sizeof(CHAR16));
  gDirtyRowFirst = kNoDirtyRow;
  gDirtyRowLast = kNoDirtyRow;
}
