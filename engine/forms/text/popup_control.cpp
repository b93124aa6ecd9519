#include "engine/forms/text/popup_control.h"

#include "engine/core/hook_defaults/color_scheme.h"
#include "engine/core/hook_table.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"

namespace {
constexpr UINTN kWideBoxMargin = 10;
constexpr UINTN kCutMarker = 3;  // "..."

// A copy of text cut to cells, ending in "..." when it had to be cut.
PoolPtr<CHAR16> FitText(const CHAR16 *text, UINTN cells) {
  const UINTN capacity = StrLen(text) + kCutMarker + 1;
  PoolPtr<CHAR16> copy = PoolPtr<CHAR16>::AllocateZero(capacity * sizeof(CHAR16));
  if (!copy) return copy;
  StrCpyS(copy.get(), capacity, text);
  if (StringCells(copy.get()) > cells) {
    const bool marker = cells > kCutMarker;
    copy[CharsFittingWidth(copy.get(), marker ? cells - kCutMarker : cells)] = 0;
    if (marker) StrCatS(copy.get(), capacity, u"...");
  }
  return copy;
}
}  // namespace

PopupControl::~PopupControl() {
  FreePoolAndNull(title_);
  FreePoolAndNull(boxLegend_);
}

EFI_STATUS PopupControl::Initialize(const void *source) {
  const EFI_STATUS status = ControlObject::Initialize(source);
  if (!EFI_ERROR(status)) initialised_ = 1;
  return status;
}

EFI_STATUS PopupControl::SetFocus(bool) { return EFI_SUCCESS; }

EFI_STATUS PopupControl::SetTitle(const CHAR16 *title) {
  FreePoolAndNull(title_);
  if (title == nullptr) return EFI_SUCCESS;
  title_ = StrDuplicate(title);
  return title_ != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS PopupControl::SetLegendLayout(const CHAR16 *legend) {
  FreePoolAndNull(boxLegend_);
  legendMode_ = 1;
  if (legend == nullptr) return EFI_SUCCESS;
  boxLegend_ = StrDuplicate(legend);
  return boxLegend_ != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

void PopupControl::UsePopupColours() {
  UINT8 foreground = 0;
  UINT8 background = 0;
  ColorSchemeTargets targets;
  targets.Attribute[kSchemePopupForeground - 1] = &foreground;
  targets.Attribute[kSchemePopupBackground - 1] = &background;
  HookGetColorScheme(targets);
  foreground_ = foreground;
  background_ = background;
}

UINT16 PopupControl::TitleRows() const { return legendMode_ != 0 && title_ != nullptr ? 2 : 0; }

UINT16 PopupControl::LegendRows() const {
  if (legendMode_ == 0) return 0;
  UINT16 lines = 0;
  for (const CHAR16 *c = boxLegend_; c != nullptr && *c != 0; ++c) {
    if (*c == u'\r' && c[1] == u'\n') ++c;
    if (*c == u'\n' || *c == u'\r') ++lines;
  }
  if (boxLegend_ != nullptr && *boxLegend_ != 0) {
    const UINTN length = StrLen(boxLegend_);
    if (boxLegend_[length - 1] != u'\n' && boxLegend_[length - 1] != u'\r') ++lines;
  }
  return static_cast<UINT16>(lines + 1);
}

void PopupControl::DrawTitle(UINTN row) {
  if (title_ == nullptr || width_ < 4) return;
  PoolPtr<CHAR16> stripped(StripEscapeSequences(title_));
  if (!stripped) return;
  const UINTN capacity = StrLen(stripped.get()) + 3;
  PoolPtr<CHAR16> framed = PoolPtr<CHAR16>::AllocateZero(capacity * sizeof(CHAR16));
  if (!framed) return;
  UnicodeSPrint(framed.get(), capacity, u" %s ", stripped.get());
  PoolPtr<CHAR16> text = FitText(framed.get(), width_ - 2);
  if (text) DrawAlignedString(0, gScreenColumns, row, TextAlignment::Centre, text.get(), 0);
}

EFI_STATUS PopupControl::Draw() {
  // Fit first, so that centring never wraps around the screen.
  if (width_ > gScreenColumns) {
    width_ = static_cast<UINT16>(gScreenColumns > kWideBoxMargin ? gScreenColumns - kWideBoxMargin : gScreenColumns);
  }
  if (height_ > gScreenRows) height_ = static_cast<UINT16>(gScreenRows);
  row_ = static_cast<UINT16>((gScreenRows - height_) / 2);
  column_ = static_cast<UINT16>((gScreenColumns - width_) / 2);
  if (legendMode_ == 0) {
    DrawBox(column_, row_, width_, height_, Colours(), framed_ != 0, true);
    DrawTitle(row_);
    return EFI_SUCCESS;
  }
  const UINT16 t = TitleRows();
  const UINT16 l = LegendRows();
  // The layout above and below the box may not leave the screen.
  if (row_ < t) row_ = t;
  const UINTN top = row_ - t;
  FillRectangle(column_, top, width_, height_ + t + l, Colours());
  if (framed_ != 0) {
    if (t != 0) DrawBoxFrame(column_, top, width_, t + 1);
    DrawBoxFrame(column_, row_ + height_ - 1, width_, l + 1);
    DrawBoxFrame(column_, top, width_, height_ + t + l);
    // Where the inner frames meet the outer one.
    const CHAR16 teeLeft[2] = {kFrameTeeLeft, 0};
    const CHAR16 teeRight[2] = {kFrameTeeRight, 0};
    const UINTN joins[2] = {t != 0 ? row_ : kNoDirtyRow, static_cast<UINTN>(row_ + height_ - 1)};
    for (UINTN join : joins) {
      if (join == kNoDirtyRow) continue;
      DrawStringAt(column_, join, teeLeft, 0);
      DrawStringAt(column_ + width_ - 1, join, teeRight, 0);
    }
  }
  if (t != 0) DrawTitle(row_ - 1);
  if (boxLegend_ == nullptr) return EFI_SUCCESS;
  PoolPtr<CHAR16> legend(StrDuplicate(boxLegend_));
  if (!legend) return EFI_OUT_OF_RESOURCES;
  CHAR16 *line = legend.get();
  for (UINTN i = 0; *line != 0; ++i) {
    CHAR16 *end = line;
    while (*end != 0 && *end != u'\n' && *end != u'\r') ++end;
    CHAR16 *next = end;
    if (*next == u'\r' && next[1] == u'\n') ++next;
    if (*next != 0) ++next;
    *end = 0;
    PoolPtr<CHAR16> fitted = width_ > 2 && StringCells(line) > static_cast<UINTN>(width_ - 2)
                                 ? FitText(line, width_ > 5 ? width_ - 5 + kCutMarker : 0)
                                 : PoolPtr<CHAR16>(StrDuplicate(line));
    if (fitted) DrawStringAt(column_ + 1, row_ + height_ + i, fitted.get(), 0);
    line = next;
  }
  return EFI_SUCCESS;
}
