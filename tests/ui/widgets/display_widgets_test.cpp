// The widgets that only show something: the divider's band, the progress
// bar's fill, and the pictures with their hover overlay and label.
#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/text_label.h"
#include "ui/widgets/divider.h"
#include "ui/widgets/labeled_picture.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/progress_bar.h"

namespace {

using namespace widget_test;

class DisplayWidgets : public WidgetTest {};

TEST_F(DisplayWidgets, DividerDrawsATwoPixelBandAtHalfItsHeightInItsTextColour) {
  for (bool heightFirst : {true, false}) {
    auto *divider = Make<CDivider>();
    PropertyList list;
    if (heightFirst)
      list.AddU32(304, 20).AddU32(302, 100);
    else
      list.AddU32(302, 100).AddU32(304, 20);
    list.AddU32(303, 600);
    divider->ApplyProperties(list.Head());
    CView *band = divider->GetContentView();
    EXPECT_EQ(band->GetWidth(), 600);
    EXPECT_EQ(band->GetHeight(), 2);
    EXPECT_EQ(band->GetY(), 10) << (heightFirst ? "height first" : "y first");
    EXPECT_EQ(band->GetForegroundColor(), 0xFFFFFFFFu);  // no colour given: white
  }
  auto *grey = Make<CDivider>();
  PropertyList list;
  list.AddU32(305, 0xFF404040);
  grey->ApplyProperties(list.Head());
  EXPECT_EQ(grey->GetContentView()->GetForegroundColor(), 0xFF404040u);
}

TEST_F(DisplayWidgets, ProgressBarFillsItsShareOfTheTrackWithoutClamping) {
  auto *bar = Make<CProgressBar>();
  bar->GetView()->SetWidth(202);  // a track of 200 inside the frame
  bar->GetView()->SetHeight(12);
  EXPECT_EQ(bar->GetBar()->GetWidth(), 201);  // a layout change fills the content
  EXPECT_EQ(bar->GetBar()->GetHeight(), 10);
  const struct {
    UINT32 value;
    UINTN maximum;
    INT32 width;
  } cases[] = {
      {50, 0, 100},                   // 0 means a maximum of 100
      {3, 12, 50},                    // the maximum comes second
      {0, 100, 0},  {150, 100, 300},  // beyond the maximum: wider than the control
      {1, 3, 66},                     // integer steps: 33 per cent
  };
  for (const auto &c : cases) {
    bar->SetText(PoolValue(c.value), c.maximum);
    EXPECT_EQ(bar->GetBar()->GetWidth(), c.width) << c.value << " of " << c.maximum;
    EXPECT_EQ(bar->GetBar()->GetBackgroundColor(), kProgressBarColour);
  }
  PropertyList list;
  list.AddU32(339, 0xFF66727F);
  bar->ApplyProperties(list.Head());
  bar->SetState(ControlState::Greyed);
  EXPECT_EQ(bar->GetBar()->GetBackgroundColor(), 0xFF66727Fu);
  bar->SetState(ControlState::Hidden);
  EXPECT_FALSE(bar->GetView()->IsVisible());
}

TEST_F(DisplayWidgets, PictureShowsItsHoverImageOnlyWhileThePointerIsOver) {
  auto *plain = Make<CPicture>();
  PropertyList normalOnly;
  normalOnly.Add(313, FileGuid(0x313));
  plain->ApplyProperties(normalOnly.Head());
  plain->UpdateVisuals();
  EXPECT_EQ(plain->GetBase()->GetImageWidth(), 0x313);
  EXPECT_EQ(plain->GetOverlay()->GetAlpha(), 0);
  plain->OnHover(1, 1, 0, nullptr);
  EXPECT_FALSE(plain->GetOverlay()->GetShowImage());
  EXPECT_EQ(plain->GetBase()->GetImageWidth(), 0x313);

  auto *hovering = Make<CPicture>();
  PropertyList withHover;
  withHover.AddU32(372, 40).AddU32(375, 41);
  hovering->ApplyProperties(withHover.Head());
  hovering->UpdateVisuals();
  EXPECT_EQ(hovering->GetBase()->GetImageWidth(), 40);
  hovering->OnHover(1, 1, 0, nullptr);
  EXPECT_TRUE(hovering->GetOverlay()->GetShowImage());
  EXPECT_EQ(hovering->GetOverlay()->GetImageWidth(), 41);
  hovering->OnLeave(1, 1, 0, nullptr);
  EXPECT_FALSE(hovering->GetOverlay()->GetShowImage());
  // Greyed pictures keep what they show and ignore the pointer.
  hovering->SetState(ControlState::Greyed);
  hovering->OnHover(1, 1, 0, nullptr);
  EXPECT_FALSE(hovering->GetOverlay()->GetShowImage());
  EXPECT_EQ(hovering->GetBase()->GetImageWidth(), 40);
}

TEST_F(DisplayWidgets, PictureOfAShortFileRecordShowsNothing) {
  auto *picture = Make<CPicture>();
  PropertyList list;
  list.Add(313, {1, 2, 3});
  picture->ApplyProperties(list.Head());
  picture->UpdateVisuals();
  EXPECT_FALSE(picture->GetBase()->GetShowImage());
}

TEST_F(DisplayWidgets, LabeledPicturePlacesItsTextAndClearsItWithTheValue) {
  const float scale = gScaleY;
  gScaleY = 1.25f;
  auto *placed = Make<CLabeledPicture>();
  PropertyList onlyX;
  onlyX.AddU32(403, 7);
  placed->ApplyProperties(onlyX.Head());
  EXPECT_EQ(placed->GetLabel()->textSize, 11);  // int(9 x 1.25)
  placed->SetText(PoolText(u"42"), 2);
  EXPECT_EQ(placed->GetLabel()->GetView()->GetX(), 7);
  EXPECT_EQ(placed->GetLabel()->GetView()->GetY(), -1);
  EXPECT_EQ(placed->GetLabel()->Length(), 2u);

  // A text size from the layout is already scaled: it is used as it is.
  auto *centred = Make<CLabeledPicture>();
  PropertyList sized;
  sized.AddU32(303, 103).AddU32(304, 40).AddU32(310, 12);
  centred->ApplyProperties(sized.Head());
  EXPECT_EQ(centred->GetLabel()->textSize, 12);
  centred->SetText(PoolText(u"3.3V"), 4);
  CView *label = centred->GetLabel()->GetView();
  EXPECT_EQ(label->GetX(), 50 - label->GetWidth() / 2);
  EXPECT_EQ(label->GetY(), 20 - label->GetHeight() / 2);

  // No data: the label must not keep the text that was just freed.
  centred->SetText(nullptr, 0);
  EXPECT_EQ(centred->GetLabel()->Text(), nullptr);

  centred->SetState(ControlState::Greyed);
  EXPECT_TRUE(label->IsVisible());
  centred->SetState(ControlState::Hidden);
  EXPECT_FALSE(label->IsVisible());
  EXPECT_FALSE(centred->GetView()->IsVisible());
  gScaleY = scale;
}

}  // namespace
