// The node tree's sibling chains and searches, and property lists built
// from layout tables: widths by property, scaling to the screen, group
// bounds, and the content update every node of the subtree gets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/malloc_boot_services.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/views/property_record.h"

namespace {

std::vector<SetupNode *> Children(const SetupNode &parent) {
  std::vector<SetupNode *> result;
  for (SetupNode *child = parent.FirstChild; child != nullptr; child = child->Next) result.push_back(child);
  return result;
}

struct Record {
  UINT32 id;
  std::vector<UINT8> value;
  bool operator==(const Record &) const = default;
};

std::vector<Record> Records(const PropertyRecord *list) {
  std::vector<Record> result;
  for (; list != nullptr; list = list->Next) {
    auto value = list->Value();
    result.push_back({list->Id, {value.begin(), value.end()}});
  }
  return result;
}

std::vector<UINT8> U32(UINT32 v) { return {UINT8(v), UINT8(v >> 8), UINT8(v >> 16), UINT8(v >> 24)}; }

class NodeTreeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (SetupNode &node : nodes_) FreePropertyList(&node.Properties);
  }
  MallocBootServices pool_;
  SetupNode nodes_[6];
};

TEST_F(NodeTreeTest, ChildrenLinkInOrderAndUnlinkFromAnyPlace) {
  SetupNode &parent = nodes_[0];
  for (int index = 1; index <= 3; ++index) AppendChildNode(&parent, &nodes_[index]);
  EXPECT_EQ(Children(parent), (std::vector<SetupNode *>{&nodes_[1], &nodes_[2], &nodes_[3]}));
  EXPECT_EQ(nodes_[3].Prev, &nodes_[2]);
  EXPECT_EQ(nodes_[2].Parent, &parent);

  RemoveChildNode(&parent, &nodes_[2]);
  EXPECT_EQ(Children(parent), (std::vector<SetupNode *>{&nodes_[1], &nodes_[3]}));
  EXPECT_EQ(nodes_[3].Prev, &nodes_[1]);
  RemoveChildNode(&parent, &nodes_[1]);
  EXPECT_EQ(Children(parent), (std::vector<SetupNode *>{&nodes_[3]}));
  // A node that is not a child changes nothing.
  RemoveChildNode(&parent, &nodes_[4]);
  EXPECT_EQ(Children(parent), (std::vector<SetupNode *>{&nodes_[3]}));
  RemoveChildNode(&parent, &nodes_[3]);
  EXPECT_EQ(parent.FirstChild, nullptr);
  // A node appended again starts a fresh chain.
  AppendChildNode(&parent, &nodes_[2]);
  EXPECT_EQ(Children(parent), (std::vector<SetupNode *>{&nodes_[2]}));
  EXPECT_EQ(nodes_[2].Prev, nullptr);
}

TEST_F(NodeTreeTest, SearchesArePreOrderAndSkipOrIncludeTheRootAsDefined) {
  // 0 { 1 { 2 }, 3 }, with 0, 2 and 3 sharing one id.
  AppendChildNode(&nodes_[0], &nodes_[1]);
  AppendChildNode(&nodes_[1], &nodes_[2]);
  AppendChildNode(&nodes_[0], &nodes_[3]);
  nodes_[0].NodeId = nodes_[2].NodeId = nodes_[3].NodeId = 0x10000;
  EXPECT_EQ(FindNodeById(&nodes_[0], 0x10000), &nodes_[2]);
  EXPECT_EQ(FindNodeById(&nodes_[2], 0x10000), nullptr);
  EXPECT_EQ(FindNodeById(&nodes_[0], 7), nullptr);

  SetupNodeItem item;
  nodes_[0].Item = nodes_[3].Item = &item;
  EXPECT_EQ(FindNodeByControl(&item, &nodes_[0]), &nodes_[0]);
  EXPECT_EQ(FindNodeByControl(&item, &nodes_[1]), nullptr);
}

TEST_F(NodeTreeTest, UpdateLevelsOnlyRise) {
  RaiseUpdateLevel(&nodes_[0], UpdateLevel::Content);
  RaiseUpdateLevel(&nodes_[0], UpdateLevel::Text);
  EXPECT_EQ(nodes_[0].Level, UpdateLevel::Content);
  RaiseUpdateLevel(&nodes_[0], UpdateLevel::Rebuild);
  EXPECT_EQ(nodes_[0].Level, UpdateLevel::Rebuild);
}

TEST_F(NodeTreeTest, PropertiesTakeTheirWidthsAndScaleToTheScreen) {
  std::array<UINT8, 16> pattern = {};
  for (UINTN index = 0; index < pattern.size(); ++index) pattern[index] = static_cast<UINT8>(0xA0 + index);
  const LayoutRow rows[] = {
      {0x10000, 301, LayoutValue(100)},          // x, scaled by the width factor
      {0x10000, 304, LayoutValue(60)},           // height, scaled by the height factor
      {0x10000, 302, LayoutValue(UINT32(-10))},  // signed y
      {0x10000, 305, LayoutValue(0xFF112233)},   // colour, as stored
      {0x10000, 380, pattern},                   // 16 bytes
      {0x10000, 396, LayoutValue(0x01020304)},   // 4 bytes
      {0x10000, 355, LayoutValue(0x0101)},       // one byte
      {0x10000, 372, LayoutValue(0x12345)},      // two bytes
      {0x10000, 999, LayoutValue(1)},            // unknown: skipped
      {0x10000, 0, {}},
      {0x10001, 301, LayoutValue(5)},  // the next group
  };
  const LayoutScale screen1920x1080 = {1920.0f / 1024.0f, 1080.0f / 768.0f};
  PropertyRecord *list = nullptr;
  EXPECT_EQ(BuildPropertyList(&list, rows, screen1920x1080), 9u);
  std::vector<Record> expected = {
      {301, U32(187)},
      {304, U32(84)},
      {302, U32(UINT32(-14))},
      {305, U32(0xFF112233)},
      {380, {pattern.begin(), pattern.end()}},
      {396, U32(0x01020304)},
      {355, {0x01}},
      {372, {0x45, 0x23}},
  };
  EXPECT_EQ(Records(list), expected);
  // Building again replaces the list.
  EXPECT_EQ(BuildPropertyList(&list, std::span(rows).subspan(9), screen1920x1080), 0u);
  EXPECT_EQ(list, nullptr);
  FreePropertyList(&list);
}

TEST_F(NodeTreeTest, LayoutTableGivesEachNodeOfTheSubtreeItsGroup) {
  const LayoutRow table[] = {
      {0x1003, 303, LayoutValue(400)},
      {0x1003, 0, {}},
      {0x10000, 0, {}},  // a group that is empty from its first row
      {0x10005, 303, LayoutValue(200)},
      // A row written under another id belongs to the group it stands in.
      {0x10000, 304, LayoutValue(30)},
      {0x10005, 0, {}},
      {0, 0, {}},
  };
  AppendChildNode(&nodes_[0], &nodes_[1]);
  AppendChildNode(&nodes_[1], &nodes_[2]);
  AppendChildNode(&nodes_[0], &nodes_[3]);
  nodes_[0].NodeId = 0x1003;
  nodes_[1].NodeId = 0x10000;
  nodes_[2].NodeId = 0x10005;
  nodes_[3].NodeId = 0;  // no group: keeps its own list
  AppendPropertyRecord(&nodes_[3].Properties, 301, U32(7));
  AppendPropertyRecord(&nodes_[1].Properties, 301, U32(7));
  nodes_[2].Level = UpdateLevel::Rebuild;

  ApplyLayoutTable(&nodes_[0], table, {1.0f, 2.0f});
  EXPECT_EQ(Records(nodes_[0].Properties), (std::vector<Record>{{303, U32(400)}}));
  EXPECT_EQ(Records(nodes_[1].Properties), std::vector<Record>{});
  EXPECT_EQ(Records(nodes_[2].Properties), (std::vector<Record>{{303, U32(200)}, {304, U32(60)}}));
  EXPECT_EQ(Records(nodes_[3].Properties), (std::vector<Record>{{301, U32(7)}}));
  EXPECT_EQ(nodes_[0].Level, UpdateLevel::Content);
  EXPECT_EQ(nodes_[3].Level, UpdateLevel::Content);
  EXPECT_EQ(nodes_[2].Level, UpdateLevel::Rebuild);
}

}  // namespace
