// The board's setup page: Left and Right drive its tab row wherever the
// focus is, Tab goes up, Up and Down move the focus as on any page (Down
// from the tabs reaches the page below them), and a focus change inside a
// nested page reaches the owner with the newly focused item.
#include "ui/widgets/setup_page_container.h"

#include <vector>

#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/focus/focus_manager.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/views/focused_view.h"
#include "ui/widgets/class_names.h"
#include "ui/widgets/horizontal_list_container.h"

namespace {

using namespace widget_test;

constexpr UINT32 kLeft = 0x9006, kRight = 0x9007, kDown = 0x9009, kTab = 0x900D, kFocused = 0x10001;

class SetupPage : public FocusWidgetTest {
 protected:
  void SetUp() override {
    FocusWidgetTest::SetUp();
    owner_.ValueSize = sizeof(UINT32);
  }
  CControl *Item(CView *parent, INT32 width = 80) {
    auto *item = new CWidget(parent);
    item->Release();
    item->GetView()->SetWidth(width);
    item->GetView()->SetHeight(30);
    item->SetInteractive(true);
    item->SetState(ControlState::Normal);
    item->RegisterFocusable();
    return item;
  }
};

TEST_F(SetupPage, IsKnownByItsOwnClassRecord) {
  auto *page = Make<CKelmSetupPageContainer>();
  EXPECT_TRUE(page->IsKindOf(SetupPageContainerClass()));
  EXPECT_FALSE(page->IsKindOf(PageContainerClass()));
  EXPECT_FALSE(page->OnKey(1));
}

TEST_F(SetupPage, LeftAndRightDriveTheTabRowWhereverTheFocusIs) {
  auto *page = Make<CKelmSetupPageContainer>();
  page->GetView()->SetWidth(1024);
  page->GetView()->SetHeight(768);
  CControl *body = Item(page->GetView());  // a control before the row
  auto *row = new CHorizontalListContainer(page->GetView());
  row->Release();
  row->GetView()->SetWidth(600);
  row->GetView()->SetHeight(40);
  std::vector<CControl *> tabs;
  tabs.reserve(3);
  for (int i = 0; i < 3; ++i) tabs.push_back(Item(row->GetContentView()));
  row->GetContentView()->GetLayout()->Arrange(row->GetContentView());
  CControl *below = Item(page->GetView());  // a row of the page under the tabs
  GetEventLoop()->BroadcastSetFocus(tabs[0]->GetView());

  GetEventLoop()->BroadcastSetFocus(body->GetView());
  page->OnCommand(kRight);
  EXPECT_EQ(Focused(), tabs[1]->GetView()) << "the row remembers its tab and moves on from it";
  page->OnCommand(kLeft);
  EXPECT_EQ(Focused(), tabs[0]->GetView());

  // The keyboard alone gets from a tab down into the page.
  page->OnCommand(kDown);
  EXPECT_EQ(Focused(), below->GetView());

  sink_->codes.clear();
  page->OnCommand(kTab);
  EXPECT_EQ(sink_->codes, std::vector<UINT32>{kTab});
}

TEST_F(SetupPage, AFocusChangeInANestedPageReachesTheOwner) {
  auto *page = Make<CKelmSetupPageContainer>();
  Bind(page);
  auto *nested = new CPageContainer(page->GetView());
  nested->Release();
  CControl *item = Item(nested->GetView());
  UINT32 itemRecord = 0x00C0FFEE;
  item->SetContext(&itemRecord);

  // The focus news climbs from the item through the nested page.
  gFocusedView = item->GetView();
  nested->OnCommand(kFocused);
  ASSERT_EQ(owner_.Codes(), std::vector<UINT32>{30});
  EXPECT_EQ(owner_.events[0].Value, 0x00C0FFEEu);
  EXPECT_EQ(page->GetView()->GetUserData(), nested->GetView());

  // A control straight on the page is no nested focus.
  owner_.events.clear();
  CControl *plain = Item(page->GetView());
  gFocusedView = plain->GetView();
  page->OnCommand(kFocused);
  EXPECT_TRUE(owner_.events.empty());
  EXPECT_EQ(sink_->codes.back(), kFocused) << "the news goes on up";
}

}  // namespace
