// The busy indicator and the transition picture driven by the animation
// manager on the simulated clock: frames and spin per period, the stop,
// and a slide or grow that a second transition cuts short.
#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/timing/animation_manager.h"
#include "ui/widgets/animated_picture.h"
#include "ui/widgets/transition_picture.h"

namespace {

using namespace widget_test;

class MovingPictures : public WidgetTest {
 protected:
  // ms of simulated time, the animation manager ticking every 10 ms.
  void Run(UINT32 ms) {
    for (UINT32 t = 0; t < ms; t += 10) {
      Machine().AdvanceTime(10 * 10'000);
      GetAnimationManager()->OnTick();
    }
  }
};

void CountTicks(void *context, UINT64 ticks) { static_cast<std::vector<UINT64> *>(context)->push_back(ticks); }

TEST_F(MovingPictures, FramesCycleOncePerPeriodAndTheStopKeepsTheFrame) {
  auto *busy = Make<CAnimatedPicture>();
  std::vector<UINT64> ticks;
  busy->tickCallback = &CountTicks;
  busy->tickContext = &ticks;
  busy->SetMode(4);
  busy->SetMode(9);  // no such mode: still 500 ms
  EXPECT_EQ(busy->Timing().Duration, 500u);
  busy->EnableAnimation(true);
  std::vector<UINT32> shown{busy->CurrentImageId()};
  for (int i = 0; i < 6; ++i) {
    Run(500);
    shown.push_back(busy->CurrentImageId());
  }
  EXPECT_EQ(shown, (std::vector<UINT32>{1844, 1843, 1842, 1841, 1840, 1839, 1844}));
  EXPECT_EQ(ticks, (std::vector<UINT64>{1, 2, 3, 4, 5, 6}));

  Run(1000);
  const INT32 frame = busy->FrameIndex();
  busy->EnableAnimation(false);
  EXPECT_FALSE(busy->IsRunning());
  Run(2000);
  EXPECT_EQ(busy->FrameIndex(), frame);
  EXPECT_EQ(busy->TickCount(), 0u);

  // The ten-frame sequence wraps after 1845.
  busy->SetMode(1);
  for (int i = busy->FrameIndex(); i < 9; ++i) busy->NextFrame();
  EXPECT_EQ(busy->CurrentImageId(), 1845u);
  busy->NextFrame();
  EXPECT_EQ(busy->CurrentImageId(), 1854u);
}

TEST_F(MovingPictures, ASpinTurnsTwentyFourDegreesAFrameAndStopsUpright) {
  auto *busy = Make<CAnimatedPicture>();
  busy->spinImageId = 1900;
  busy->stillImageId = 1901;
  EXPECT_EQ(busy->CurrentImageId(), 1900u);  // the spin wins over the still
  for (int i = 0; i < 14; ++i) busy->NextFrame();
  EXPECT_EQ(busy->SpinAngle(), 336);
  busy->NextFrame();
  EXPECT_EQ(busy->SpinAngle(), 0);
  busy->NextFrame();
  busy->EnableAnimation(false);
  EXPECT_EQ(busy->SpinAngle(), 0);
}

class Transition : public MovingPictures {
 protected:
  CTransitionPicture *MakePicture() {
    auto *picture = Make<CTransitionPicture>();
    picture->SetContentInsets(0, 0);
    picture->GetView()->SetWidth(200);
    picture->GetView()->SetHeight(100);
    PropertyList list;
    list.Add(367, std::vector<UINT8>(16, 0x11)).AddU32(372, 700);
    picture->ApplyProperties(list.Head());
    return picture;
  }
};

TEST_F(Transition, TheNewPictureSlidesInFromTheRightWhileTheOldFadesOut) {
  auto *picture = MakePicture();
  CView *front = picture->FrontView();
  CView *back = picture->BackView();
  EXPECT_EQ(front->GetImageWidth(), 700);  // the naming source: the id
  EXPECT_FALSE(picture->GetView()->GetShowImage());
  picture->SetImageId(701);
  picture->StartTransition();
  Run(10);
  EXPECT_GT(front->GetX(), 180);  // it starts right of its place
  Run(190);
  EXPECT_GT(front->GetX(), 50);
  EXPECT_LT(front->GetX(), 150);
  EXPECT_GT(back->GetAlpha(), 50);
  EXPECT_LT(back->GetAlpha(), 205);
  EXPECT_TRUE(back->GetShowImage());
  Run(300);
  EXPECT_FALSE(picture->IsRunning());
  EXPECT_EQ(front->GetX(), 0);
  EXPECT_EQ(back->GetAlpha(), 0);
  EXPECT_FALSE(back->GetShowImage());
  EXPECT_EQ(front->GetImageWidth(), 701);
}

TEST_F(Transition, AGrowHidesTheOldAtOnceAndASecondTransitionEndsTheFirst) {
  auto *picture = MakePicture();
  CView *front = picture->FrontView();
  picture->growMode = 1;
  picture->StartTransition();
  Run(100);
  EXPECT_EQ(picture->BackView()->GetAlpha(), 0);
  EXPECT_GT(front->GetWidth(), 20);
  EXPECT_LT(front->GetWidth(), 100);

  // The second starts from the first's final state: the full width.
  picture->StartTransition();
  EXPECT_TRUE(picture->IsRunning());
  Run(500);
  EXPECT_EQ(front->GetWidth(), 200);

  picture->growMode = 0;
  picture->StartTransition();
  Run(100);
  picture->StartTransition();
  Run(10);
  EXPECT_GT(front->GetX(), 180);  // from the first slide's end, not from where it stood
  Run(500);
  EXPECT_EQ(front->GetX(), 0);
}

TEST_F(Transition, AClickReachesTheOwnerAndLeavingShowsTheControlsPictureAgain) {
  auto *picture = MakePicture();
  Bind(picture);
  picture->OnClick(1, 1, 0, picture->GetView());
  EXPECT_EQ(owner_.Codes(), std::vector<UINT32>{9});
  picture->SetState(ControlState::Greyed);
  picture->OnClick(1, 1, 0, picture->GetView());
  EXPECT_EQ(owner_.events.size(), 1u);
  picture->SetState(ControlState::Normal);

  picture->OnHover(1, 1, 0, picture->GetView());
  picture->FrontView()->SetImageById(&kBoardImagePackageGuid, 702);  // a page's hover picture
  picture->OnLeave(1, 1, 0, picture->GetView());
  EXPECT_EQ(picture->FrontView()->GetImageWidth(), 700);
}

}  // namespace
