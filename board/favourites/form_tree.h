// The settings tree of the favourites page: every listed control of a
// form page, and below a link the controls of the page it leads to. A
// link to a page already on the way down is listed but not opened, so
// forms that link to each other end.
#pragma once

#include <vector>

#include "board/advanced_mode/default_pinlist.h"
#include "engine/forms/ifr/form_tables.h"
#include "platform/uefi/types.h"

struct FormTreeEntry {
  const ControlInfo *Control = nullptr;
  PinlistRecord Record;  // the control as a favourite names it
  UINT16 PageIndex = 0;
  UINT32 Depth = 0;      // 0 for the controls of the first page
  bool Expands = false;  // a link whose page's controls follow, one deeper
};

// The tree of the page, in display order.
std::vector<FormTreeEntry> BuildFormTree(UINT16 pageIndex);
// The control a favourite names: its form's page, then the control with
// the same number and question key; null when either is gone.
const ControlInfo *FindPinlistControl(const PinlistRecord &record);
