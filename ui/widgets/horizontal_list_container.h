// A scrolling row of child widgets, such as a row of buttons. Left and
// Right (and Up and Down, which act the same) move the focus along the
// row and wrap at its ends unless the row stops there; Home and End go to
// the first and last focusable view of the page. A row that selects on
// focus activates the item it moves to.
#pragma once

#include "ui/widgets/list_container.h"

class CHorizontalListContainer : public CListContainer {
 public:
  explicit CHorizontalListContainer(CView *parentView);

  void ApplyProperties(const PropertyRecord *list) override;
  bool OnKey(UINT32 action) override;
  void OnCommand(UINT32 code) override;

  bool GetSelectOnFocus() const { return selectOnFocus_; }
  bool GetStopAtEnds() const { return stopAtEnds_; }

 private:
  bool Step(bool forward);
  bool Home();
  bool End();
  void Align(CView *item, ScrollAlign align);
  bool LeftOfViewport(const CView *item) const { return item->GetAbsoluteX() < contentView_->GetAbsoluteX(); }
  bool RightOfViewport(const CView *item) const {
    return item->GetAbsoluteX() + item->GetWidth() > contentView_->GetAbsoluteX() + contentView_->GetWidth();
  }

  bool selectOnFocus_ = false;
  bool stopAtEnds_ = false;
};
