// The board's setup page: a page container whose Left and Right always
// drive the first horizontal list among its children (the page's tab row),
// wherever the focus is on the page. When the focus moves inside a page
// nested in it, the owner hears which item now has it (event 30). It
// takes no keys of its own.
#pragma once

#include "ui/widgets/page_container.h"

class CHorizontalListContainer;

class CKelmSetupPageContainer : public CPageContainer {
 public:
  explicit CKelmSetupPageContainer(CView *parentView);

  bool OnKey(UINT32 action) override { return false; }
  void OnCommand(UINT32 code) override;

 private:
  CHorizontalListContainer *TabRow() const;
  // After 0x10001: the item focused deepest inside a nested page, or null
  // when the current item is no page.
  CView *NestedFocus() const;
};

extern const CHAR16 kSetupPageContainerClassName[];
inline UINTN SetupPageContainerClass() { return reinterpret_cast<UINTN>(kSetupPageContainerClassName); }
