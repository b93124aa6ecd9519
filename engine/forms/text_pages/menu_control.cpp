#include "engine/forms/text_pages/menu_control.h"

#include "engine/forms/hii_strings.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "engine/forms/text_pages/screen_layout.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"

namespace {

constexpr UINT16 kArrowCells = 2;
constexpr UINT32 kMaxParentWalk = 64;

bool IsTopLevel(const PageInfo &page) {
  return page.HasHandle() && page.PageIndex != 0 && page.ParentPage == 0 &&
         (page.Flags & page_flags::kNotTopLevel) == 0;
}

}  // namespace

MenuControl::~MenuControl() { FreePoolAndNull(pages_); }

EFI_STATUS MenuControl::Initialize(const void *source) {
  EFI_STATUS status = PageControl::Initialize(source);
  if (EFI_ERROR(status)) return status;
  FreePoolAndNull(pages_);
  count_ = 0;
  const UINT32 total = GetPageCount();
  pages_ = static_cast<UINT32 *>(AllocateZeroPool((total + 1) * sizeof(UINT32)));
  if (pages_ == nullptr) return EFI_OUT_OF_RESOURCES;
  for (UINT32 index = 0; index < total; ++index) {
    PageInfo *page = nullptr;
    if (!EFI_ERROR(GetPageInfo(index, &page)) && IsTopLevel(*page)) pages_[count_++] = index;
  }
  // The page itself, or the top-level page above it.
  UINT32 own = info_.PageIndex;
  belowTop_ = 0;
  for (UINT32 walk = 0; walk < kMaxParentWalk; ++walk) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(own, &page)) || page->ParentPage == 0 || page->ParentPage == own) break;
    own = page->ParentPage;
    belowTop_ = 1;
  }
  marked_ = 0;
  for (UINT32 i = 0; i < count_; ++i) {
    if (pages_[i] == own) marked_ = i;
  }
  return EFI_SUCCESS;
}

EFI_STATUS MenuControl::SetFocus(bool gain) {
  if (gain && Focused()) return EFI_SUCCESS;
  focus_ = gain ? 1 : 0;
  return EFI_SUCCESS;
}

EFI_STATUS MenuControl::SetDimensions(UINT16 width, UINT16 height) {
  usableWidth_ = width > kArrowCells ? static_cast<UINT16>(width - kArrowCells) : 0;
  return ControlObject::SetDimensions(usableWidth_, height);
}

CHAR16 *MenuControl::EntryText(UINT32 index) const {
  PageInfo *page = nullptr;
  if (EFI_ERROR(GetPageInfo(pages_[index], &page))) return nullptr;
  PoolPtr<CHAR16> title(GetHiiStringCopy(page->Handle(), page->Title, nullptr));
  const UINTN size = (title ? StrLen(title.get()) : 0) + 3;
  PoolPtr<CHAR16> entry(static_cast<CHAR16 *>(AllocateZeroPool(size * sizeof(CHAR16))));
  if (!entry) return nullptr;
  UnicodeSPrint(entry.get(), size, u" %s ", title ? title.get() : u"");
  return CutWithEllipsis(entry.get(), usableWidth_);
}

// Screens of entries: each starts where the previous one no longer fitted.
UINT32 MenuControl::GroupEnd(UINT32 start) const {
  UINTN used = kArrowCells;
  UINT32 end = start;
  while (end < count_) {
    PoolPtr<CHAR16> text(EntryText(end));
    const UINTN cells = text ? StringCells(text.get()) : 0;
    if (end != start && used + cells > usableWidth_) break;
    used += cells;
    ++end;
  }
  return end;
}

UINT32 MenuControl::GroupStart(UINT32 index) const {
  UINT32 start = 0;
  for (;;) {
    const UINT32 end = GroupEnd(start);
    if (index < end || end >= count_) return start;
    start = end;
  }
}

EFI_STATUS MenuControl::Draw() {
  const UINT8 normal = static_cast<UINT8>(foreground_ | background_);
  const UINT8 marked = static_cast<UINT8>(focusForeground_ | focusBackground_);
  const UINTN left = column_ >= gControlIndent ? column_ - gControlIndent : 0;
  FillRectangle(left, row_, UINTN{usableWidth_} + kArrowCells, 1, normal);
  if (count_ == 0) {
    MarkRowsDirty(row_, row_);
    return EFI_SUCCESS;
  }
  UINTN column = left + kArrowCells;
  if (belowTop_ != 0) {
    PoolPtr<CHAR16> text(EntryText(marked_));
    if (!text) return EFI_OUT_OF_RESOURCES;
    DrawStringAt(column, row_, text.get(), marked);
    MarkRowsDirty(row_, row_);
    return EFI_SUCCESS;
  }
  const UINT32 start = GroupStart(marked_);
  const UINT32 end = GroupEnd(start);
  if (start > 0) {
    const CHAR16 arrow[3] = {kMenuLeftArrow, u' ', 0};
    DrawStringAt(left, row_, arrow, normal);
  }
  for (UINT32 i = start; i < end; ++i) {
    PoolPtr<CHAR16> text(EntryText(i));
    if (!text) return EFI_OUT_OF_RESOURCES;
    DrawStringAt(column, row_, text.get(), i == marked_ ? marked : normal);
    column += StringCells(text.get());
  }
  if (end < count_) {
    const CHAR16 arrow[2] = {kMenuRightArrow, 0};
    DrawStringAt(gScreenColumns - 1, row_, arrow, normal);
  }
  MarkRowsDirty(row_, row_);
  return EFI_SUCCESS;
}

EFI_STATUS MenuControl::HandleAction(ActionObject &action) {
  if (action.EventType != ActionEventType::Key) return EFI_UNSUPPORTED;
  if (IsPageModal(info_.PageIndex)) return EFI_UNSUPPORTED;
  const KeyAction mapped = ActionOf(action);
  if (mapped != KeyAction::Left && mapped != KeyAction::Right) return EFI_UNSUPPORTED;
  if (belowTop_ != 0 || count_ == 0) return EFI_SUCCESS;
  if (mapped == KeyAction::Left)
    marked_ = marked_ == 0 ? count_ - 1 : marked_ - 1;
  else
    marked_ = marked_ + 1 == count_ ? 0 : marked_ + 1;
  if (auto *cookie = static_cast<CallbackCookie *>(Cookie())) {
    cookie->PageIndex = static_cast<UINT16>(pages_[marked_]);
    RaiseCallback(cookie);
  }
  return EFI_SUCCESS;
}
