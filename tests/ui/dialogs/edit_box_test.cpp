// The edit box over a caller's buffer: a typed text reaches the buffer cut
// to leave room for its terminator, and the entry shows and limits the
// text by that buffer.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/pool.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/dialogs/edit_box.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_items.h"

namespace {

class EditBoxDialogTest : public FirmwareTest {
 protected:
  void SetUp() override { RecordImageServices(nullptr, ST()); }
  void TearDown() override { gEditBox = {}; }
  static std::u16string Text(const CHAR16 *text) { return reinterpret_cast<const char16_t *>(text); }
};

TEST_F(EditBoxDialogTest, TextsAreCutToLeaveRoomForTheTerminator) {
  struct Case {
    UINTN size;
    const char16_t *typed;
    std::u16string kept;
  };
  const Case cases[] = {{5, u"abcd", u"abcd"}, {5, u"abcde", u"abcd"}, {5, u"", u""}, {1, u"abc", u""}};
  for (const Case &c : cases) {
    CHAR16 buffer[8];
    std::memset(buffer, 0xAB, sizeof(buffer));
    CopyEditBoxText(buffer, c.size, reinterpret_cast<const CHAR16 *>(c.typed));
    EXPECT_EQ(Text(buffer), c.kept) << c.size;
    EXPECT_EQ(buffer[c.size], 0xABAB) << "nothing written past the buffer";
  }
}

TEST_F(EditBoxDialogTest, TheEntryShowsLimitsAndCommitsByTheCallersBuffer) {
  CHAR16 buffer[4] = {u'x', u'y', u'z', u'w'};  // full, without a terminator
  gEditBox = {buffer, 4};
  SetupNodeItem entry{.Tag = ItemTag::Board, .Kind = item_kind::kEditBoxEntry};
  DisplayBlock shown = GetItemDisplayData(&entry);
  ASSERT_NE(shown.Data, nullptr);
  EXPECT_EQ(shown.Size, 8u);
  EXPECT_EQ(Text(reinterpret_cast<const CHAR16 *>(shown.Data)), u"xyz");
  FreePool(shown.Data);

  SetupNode node;
  node.Item = &entry;
  node.PayloadKind = NodePayloadKind::LengthLimits;
  auto *limits = static_cast<LengthLimitsPayload *>(BuildNodePayload(node));
  ASSERT_NE(limits, nullptr);
  EXPECT_EQ(limits->Maximum, 3);
  FreeNodePayload(limits);

  GetEventLoop()->ModalQuit = false;
  WidgetEventRecord activate{WidgetEvent::Activate};
  OnNodeWidgetEvent(&entry, &activate, const_cast<char16_t *>(u"hello"));
  EXPECT_EQ(Text(buffer), u"hel");
  EXPECT_TRUE(GetEventLoop()->ModalQuit);
}

}  // namespace
