// Labels drawn on surfaces: where the text block lands for each vertical
// placement, in the box the view has now; colours from the text's
// sequences; the caret alone; and the sizes labels give their views.
#include <gtest/gtest.h>

#include "SkBitmap.h"
#include "SkColor.h"
#include "tests/ui/text/text_test_support.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/views/view.h"

namespace {

class Labels : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    root_ = new CView(nullptr);
    root_->SetWidth(400);
    root_->SetHeight(300);
    root_->SetForegroundColor(0xFF000000);
  }
  void TearDown() override {
    root_->Release();
    TextTest::TearDown();
  }
  CTextLabel *NewLabel(INT32 width, INT32 height) {
    auto *label = new CTextLabel(root_);
    label->Release();  // the view holds it
    label->GetView()->SetWidth(width);
    label->GetView()->SetHeight(height);
    return label;
  }
  Ink Drawn(CTextLabel *label, CSurface &surface) {
    surface.Erase(0);
    label->Draw(&surface);
    return InkOf(surface);
  }

  CView *root_ = nullptr;
};

TEST_F(Labels, VerticalPlacementIsMeasuredInTheCurrentBox) {
  CTextLabel *label = NewLabel(300, 40);
  label->textSize = 20;
  label->multiLine = false;
  label->SetText(u"Hxh");
  // Grown after the text was set: placement uses the height it has now.
  label->GetView()->SetHeight(200);
  CSurface surface(300, 200);
  struct Case {
    LabelVAlign Align;
    int LowestTop;
    int HighestBottom;
  };
  for (const Case c :
       {Case{LabelVAlign::Top, 0, 40}, Case{LabelVAlign::Centre, 80, 120}, Case{LabelVAlign::Bottom, 160, 199}}) {
    label->vAlign = c.Align;
    const Ink ink = Drawn(label, surface);
    ASSERT_FALSE(ink.Empty());
    SCOPED_TRACE(static_cast<int>(c.Align));
    EXPECT_GE(ink.Top, c.LowestTop);
    EXPECT_LE(ink.Bottom, c.HighestBottom);
  }
  label->vAlign = LabelVAlign::Centre;
  const Ink centred = Drawn(label, surface);
  EXPECT_NEAR((centred.Top + centred.Bottom) / 2.0, 100.0, 8.0);
}

TEST_F(Labels, ColourSequencesChangeTheColourOfWhatFollows) {
  CTextLabel *label = NewLabel(300, 60);
  label->textSize = 30;
  label->GetView()->SetForegroundColor(0xFF0000FF);
  label->SetText(u"HH\x1b[0;31;0mHH");
  CSurface surface(300, 60);
  Drawn(label, surface);
  const INT32 split =
      MeasureTextWidth(reinterpret_cast<const CHAR16 *>(u"HH"), reinterpret_cast<const CHAR16 *>(u"HH") + 2, Paint(30));
  int blue = 0, red = 0, other = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 300; ++x) {
      const SkColor c = surface.Bitmap().getColor(x, y);
      if (SkColorGetA(c) < 250) continue;
      const bool left = x < split;
      if (left && c == SkColorSetARGB(255, 0, 0, 255))
        ++blue;
      else if (!left && c == SkColorSetARGB(255, 0xFF, 0x00, 0x37))
        ++red;
      else
        ++other;
    }
  }
  EXPECT_GT(blue, 50);
  EXPECT_GT(red, 50);
  EXPECT_EQ(other, 0);
}

TEST_F(Labels, AnEmptyLabelWithACaretDrawsOnlyTheCaret) {
  CTextLabel *label = NewLabel(200, 40);
  label->marginX = 5;
  label->caretShown = true;
  CSurface surface(200, 40);
  const Ink ink = Drawn(label, surface);
  ASSERT_FALSE(ink.Empty());
  EXPECT_LE(ink.Right - ink.Left, 1);
  EXPECT_NEAR(ink.Left, 5, 1);
  EXPECT_NEAR(ink.Bottom - ink.Top, 16, 1);
}

TEST_F(Labels, AutoSizingFollowsTheText) {
  CTextLabel *label = NewLabel(10, 10);
  label->textSize = 20;
  label->marginX = 3;
  label->widthAdjust = 1;
  label->GetView()->SetAutoWidth(true);
  const SkPaint paint = Paint(20);
  const INT32 abc = static_cast<INT32>(paint.measureText(u"abc", 6));
  label->SetText(u"abc");
  EXPECT_EQ(label->GetView()->GetWidth(), abc + 6 - 1);
  EXPECT_EQ(label->GetView()->GetHeight(), 10) << "autoWidth leaves the height";
  label->GetView()->SetShadow(true);
  label->SetText(u"abc ");
  label->SetText(u"abc");
  EXPECT_EQ(label->GetView()->GetWidth(), abc + 6 - 1 + 8);

  CTextLabel *tall = NewLabel(100, 10);
  tall->textSize = 20;
  tall->GetView()->SetAutoHeight(true);
  tall->SetText(u"one two three four five six seven");
  const INT32 lineHeight = 24;  // 20 x 1.0 + 4
  EXPECT_GT(tall->GetView()->GetHeight(), 2 * lineHeight + 4);
  EXPECT_EQ((tall->GetView()->GetHeight() - 4) % lineHeight, 0);
  EXPECT_EQ(tall->GetView()->GetWidth(), 100);
}

TEST_F(Labels, EmptyTextTwiceChangesNothing) {
  CTextLabel *label = NewLabel(50, 20);
  label->GetView()->SetAutoWidth(true);
  label->SetText(u"");
  label->SetText(nullptr);
  EXPECT_EQ(label->GetView()->GetWidth(), 50);
  EXPECT_EQ(label->Length(), 0u);
}

TEST_F(Labels, LabelBoxSizesItselfFromItsTextAndStaysOnItsParent) {
  auto *box = new CLabelBox(root_, 12);
  box->Release();
  CView *view = box->GetView();
  CView *labelView = box->Label()->GetView();
  // As its callers leave it before the text: the old fixed size.
  view->SetWidth(115);
  view->SetHeight(25);
  box->SetTextAndFit(u"Edit");
  const INT32 oneLineHeight = view->GetHeight();
  EXPECT_LT(view->GetWidth(), 60) << "a short text gets a narrow box";
  EXPECT_EQ(view->GetWidth(), labelView->GetWidth() + 6);
  EXPECT_EQ(view->GetHeight(), labelView->GetHeight() + 6);
  EXPECT_FALSE(view->IsVisible());

  // Wider than the old 115 on one line, yet narrower than twenty text
  // heights: one line, as wide as it needs.
  box->SetTextAndFit(u"Display hot keys list now");
  EXPECT_GT(view->GetWidth(), 115);
  EXPECT_EQ(view->GetHeight(), oneLineHeight);

  // Past twenty text heights it wraps and grows down, not out.
  box->SetTextAndFit(u"Creates storage RAID and boost up system performance");
  EXPECT_LE(view->GetWidth(), 20 * 12 + 6);
  EXPECT_GT(view->GetHeight(), oneLineHeight);
  EXPECT_EQ(view->GetHeight(), labelView->GetHeight() + 6);

  // Placed by a pointer near the right and bottom edges it moves back in.
  view->SetX(380);
  view->SetY(290);
  box->SetTextAndFit(u"Display hot keys list now");
  EXPECT_EQ(view->GetX() + view->GetWidth(), root_->GetWidth());
  EXPECT_EQ(view->GetY() + view->GetHeight(), root_->GetHeight());
  EXPECT_EQ(labelView->GetX(), 3);
  EXPECT_EQ(labelView->GetWidth(), view->GetWidth() - 6);
}

}  // namespace
