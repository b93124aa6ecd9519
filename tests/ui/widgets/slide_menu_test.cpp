// The slide menu over the simulated clock and the real focus manager: the
// hot corner that opens it, the slide in and out, the way out that closes
// it, and Up and Down among its buttons.
#include "engine/core/hook_defaults/key_actions.h"
#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/focus/focus_manager.h"
#include "ui/runtime/timing/animation_manager.h"
#include "ui/widgets/slide_menu_container.h"

namespace {

using namespace widget_test;

class SlideMenu : public FocusWidgetTest {
 protected:
  // A menu 200 x 300 at x 800 with three buttons in a column.
  CSlideMenuContainer *MakeMenu() {
    auto *menu = Make<CSlideMenuContainer>();
    menu->GetView()->SetX(800);
    menu->GetView()->SetY(40);
    menu->GetView()->SetWidth(200);
    menu->GetView()->SetHeight(300);
    for (int i = 0; i < 3; ++i) {
      auto *button = new CWidget(menu->GetContentView());
      button->Release();
      button->GetView()->SetWidth(180);
      button->GetView()->SetHeight(40);
      button->SetInteractive(true);
      button->SetState(ControlState::Normal);
      buttons_.push_back(button->GetView());
    }
    PropertyList list;
    list.AddU32(340, 0).AddU32(346, 10).AddU32(347, 5);
    menu->ApplyProperties(list.Head());
    return menu;
  }
  // ms of simulated time, the animation manager ticking every 10 ms.
  void Run(UINT32 ms) {
    for (UINT32 t = 0; t < ms; t += 10) {
      Machine().AdvanceTime(10 * 10'000);
      GetAnimationManager()->OnTick();
    }
  }

  std::vector<CView *> buttons_;
};

TEST_F(SlideMenu, ButtonsStandInAColumnAndTheMenuWaitsHidden) {
  auto *menu = MakeMenu();
  EXPECT_EQ(buttons_[0]->GetY(), 10);
  EXPECT_EQ(buttons_[1]->GetY(), 55);
  EXPECT_EQ(buttons_[2]->GetY(), 100);
  EXPECT_TRUE(menu->GetView()->IsVisible());
  EXPECT_FALSE(menu->GetMenu()->IsVisible());
}

TEST_F(SlideMenu, OnlyTheTopRightCornerOpensItAndItSlidesInFromTheRight) {
  auto *menu = MakeMenu();
  menu->OnHover(170, 5, 0, menu->GetView());
  menu->OnHover(190, 25, 0, menu->GetView());
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_FALSE(menu->IsSliding());

  menu->OnHover(185, 5, 0, menu->GetView());
  EXPECT_TRUE(menu->IsOpen());
  Run(10);
  EXPECT_GT(menu->GetView()->GetX(), 990);  // barely moved in from 1000
  EXPECT_TRUE(menu->GetMenu()->IsVisible());
  Run(340);
  const INT32 halfway = menu->GetView()->GetX();
  EXPECT_GT(halfway, 800);
  EXPECT_LT(halfway, 1000);
  // A hover mid-slide does not start it again.
  menu->OnHover(185, 5, 0, menu->GetView());
  Run(10);
  EXPECT_LE(menu->GetView()->GetX(), halfway);
  Run(400);
  EXPECT_FALSE(menu->IsSliding());
  EXPECT_EQ(menu->GetView()->GetX(), 800);
  EXPECT_EQ(menu->GetView()->GetY(), 40);
}

TEST_F(SlideMenu, LeavingToTheLeftClosesAndHidesItOtherWaysOutKeepItOpen) {
  auto *menu = MakeMenu();
  menu->OnHover(185, 5, 0, menu->GetView());
  Run(710);
  ASSERT_FALSE(menu->IsSliding());
  menu->OnLeave(210, 100, 0, menu->GetView());  // screen x 1010
  menu->OnLeave(100, -3, 0, menu->GetView());   // through the top
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_FALSE(menu->IsSliding());

  menu->OnLeave(-10, 100, 0, menu->GetView());  // screen x 790
  EXPECT_FALSE(menu->IsOpen());
  Run(350);
  EXPECT_GT(menu->GetView()->GetX(), 800);
  EXPECT_TRUE(menu->GetView()->IsVisible());
  Run(360);
  EXPECT_FALSE(menu->IsSliding());
  EXPECT_EQ(menu->GetView()->GetX(), 800);
  EXPECT_FALSE(menu->GetView()->IsVisible());
  EXPECT_FALSE(menu->GetMenu()->IsVisible());
}

TEST_F(SlideMenu, UpAndDownMoveAmongTheButtonsOfAnOpenMenu) {
  auto *menu = MakeMenu();
  EXPECT_FALSE(menu->OnKey(static_cast<UINT32>(KeyAction::Down))) << "no current button yet";
  menu->OnHover(185, 5, 0, menu->GetView());
  Run(710);
  GetEventLoop()->BroadcastSetFocus(buttons_[0]);
  ASSERT_EQ(Focused(), buttons_[0]);
  EXPECT_EQ(menu->GetView()->GetUserData(), buttons_[0]);

  EXPECT_FALSE(menu->OnKey(static_cast<UINT32>(KeyAction::Up)));
  EXPECT_TRUE(menu->OnKey(static_cast<UINT32>(KeyAction::Down)));
  EXPECT_EQ(Focused(), buttons_[1]);
  menu->OnCommand(0x9009);  // move down
  EXPECT_EQ(Focused(), buttons_[2]);
  EXPECT_FALSE(menu->OnKey(static_cast<UINT32>(KeyAction::Down)));
  EXPECT_EQ(Focused(), buttons_[2]);
  menu->OnCommand(0x9008);  // move up
  EXPECT_EQ(Focused(), buttons_[1]);
  EXPECT_FALSE(menu->OnKey(static_cast<UINT32>(KeyAction::Left)));
}

}  // namespace
