#include "engine/forms/text/popup_sel_control.h"

#include "engine/core/hook_table.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/key_input.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/text_drawing.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace {

constexpr UINTN kSideCells = 6;   // the widest item stays this far inside the screen
constexpr UINTN kTitleCells = 9;  // a title is cut this far inside the screen
constexpr UINTN kTitlePadding = 7;
constexpr UINTN kLegendPadding = 4;
constexpr UINTN kBoxPadding = 4;
constexpr UINTN kScreenRowsLeft = 10;  // rows the box leaves free
constexpr UINTN kScrollBarRows = 12;
constexpr UINT8 kGreyForeground = 0x07;

UINTN MaxItemCells() { return gScreenColumns > kSideCells ? gScreenColumns - kSideCells : gScreenColumns; }

}  // namespace

PopupSelControl::~PopupSelControl() {
  RestoreTextScreen(savedScreen_);
  FreePoolAndNull(items_);
  FreePoolAndNull(optionIds_);
}

void PopupSelControl::PutBackScreen() {
  if (savedScreen_ == nullptr || gTextScreen == nullptr) return;
  CopyMem(gTextScreen, savedScreen_, sizeof(TextScreenBuffer));
  gTextScreen->Magic = kActiveScreenMagic;
  MarkRowsDirty(0, gScreenRows - 1);
}

CHAR16 *PopupSelControl::ItemText(UINT16 index) const {
  const UINT16 id = itemMode_ != 0 ? items_[index].Text : optionIds_[index];
  if (id == 0) return nullptr;
  return GetHiiStringCopy(hiiHandle_, id, nullptr);
}

void PopupSelControl::SetLayoutTitle(const CHAR16 *title) {
  if (title == nullptr) return;
  PoolPtr<CHAR16> cut(StrDuplicate(title));
  if (!cut) return;
  const UINTN limit = gScreenColumns > kTitleCells ? gScreenColumns - kTitleCells : 0;
  if (StrLen(cut.get()) > limit) cut[limit] = 0;
  SetTitle(cut.get());
  if (width_ < StringCells(title_) + kTitlePadding) width_ = static_cast<UINT16>(StringCells(title_) + kTitlePadding);
}

void PopupSelControl::Layout() {
  width_ = static_cast<UINT16>(width_ + kBoxPadding);
  selection_ = 0;
  firstItem_ = 0;
  if (height_ > gScreenRows - kScreenRowsLeft) {
    height_ = static_cast<UINT16>(gScreenRows - kScreenRowsLeft);
    width_ += 1;
    lastItem_ = static_cast<UINT16>(gScreenRows - kScreenRowsLeft - 3);
  } else {
    lastItem_ = height_ >= 3 ? height_ - 3 : 0;
  }
  UsePopupColours();
  framed_ = 1;
  if (savedScreen_ == nullptr) savedScreen_ = SaveTextScreen();
}

EFI_STATUS PopupSelControl::SetItems(const ItemListRecord &list) {
  itemMode_ = 1;
  hiiHandle_ = kEngineStrings;
  if (list.Info != nullptr) {
    CopyMem(&info_, list.Info, sizeof(info_));
    hiiHandle_ = reinterpret_cast<EFI_HII_HANDLE>(info_.HiiHandle);
  }
  count_ = list.Count;
  hiddenCount_ = list.HiddenCount > list.Count ? list.Count : list.HiddenCount;
  height_ = static_cast<UINT16>(VisibleCount() + 2);
  FreePoolAndNull(items_);
  items_ = static_cast<PostMenuItem *>(AllocateZeroPool((count_ + 1) * sizeof(PostMenuItem)));
  if (items_ == nullptr) return EFI_OUT_OF_RESOURCES;
  if (count_ != 0) CopyMem(items_, list.Items, count_ * sizeof(PostMenuItem));
  UINTN widest = 0;
  for (UINT16 i = 0; i < count_; ++i) {
    const auto kind = static_cast<PostMenuItemKind>(items_[i].Kind);
    if (kind != PostMenuItemKind::Normal && kind != PostMenuItemKind::Disabled) continue;
    PoolPtr<CHAR16> text(ItemText(i));
    if (text && StringCells(text.get()) > widest) widest = StringCells(text.get());
  }
  width_ = static_cast<UINT16>(widest > MaxItemCells() ? MaxItemCells() : widest);
  if (list.Title != 0) {
    PoolPtr<CHAR16> title(GetHiiStringCopy(hiiHandle_, list.Title, nullptr));
    SetLayoutTitle(title.get());
  }
  PoolPtr<CHAR16> legend(list.Legend != 0 ? GetHiiStringCopy(hiiHandle_, list.Legend, nullptr) : nullptr);
  SetLegendLayout(legend.get());
  if (legend && width_ < WidestLine(legend.get()) + kLegendPadding)
    width_ = static_cast<UINT16>(WidestLine(legend.get()) + kLegendPadding);
  Layout();
  return EFI_SUCCESS;
}

EFI_STATUS PopupSelControl::SetOptions(EFI_HII_HANDLE handle, const CHAR16 *title, const UINT16 *optionIds,
                                       UINT16 count) {
  itemMode_ = 0;
  hiiHandle_ = handle;
  FreePoolAndNull(optionIds_);
  optionIds_ = static_cast<UINT16 *>(AllocateZeroPool((count + 1) * sizeof(UINT16)));
  if (optionIds_ == nullptr) return EFI_OUT_OF_RESOURCES;
  CopyMem(optionIds_, optionIds, count * sizeof(UINT16));
  count_ = count;
  hiddenCount_ = 0;
  UINTN widest = 0;
  for (UINT16 i = 0; i < count_; ++i) {
    PoolPtr<CHAR16> text(ItemText(i));
    if (text && StringCells(text.get()) > widest) widest = StringCells(text.get());
  }
  width_ = static_cast<UINT16>(widest > MaxItemCells() ? MaxItemCells() : widest);
  height_ = static_cast<UINT16>(count_ + 2);
  SetLayoutTitle(title);
  Layout();
  return EFI_SUCCESS;
}

EFI_STATUS PopupSelControl::Draw() {
  PopupControl::Draw();
  const UINT16 visible = VisibleCount();
  if (visible == 0 || height_ < 3) return EFI_SUCCESS;
  scrollBar_ = gScreenRows - kScrollBarRows < visible ? 1 : 0;
  const UINT16 span = static_cast<UINT16>(height_ - 3);
  // The window follows the selection.
  if (selection_ < firstItem_) {
    firstItem_ = selection_;
  } else if (selection_ > lastItem_) {
    if (selection_ == lastItem_ + 1 || visible - 1 - selection_ < span)
      firstItem_ = static_cast<UINT16>(selection_ - span);
    else
      firstItem_ = selection_;
  }
  if (firstItem_ + span >= visible) firstItem_ = static_cast<UINT16>(visible > span ? visible - 1 - span : 0);
  lastItem_ = static_cast<UINT16>(firstItem_ + span);
  if (lastItem_ >= visible) lastItem_ = static_cast<UINT16>(visible - 1);

  const UINTN barColumn = column_ + width_ - 2;
  if (scrollBar_ != 0) {
    const CHAR16 up[2] = {kArrowUp, 0};
    const CHAR16 down[2] = {kArrowDown, 0};
    const CHAR16 thumb[2] = {kFullBlock, 0};
    const CHAR16 track[2] = {kLightShade, 0};
    DrawStringAt(barColumn, row_ + 1, up, 0);
    DrawStringAt(barColumn, row_ + height_ - 2, down, 0);
    const UINTN from = (height_ - 2) * UINTN{firstItem_} / visible + row_ + 2;
    const UINTN to = row_ + (height_ - 2) * UINTN{lastItem_} / visible + 2;
    for (UINTN r = row_ + 2; r < UINTN{row_} + height_ - 2; ++r)
      DrawStringAt(barColumn, r, r >= from && r <= to ? thumb : track, 0);
  }
  const UINTN cells = width_ > (scrollBar_ != 0 ? 5 : 4) ? width_ - (scrollBar_ != 0 ? 5 : 4) : 0;
  for (UINT16 i = firstItem_; i <= lastItem_; ++i) {
    const UINTN row = row_ + 1 + (i - firstItem_);
    const bool disabled = itemMode_ != 0 && items_[i].Kind == static_cast<UINT8>(PostMenuItemKind::Disabled);
    if (itemMode_ != 0 && items_[i].Text == 0) {
      if (framed_ == 0) continue;
      PoolPtr<CHAR16> line = PoolPtr<CHAR16>::AllocateZero((width_ + 1) * sizeof(CHAR16));
      if (!line) continue;
      const UINTN length = scrollBar_ != 0 ? width_ - 2 : width_;
      line[0] = kFrameTeeLeft;
      for (UINTN c = 1; c < length; ++c) line[c] = kFrameHorizontal;
      if (scrollBar_ == 0) line[width_ - 1] = kFrameTeeRight;
      DrawStringAt(column_, row, line.get(), 0);
      continue;
    }
    const UINT8 attribute = disabled          ? static_cast<UINT8>(background_ | kGreyForeground)
                            : i == selection_ ? kBrightTextAttribute
                                              : Colours();
    PoolPtr<CHAR16> shown = PoolPtr<CHAR16>::AllocateZero((cells + 1) * sizeof(CHAR16));
    if (!shown) continue;
    for (UINTN c = 0; c < cells; ++c) shown[c] = kBlank;
    PoolPtr<CHAR16> text(ItemText(i));
    if (text) {
      const UINTN fit = CharsFittingWidth(text.get(), cells);
      CopyMem(shown.get(), text.get(), fit * sizeof(CHAR16));
      // A wide character takes two cells: what is left of the row stays blank.
      shown[fit + (cells - StringCells(text.get(), fit))] = 0;
    }
    DrawStringAt(column_ + 2, row, shown.get(), attribute);
  }
  MarkRowsDirty(row_ >= 2 ? row_ - 2 : 0, row_ + height_ + 3);
  return EFI_SUCCESS;
}

bool PopupSelControl::Skipped(UINT16 index) const {
  const auto kind = static_cast<PostMenuItemKind>(items_[index].Kind);
  return kind == PostMenuItemKind::Disabled || kind == PostMenuItemKind::Hidden || kind == PostMenuItemKind::ExitKey;
}

bool PopupSelControl::Passable(UINT16 index) const {
  return itemMode_ == 0 || (items_[index].Text != 0 && !Skipped(index));
}

void PopupSelControl::Step(bool up) {
  const UINT16 visible = VisibleCount();
  if (visible == 0) return;
  // One lap at most: a list of nothing but separators and disabled items
  // keeps its selection.
  UINT16 next = selection_;
  for (UINT16 lap = 0; lap < visible; ++lap) {
    if (up) {
      if (next > 0) {
        --next;
      } else {
        next = static_cast<UINT16>(itemMode_ != 0 ? visible - 1 : count_ - 1);
        while (itemMode_ != 0 && next > 0 && Skipped(next)) --next;
      }
    } else {
      if (next + 1 < visible) {
        ++next;
      } else {
        next = 0;
        while (itemMode_ != 0 && next + 1 < visible && Skipped(next)) ++next;
      }
    }
    if (Passable(next)) {
      selection_ = next;
      return;
    }
  }
}

EFI_STATUS PopupSelControl::HotKey(ActionObject &action) {
  const KeyRecord &key = action.Key;
  for (UINT16 n = 0; n < count_; ++n) {
    const auto i = static_cast<UINT16>((selection_ + n) % count_);
    const PostMenuItem &item = items_[i];
    const auto kind = static_cast<PostMenuItemKind>(item.Kind);
    if (kind == PostMenuItemKind::Disabled || kind == PostMenuItemKind::ExitKey) continue;
    if (item.HotKeyScanCode == 0 && item.HotKeyCharacter == 0 && item.HotKeyShiftState == 0) continue;
    if (item.HotKeyScanCode != key.ScanCode || item.HotKeyCharacter != key.UnicodeChar) continue;
    if (!CompareKeyShiftState(key.ShiftState, item.HotKeyShiftState)) continue;
    if (kind == PostMenuItemKind::Normal) {
      selection_ = i;
      RaiseCallback(&selection_);
    } else {
      chosen_ = i;
      RaiseCallback(&chosen_);
    }
    return EFI_SUCCESS;
  }
  return EFI_UNSUPPORTED;
}

EFI_STATUS PopupSelControl::HandleAction(ActionObject &action) {
  if (action.EventType != ActionEventType::Key || count_ == 0) return EFI_UNSUPPORTED;
  const UINT16 page = static_cast<UINT16>(height_ > 3 ? height_ - 3 : 0);
  switch (static_cast<KeyAction>(HookTranslateKey(action.Key))) {
    case KeyAction::Up:
      Step(true);
      return EFI_SUCCESS;
    case KeyAction::Down:
      Step(false);
      return EFI_SUCCESS;
    case KeyAction::PageUp:
      if (itemMode_ != 0) break;
      selection_ = selection_ > page ? static_cast<UINT16>(selection_ - page) : 0;
      return EFI_SUCCESS;
    case KeyAction::PageDown:
      if (itemMode_ != 0) break;
      selection_ =
          selection_ + page < count_ ? static_cast<UINT16>(selection_ + page) : static_cast<UINT16>(count_ - 1);
      return EFI_SUCCESS;
    case KeyAction::Enter:
      RaiseCallback(&selection_);
      return EFI_SUCCESS;
    case KeyAction::Esc:
      RaiseCallback(nullptr);
      return EFI_SUCCESS;
    default:
      break;
  }
  return itemMode_ != 0 ? HotKey(action) : EFI_UNSUPPORTED;
}
