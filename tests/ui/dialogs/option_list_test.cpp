// The option list behind the graphical post menu: which items are offered,
// how a chosen row maps back to the caller's item (by its own index, even
// when texts repeat), that no earlier answer survives into a new list, that
// a list with nothing to offer is a box that says so, and what the list's
// widget events do while the pop-up runs.
#include <gtest/gtest.h>

#include "engine/core/setup_engine_entry.h"
#include "resources/engine_strings.h"
#include "tests/forms/questions/form_engine_test.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/dialogs/option_list_popup.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_items.h"
#include "ui/runtime/setup/node_pages.h"

namespace {

PostMenuItem Item(UINT16 text, PostMenuItemKind kind = PostMenuItemKind::Normal) {
  PostMenuItem item{};
  item.Text = text;
  item.Kind = static_cast<UINT8>(kind);
  return item;
}

class OptionListTest : public FormEngineTest {
 protected:
  void TearDown() override {
    ClearOptionListState();
    FreeMessagePopup();
    ResetShownPages();
    gModalDialogActive = false;
    FormEngineTest::TearDown();
  }
  static std::vector<std::pair<UINT16, UINT16>> Rows(const OptionListRow *rows, UINT16 count) {
    std::vector<std::pair<UINT16, UINT16>> result;
    for (UINT16 index = 0; index < count; ++index) result.emplace_back(rows[index].StringId, rows[index].ItemIndex);
    return result;
  }
  void Send(WidgetEvent code, SetupNodeItem *item, void *payload) {
    WidgetEventRecord record{code};
    OnNodeWidgetEvent(item, &record, payload);
  }
};

TEST_F(OptionListTest, HiddenItemsAreNotOfferedAndChoicesMapBackByIndex) {
  const PostMenuItem items[] = {
      Item(40),
      Item(41, PostMenuItemKind::Hidden),
      Item(kPostMenuHiddenText),
      Item(40),  // the same text as the first
      Item(42, PostMenuItemKind::ExitKey),
      Item(43, PostMenuItemKind::Disabled),
  };
  UINT16 count = 0;
  OptionListRow *rows = CollectOptionListRows(items, 6, &count);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(Rows(rows, count), (std::vector<std::pair<UINT16, UINT16>>{{40, 0}, {40, 3}, {43, 5}}));

  OptionListState state{.Rows = rows, .Count = count, .Choice = 1, .Chosen = true};
  UINT16 selection = 0xFFFF;
  EXPECT_EQ(MapOptionListChoice(state, &selection), EFI_SUCCESS);
  EXPECT_EQ(selection, 3);
  state.Chosen = false;
  selection = 0xFFFF;
  EXPECT_EQ(MapOptionListChoice(state, &selection), EFI_UNSUPPORTED);
  EXPECT_EQ(selection, 0xFFFF);
  FreePool(rows);

  const PostMenuItem hidden[] = {Item(41, PostMenuItemKind::Hidden)};
  EXPECT_EQ(CollectOptionListRows(hidden, 1, &count), nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(OptionListTest, ANewListNeverAnswersWithAnEarlierChoice) {
  UINT16 selection = 7;
  EXPECT_EQ(ShowOptionListPopup(nullptr, 0, 0, nullptr, 1, &selection), EFI_INVALID_PARAMETER);
  const PostMenuItem hidden[] = {Item(41, PostMenuItemKind::Hidden), Item(kPostMenuHiddenText)};
  EXPECT_EQ(ShowOptionListPopup(nullptr, 0, 0, hidden, 2, nullptr), EFI_INVALID_PARAMETER);

  // An answer left from an earlier list.
  gOptionList.Rows = static_cast<OptionListRow *>(AllocateZeroPool(sizeof(OptionListRow)));
  gOptionList.Count = 1;
  gOptionList.Chosen = true;
  EXPECT_EQ(ShowOptionListPopup(nullptr, 0, 0, hidden, 2, &selection), EFI_UNSUPPORTED);
  EXPECT_EQ(ShowOptionListPopup(nullptr, 0, 0, hidden, 0, &selection), EFI_UNSUPPORTED);
  EXPECT_EQ(selection, 7);
  EXPECT_FALSE(gOptionList.Chosen);
  EXPECT_EQ(gOptionList.Rows, nullptr);
  // Instead of an empty list, a box says there is nothing to choose.
  EXPECT_EQ(gLastShownPageNode, gMessagePopupNode);
  EXPECT_EQ(MessagePopupShown().Title, static_cast<EFI_STRING_ID>(EngineString::ErrorTitle));
  EXPECT_EQ(MessagePopupShown().Text, static_cast<EFI_STRING_ID>(EngineString::NoValidFile));
  EXPECT_EQ(MessagePopupShown().ActionCode, 21u);
}

TEST_F(OptionListTest, TheListsEventsChooseARowOrEndThePopup) {
  const PostMenuItem items[] = {Item(5), Item(0xFFFF), Item(6)};
  gOptionList.Rows = CollectOptionListRows(items, 3, &gOptionList.Count);
  gOptionList.Handle = gEngineHiiHandle;

  // The list node's payload: the rows' texts, none for an id without one.
  SetupNodeItem listItem{.Tag = ItemTag::Board, .Kind = item_kind::kOptionListRows};
  SetupNode list;
  list.Item = &listItem;
  list.PayloadKind = NodePayloadKind::OptionList;
  list.SubId = 21;
  auto *payload = static_cast<OptionListPayload *>(BuildNodePayload(list));
  ASSERT_NE(payload, nullptr);
  ASSERT_EQ(payload->Count, 3u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(payload->Entries[0].Text)), u"Enabled");
  EXPECT_EQ(payload->Entries[1].Text, nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(payload->Entries[2].Text)), u"Disabled");
  FreeNodePayload(payload);

  CEventLoop *loop = GetEventLoop();
  gModalDialogActive = true;
  loop->ModalQuit = false;
  UINT32 past = 3;
  Send(WidgetEvent::Activate, &listItem, &past);
  EXPECT_FALSE(gOptionList.Chosen);
  EXPECT_FALSE(loop->ModalQuit);
  UINT32 last = 2;
  Send(WidgetEvent::Activate, &listItem, &last);
  EXPECT_TRUE(gOptionList.Chosen);
  EXPECT_EQ(gOptionList.Choice, 2);
  EXPECT_TRUE(loop->ModalQuit);
  UINT16 selection = 0;
  EXPECT_EQ(MapOptionListChoice(gOptionList, &selection), EFI_SUCCESS);
  EXPECT_EQ(selection, 2);

  loop->ModalQuit = false;
  Send(WidgetEvent::Cancel, &listItem, nullptr);
  EXPECT_TRUE(loop->ModalQuit);
}

}  // namespace
