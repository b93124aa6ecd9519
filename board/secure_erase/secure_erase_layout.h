// The secure-erase page's nodes and their places: a title bar, the column
// headings over the list of drives, the page note and the Exit button.
#pragma once

#include <span>

#include "ui/runtime/setup/property_list.h"

// Layout groups, which are also the keys that find the nodes.
enum class EraseLook : INT32 {
  Root = 0x8800,
  Backdrop = 0x7802,
  TitleBar = 0x8802,
  Title = 0x8803,
  Headings = 0x8804,
  PortHeading = 0x8805,
  NameHeading = 0x8806,
  StatusHeading = 0x8807,
  CapacityHeading = 0x8808,
  Drives = 0x8809,
  NoteIcon = 0x781E,
  Note = 0x781F,
  Exit = 0x880A,
  // Every drive row and its cells share these.
  DriveRow = 0x8810,
  DriveSelect = 0x8811,
  DrivePort = 0x8815,
  DriveName = 0x8812,
  DriveStatus = 0x8813,
  DriveCapacity = 0x8814,
};

constexpr INT32 LookKey(EraseLook look) { return static_cast<INT32>(look); }

std::span<const LayoutRow> SecureEraseLayout();
