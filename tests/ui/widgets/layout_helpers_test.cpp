// Layouts written with the helpers become the rows ApplyLayoutTable reads:
// each group ends with its own terminator, the table with node 0, and a
// node takes exactly its group's properties.
#include "ui/widgets/layout_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/malloc_boot_services.h"
#include "ui/runtime/setup/setup_node.h"
#include "ui/runtime/views/property_record.h"

namespace {

enum class BoxNode : INT32 { Panel = 62, Title = 65 };

constexpr auto kBoxLayout = layout::Layout(layout::Group(BoxNode::Panel, layout::Centred(520, 240), style::Card),
                                           layout::Group(BoxNode::Title, layout::Rect(24, 16, 472, 32), style::Title));

// Centred on 1024 x 768: (1024 - 520) / 2 and (768 - 240) / 2.
static_assert(kBoxLayout[0].NodeId == 62 && kBoxLayout[0].PropertyId == 301 && kBoxLayout[0].Value[0] == 252);
static_assert((kBoxLayout[1].Value[0] | kBoxLayout[1].Value[1] << 8) == 264);
static_assert(kBoxLayout.size() == (4 + style::Card.Items.size() + 1) + (4 + style::Title.Items.size() + 1) + 1);
static_assert(kBoxLayout.back().NodeId == 0);

std::vector<UINT32> Ids(const PropertyRecord *list) {
  std::vector<UINT32> ids;
  for (; list != nullptr; list = list->Next) ids.push_back(list->Id);
  return ids;
}

TEST(LayoutHelpers, EachNodeTakesItsOwnGroup) {
  MallocBootServices pool;
  SetupNode panel;
  SetupNode title;
  panel.NodeId = 62;
  title.NodeId = 65;
  panel.FirstChild = &title;
  title.Parent = &panel;
  ApplyLayoutTable(&panel, kBoxLayout, LayoutScale{1.0f, 1.0f});
  EXPECT_EQ(Ids(title.Properties), (std::vector<UINT32>{301, 302, 303, 304, 305, 310}));
  ASSERT_NE(title.Properties, nullptr);
  EXPECT_EQ(title.Properties->Next->Value()[0], 16);
  const auto panelIds = Ids(panel.Properties);
  EXPECT_EQ(panelIds.size(), 4 + style::Card.Items.size());
  EXPECT_EQ(panelIds.front(), 301u);
  FreePropertyList(&panel.Properties);
  FreePropertyList(&title.Properties);
}

}  // namespace
