// The looks of the slot rows: which group each line takes by the slot's
// state, and the table of those groups.
#pragma once

#include <optional>
#include <span>

#include "board/slot_info/slot_status.h"
#include "ui/runtime/setup/property_list.h"

enum class SlotNode : INT32 {
  Row = 69888,
  CardLines = 0x20040,  // the card and link lines
  PictureCard = 0x20001,
  CardLine = 0x20004,
  PictureNoCard = 0x20005,
  NameCard = 0x20007,
  PictureOther = 0x20008,
  PictureNotInUse = 0x20009,
  LinkLine = 0x2000B,
  PictureElsewhere = 0x20011,
  CardLineElsewhere = 0x20014,
  HintButton = 0x20016,
  NameElsewhere = 0x20017,
  LinkLineElsewhere = 0x2001B,
  NoCardLine = 0x20024,
  SpacerElsewhere = 0x20026,
  NameOther = 0x20027,
  Spacer = 0x20036,
};

// The lines' own ids.
enum class SlotLine : UINT32 {
  Picture = 65537,
  HintButton = 65538,
  CardLine = 65540,
  Name = 65541,
  Spacer = 65552,
};

std::optional<SlotNode> SlotNameLook(SlotState state);
SlotNode SlotSpacerLook(SlotState state);
std::optional<SlotNode> SlotPictureLook(SlotState state);
std::optional<SlotNode> SlotCardLineLook(SlotState state);
std::optional<SlotNode> SlotLinkLineLook(SlotState state);

std::span<const LayoutRow> SlotLayout();
