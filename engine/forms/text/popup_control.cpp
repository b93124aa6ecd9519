#include "engine/forms/text/popup_control.h"

#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"

namespace {
constexpr UINTN kWideBoxMargin = 10;
}  // namespace

PopupControl::~PopupControl() { FreePoolAndNull(title_); }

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

EFI_STATUS PopupControl::Draw() {
  // Fit first, so that centring never wraps around the screen.
  if (width_ > gScreenColumns) {
    width_ = static_cast<UINT16>(gScreenColumns > kWideBoxMargin ? gScreenColumns - kWideBoxMargin : gScreenColumns);
  }
  if (height_ > gScreenRows) height_ = static_cast<UINT16>(gScreenRows);
  row_ = static_cast<UINT16>((gScreenRows - height_) / 2);
  column_ = static_cast<UINT16>((gScreenColumns - width_) / 2);
  DrawBox(column_, row_, width_, height_, Colours(), framed_ != 0, true);
  if (title_ == nullptr || width_ < 4) return EFI_SUCCESS;
  PoolPtr<CHAR16> stripped(StripEscapeSequences(title_));
  if (!stripped) return EFI_OUT_OF_RESOURCES;
  const UINTN room = width_ - 2;
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero((StrLen(stripped.get()) + 3) * sizeof(CHAR16));
  if (!text) return EFI_OUT_OF_RESOURCES;
  UnicodeSPrint(text.get(), (StrLen(stripped.get()) + 3) * sizeof(CHAR16), u" %s ", stripped.get());
  if (StringCells(text.get()) > room) {
    // Cut to fit, ending in "...".
    constexpr UINTN kMarker = 3;
    UINTN keep = CharsFittingWidth(text.get(), room > kMarker ? room - kMarker : 0);
    text[keep] = 0;
    StrCatS(text.get(), StrLen(stripped.get()) + 3, room > kMarker ? u"..." : u"");
  }
  DrawAlignedString(0, gScreenColumns, row_, TextAlignment::Centre, text.get(), 0);
  return EFI_SUCCESS;
}
