// How a page container answers the navigation commands its focused
// children send up, by its navigation mode (property 353): move the focus
// to the previous or next child, drop the command, or pass it on to the
// enclosing container; and what to do when the children run out.
#pragma once

#include "platform/uefi/types.h"

// Modes 8-255 behave as mode 2.
enum class PageNavigationMode : UINT8 {
  AllWrap = 0,
  Default = 1,  // wraps only on the page layer
  Sideways = 2,
  DownPassesUp = 3,
  UpPassesUp = 4,
  VerticalPassesUp = 5,
  SidewaysOnPageLayer = 6,
  PassEverything = 7,
};

enum class NavigationStep : UINT8 {
  Drop,
  PassUp,
  Previous,
  Next,
};

// When Previous or Next finds no further child.
enum class NavigationEnd : UINT8 {
  Wrap,
  PassUp,
  Drop,
};

struct NavigationDecision {
  NavigationStep Step = NavigationStep::Drop;
  NavigationEnd End = NavigationEnd::Drop;
};

// For the movement commands (arrows and Tab) of a page container; other
// codes are the container's own business. onPageLayer: the nearest
// controlled ancestor is the page layer.
NavigationDecision DecidePageNavigation(UINT8 mode, UINT32 code, bool onPageLayer);
// A pop-up always wraps and never passes a movement on.
NavigationDecision DecidePopupNavigation(UINT32 code);
// Whether the mode moves the selection with the focus (modes 2 and 8-255
// do not).
bool PageModeSelectsLinkedView(UINT8 mode);
