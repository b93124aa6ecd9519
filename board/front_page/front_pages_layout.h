// The looks of the front page, the boot priority page and the BBS menu.
#pragma once

#include <span>

#include "ui/runtime/setup/property_list.h"

// Layout groups of the three pages.
enum class FrontNode : INT32 {
  Root = 256,
  Background = 257,
  Strip = 258,
  Prompt = 259,
  Title = 260,
  EnterSetup = 261,
  Leave = 262,
  Shell = 263,
  BootPriority = 264,
  BootPopup = 265,
};
enum class PriorityNode : INT32 {
  Root = 65536,
  Background = 65537,
  Back = 65538,
  Title = 65539,
  Menu = 65540,
  MenuEntry = 65541,
  List = 65542,
  DiskEntry = 65543,
  UsbEntry = 65544,
  OpticalEntry = 65546,
  FloppyEntry = 65547,
};
enum class PopupNode : INT32 {
  Root = 16,
  Background = 17,
  Back = 18,
  Title = 19,
  List = 20,
  Entry = 23,
};

std::span<const LayoutRow> FrontPageLayout();
std::span<const LayoutRow> BootPriorityLayout();
std::span<const LayoutRow> BootPopupLayout();
