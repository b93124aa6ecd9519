// An ORDERED_LIST question: the prompt and one bracketed entry a row in the
// stored order. Enter opens the entries in a list where plus moves the
// chosen entry up and minus down; Enter on the list stores the new order.
#pragma once

#include "engine/forms/text_pages/one_of_control.h"

class OrderedListControl : public OneOfControl {
 public:
  ~OrderedListControl() override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(ActionObject &action) override;
  EFI_STATUS GetControlHeight(UINT16 frameWidth, UINT16 *rows) override;

  // Moves the popup's selected entry one place; EFI_NOT_FOUND at the ends.
  EFI_STATUS MoveOrderedListEntry(bool up);

 protected:
  void Commit() override;

 private:
  void SortEntriesByStoredOrder();
  // A click of the pointer while the list is open: a drag from the chosen
  // entry's row moves it as plus and minus do.
  EFI_STATUS DragEntry(const ClickData &click);
  UINT32 ElementSize() const;

  UINT8 *order_ = nullptr;
  UINT8 dragging_ = 0;
};
