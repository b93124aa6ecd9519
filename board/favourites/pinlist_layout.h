// The favourites page's node ids and its look: where each node of the page
// sits, at 1024x768, and the groups that nodes added at run time take
// (form tabs, form trees, tree items, favourites).
#pragma once

#include <span>

#include "platform/uefi/types.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/setup/setup_node.h"

namespace pinlist_layout {

// The page table's own ids.
enum class Node : UINT32 {
  Root = 0x9000,
  Picture = 0x9001,
  Heading = 0x9004,
  TabBox = 0x9006,
  Tabs = 0x9007,
  TreeArea = 0x9008,
  FavouritesBox = 0x900A,
  Favourites = 0x900B,
  TreeButtons = 0x900C,
  Frame = 0x900D,
  PageUp = 0x900E,
  PageDown = 0x900F,
  Toggle = 0x9010,
  ToggleLabel = 0x9011,
  BottomButtons = 0x9017,
  Help = 0x9018,
  Recover = 0x9019,
  DeleteAll = 0x901A,
  Exit = 0x901B,
  Decoration = 0x9023,
};

// The layout groups, which are also the nodes' ids.
enum class Look : INT32 {
  Root = 0x9800,
  Backdrop = 0x9801,
  TreePanel = 0x9802,
  FavouritesPanel = 0x9803,
  TreeHeading = 0x9804,
  FavouritesHeading = 0x9805,
  TabBox = 0x9806,
  Tabs = 0x9807,
  FormTab = 0x9808,
  TreeArea = 0x9809,
  FormTree = 0x980A,
  FavouritesBox = 0x980B,
  Favourites = 0x980C,
  Favourite = 0x980D,
  TreeButtons = 0x980E,
  Frame = 0x980F,
  PageUp = 0x9810,
  PageDown = 0x9811,
  Toggle = 0x9812,
  ToggleLabel = 0x9813,
  BottomButtons = 0x9819,
  Help = 0x981A,
  Recover = 0x981B,
  DeleteAll = 0x981C,
  Exit = 0x981D,
  LinkItem = 0x981E,
  LeafItem = 0x981F,
  Decoration = 0x9820,
};

// The tree buttons' pictures in the board's image package, each a normal,
// hover and focus picture. The expand-all button offers what it does next:
// the expand pictures while the trees are collapsed, the collapse ones
// while they are expanded.
struct ButtonPictures {
  UINT16 Normal = 0;
  UINT16 Hover = 0;
  UINT16 Focus = 0;
};
inline constexpr ButtonPictures kExpandPictures = {522, 523, 524};
inline constexpr ButtonPictures kCollapsePictures = {525, 526, 527};
inline constexpr ButtonPictures kPageUpPictures = {2650, 2651, 2652};
inline constexpr ButtonPictures kPageDownPictures = {2653, 2654, 2655};

std::span<const LayoutRow> PageLayout();
// Gives the node and its subtree their groups of the page's layout.
void Apply(SetupNode *node);

}  // namespace pinlist_layout
