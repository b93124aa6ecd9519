// A scrolling column of child widgets. Up and Down move the focus to the
// previous or next focusable item and scroll it into view (at the ends
// they run Home and End: there is no wrap-around), the page keys turn the
// list by what is visible, and Home and End go to the first and last item.
#pragma once

#include "ui/widgets/list_container.h"

class CVerticalListContainer : public CListContainer {
 public:
  explicit CVerticalListContainer(CView *parentView);

  bool OnKey(UINT32 action) override;
  void OnCommand(UINT32 code) override;

  // Key action of an appended item: the last item flashes its focus
  // notifications while the focus stays where it is.
  static constexpr UINT32 kFlashLastItem = 25;

 private:
  bool Step(bool forward);
  bool Home();
  bool End(bool moveFocus);
  bool PageDown();
  bool PageUp();
  // Focuses the first focusable view whose top lies strictly inside the
  // list's own view.
  void FocusFirstVisible();
  void Reveal();
  void Relink();
  CView *FirstVisibleChild() const;
  CView *LastVisibleChild() const;
  void Align(CView *item, ScrollAlign align, INT32 margin);
  INT32 ViewportTop() const { return contentView_->GetAbsoluteY(); }
  INT32 ViewportBottom() const { return contentView_->GetAbsoluteY() + contentView_->GetHeight(); }
};
