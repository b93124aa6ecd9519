// The menu bar: the titles of the top-level pages in screens that fit the
// row, the current page's (or its top-level ancestor's) marked; Left and
// Right choose the neighbouring page.
#pragma once

#include "engine/forms/text_pages/page_control.h"

inline constexpr CHAR16 kMenuLeftArrow = 0x25C4;
inline constexpr CHAR16 kMenuRightArrow = 0x25BA;

class MenuControl : public PageControl {
 public:
  ~MenuControl() override;
  EFI_STATUS Initialize(const void *source) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;
  EFI_STATUS SetFocus(bool gain) override;
  EFI_STATUS SetDimensions(UINT16 width, UINT16 height) override;
  EFI_STATUS GetControlHeight(UINT16, UINT16 *) override { return EFI_UNSUPPORTED; }

  UINT32 EntryCount() const { return count_; }
  UINT32 EntryPage(UINT32 index) const { return index < count_ ? pages_[index] : 0; }
  UINT32 Marked() const { return marked_; }
  bool BelowTopLevel() const { return belowTop_ != 0; }

 private:
  CHAR16 *EntryText(UINT32 index) const;
  UINT32 GroupStart(UINT32 index) const;
  UINT32 GroupEnd(UINT32 start) const;

  UINT32 *pages_ = nullptr;
  UINT32 count_ = 0;
  UINT32 marked_ = 0;
  UINT8 belowTop_ = 0;
  UINT16 usableWidth_ = 0;
};
