// The text pick list: a centred framed box with an optional title, a
// scrolling list of items with a scroll bar, and an optional legend. It
// lists a post menu's items (with hot keys) or a question's options.
#pragma once

#include "engine/forms/text/popup_control.h"
#include "engine/forms/text/post_box_records.h"

struct ItemListRecord {
  UINT16 Title = 0;  // string id; 0 none
  UINT16 Count = 0;
  const PostMenuItem *Items = nullptr;  // visible first, hidden (kinds 2, 3) last
  UINT16 Legend = 0;                    // string id; 0 none
  const ControlInfoHeader *Info = nullptr;
  UINT16 HiddenCount = 0;
};

class PopupSelControl : public PopupControl {
 public:
  ~PopupSelControl() override;
  // A menu's items, titled and with a legend, from the strings of the
  // record's header (the engine's own without one).
  EFI_STATUS SetItems(const ItemListRecord &list);
  // A question's options by string id, titled with its prompt.
  EFI_STATUS SetOptions(EFI_HII_HANDLE handle, const CHAR16 *title, const UINT16 *optionIds, UINT16 count);
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;

  UINT16 Selection() const { return selection_; }
  void SetSelection(UINT16 selection) { selection_ = selection; }
  UINT16 FirstItem() const { return firstItem_; }
  UINT16 LastItem() const { return lastItem_; }
  bool ScrollBarShown() const { return scrollBar_ != 0; }
  UINT16 Count() const { return count_; }
  UINT16 VisibleCount() const { return static_cast<UINT16>(count_ - hiddenCount_); }
  const PostMenuItem &Item(UINT16 index) const { return items_[index]; }
  // Set by the owner's callback to end its loop.
  bool Closed() const { return closed_ != 0; }
  void Close() { closed_ = 1; }
  // The screen as it was before the list opened, back in the active copy.
  void PutBackScreen();

 private:
  void Layout();
  void SetLayoutTitle(const CHAR16 *title);
  bool Skipped(UINT16 index) const;
  bool Passable(UINT16 index) const;
  void Step(bool up);
  EFI_STATUS HotKey(ActionObject &action);
  CHAR16 *ItemText(UINT16 index) const;

  UINT16 itemMode_ = 0;
  PostMenuItem *items_ = nullptr;
  UINT16 *optionIds_ = nullptr;
  EFI_HII_HANDLE hiiHandle_ = nullptr;
  UINT16 count_ = 0;
  UINT16 hiddenCount_ = 0;
  UINT16 selection_ = 0;
  UINT16 firstItem_ = 0;
  UINT16 lastItem_ = 0;
  UINT16 chosen_ = 0;  // the index a hidden item's hot key hands over
  UINT8 scrollBar_ = 0;
  UINT8 closed_ = 0;
  struct TextScreenBuffer *savedScreen_ = nullptr;
};
