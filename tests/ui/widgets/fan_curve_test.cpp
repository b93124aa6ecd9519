// The fan chart with its five handles dragged by a real press, pointer
// moves and release: the temperature and duty rules, termination when the
// neighbours leave no room, the modes, and the same curve read back at two
// screen sizes.
#include "SkBitmap.h"
#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/surface.h"
#include "ui/widgets/fan_curve_container.h"

namespace {

using namespace widget_test;

class Handle : public CWidget {
 public:
  using CWidget::CWidget;
};

// Design x of a temperature and design y of a duty, by the chart's
// definition: 495 pixels for 100 degrees, 246 for 100 %.
INT32 DesignX(INT32 degrees) { return static_cast<INT32>(degrees * 495.0f / 100 + 0.5f); }
INT32 DesignY(INT32 percent) { return static_cast<INT32>((100 - percent) * 246.0f / 100 + 0.5f); }

struct Screen {
  float x, y;
};
constexpr Screen k1024{1.0f, 1.0f};
constexpr Screen k1920{1920.0f / 1024, 1080.0f / 768};

class FanCurve : public WidgetTest {
 protected:
  void TearDown() override {
    gScaleX = gScaleY = 1.0f;
    WidgetTest::TearDown();
  }
  // A chart for the screen, its five handles 10 design pixels square at
  // the given temperatures and duties, saved as the manual curve.
  void MakeChart(Screen screen, const INT32 (&degrees)[5], const INT32 (&percent)[5]) {
    gScaleX = screen.x;
    gScaleY = screen.y;
    chart_ = Make<CFanCurveContainer>();
    chart_->SetContentInsets(0, 0);
    chart_->GetView()->SetWidth(static_cast<INT32>(505 * screen.x));
    chart_->GetView()->SetHeight(static_cast<INT32>(256 * screen.y));
    handles_.clear();
    for (int i = 0; i < 5; ++i) {
      auto *handle = new Handle(chart_->GetContentView());
      handle->Release();
      handle->GetView()->SetWidth(static_cast<INT32>(10 * screen.x + 0.5f));
      handle->GetView()->SetHeight(static_cast<INT32>(10 * screen.y + 0.5f));
      chart_->fanRecord.Manual.Temperature[i] = DesignX(degrees[i]);
      chart_->fanRecord.Manual.Duty[i] = DesignY(percent[i]);
      handles_.push_back(handle->GetView());
    }
    chart_->SetFanMode(static_cast<UINT32>(FanMode::Manual));
    chart_->RestorePoints();
    Bind(chart_);
    Settle();
  }
  std::vector<UINT32> Points() const {
    std::vector<UINT32> values(10);
    chart_->GetPoints(values.data());
    return values;
  }
  INT32 DegreesOf(int i) const { return chart_->Scale().Temperature(handles_[i]->GetX()); }
  INT32 PercentOf(int i) const { return chart_->Scale().Duty(handles_[i]->GetY()); }

  CFanCurveContainer *chart_ = nullptr;
  std::vector<CView *> handles_;
};

TEST_F(FanCurve, ConversionsMapTheChartsEdgesAtAnyScreenSize) {
  for (Screen screen : {k1024, k1920}) {
    FanChartScale s{screen.x, screen.y};
    const struct {
      INT32 design;
      INT32 degrees;
    } xs[] = {{0, 0}, {495, 100}, {248, 50}, {223, 45}};
    for (const auto &c : xs) {
      EXPECT_EQ(s.Temperature(s.ToScreenX(c.design)), c.degrees) << c.design;
      EXPECT_EQ(s.ToDesignX(s.XOfTemperature(c.degrees)), c.design) << c.degrees;
    }
    const struct {
      INT32 design;
      INT32 percent;
    } ys[] = {{0, 100}, {246, 0}, {123, 50}};
    for (const auto &c : ys) EXPECT_EQ(s.Duty(s.ToScreenY(c.design)), c.percent) << c.design;
  }
}

// The fault this guards against: the two rules of handle 2 pushing it back
// and forth for ever, each move posting the rule again.
TEST_F(FanCurve, AHandleWithNoRoomBetweenCloseNeighboursKeepsItsLastPlace) {
  MakeChart(k1024, {0, 40, 43, 46, 100}, {20, 30, 40, 50, 100});
  const INT32 before = handles_[2]->GetX();
  DragBy(handles_[2], -10, 0);  // onto handle 1
  EXPECT_EQ(handles_[2]->GetX(), before);
  DragBy(handles_[2], 10, 0);  // onto handle 3
  EXPECT_EQ(handles_[2]->GetX(), before);
  EXPECT_EQ(DegreesOf(2), 43);
}

TEST_F(FanCurve, InnerHandlesKeepApartAndWithinTheEndPoints) {
  const struct {
    int handle;
    INT32 dx;
    INT32 degrees;
    const char *what;
  } cases[] = {
      {2, -60, 45, "onto handle 1: 5 degrees right of it"},
      {2, 200, 75, "onto handle 3: 5 degrees left of it"},
      {1, -250, 0, "left of the first point: at its place"},
      {3, 250, 100, "right of the last point: at its place"},
      {2, 30, 56, "between its neighbours: where it is dropped"},
  };
  for (const auto &c : cases) {
    MakeChart(k1024, {0, 40, 50, 80, 100}, {20, 30, 40, 50, 100});
    DragBy(handles_[c.handle], c.dx, 0);
    EXPECT_EQ(DegreesOf(c.handle), c.degrees) << c.what;
  }
}

TEST_F(FanCurve, DutyNeverFallsFromLeftToRight) {
  MakeChart(k1024, {0, 30, 50, 70, 100}, {20, 40, 50, 60, 90});
  // Handle 2 below handle 1 (less duty) pulls 1 down with it.
  DragBy(handles_[2], 0, 40);
  EXPECT_EQ(handles_[1]->GetY(), handles_[2]->GetY());
  EXPECT_LT(PercentOf(2), 40);
  EXPECT_EQ(PercentOf(3), 60);
  // Above handle 3 it pushes 3 (not 1) up.
  DragBy(handles_[2], 0, -80);
  EXPECT_EQ(handles_[3]->GetY(), handles_[2]->GetY());
  EXPECT_GT(PercentOf(3), 60);
  EXPECT_LT(PercentOf(1), 40);
  // Never below the hidden first point nor above the hidden last one.
  DragBy(handles_[1], 0, 200);
  EXPECT_EQ(handles_[1]->GetY(), handles_[0]->GetY());
  DragBy(handles_[3], 0, -200);
  EXPECT_EQ(handles_[3]->GetY(), handles_[4]->GetY());
}

TEST_F(FanCurve, ACurveReadsBackTheSameAtBothScreenSizesAfterTheSameDrags) {
  std::vector<UINT32> read[2];
  int n = 0;
  for (Screen screen : {k1024, k1920}) {
    MakeChart(screen, {0, 40, 50, 80, 100}, {20, 30, 40, 50, 100});
    const std::vector<UINT32> saved = {0,
                                       UINT32(DesignX(40)),
                                       UINT32(DesignX(50)),
                                       UINT32(DesignX(80)),
                                       495,
                                       UINT32(DesignY(20)),
                                       UINT32(DesignY(30)),
                                       UINT32(DesignY(40)),
                                       UINT32(DesignY(50)),
                                       0};
    EXPECT_EQ(Points(), saved);
    // The handles stand where the screen shows them.
    EXPECT_EQ(handles_[3]->GetX(), static_cast<INT32>(DesignX(80) * screen.x + 0.5f));
    // Handle 2 dragged onto handle 1 lands 5 degrees right of it.
    DragBy(handles_[2], static_cast<INT32>(-60 * screen.x), 0);
    EXPECT_EQ(Points()[2], UINT32(DesignX(45)));
    chart_->SavePoints();
    read[n++] = Points();
    EXPECT_EQ(chart_->fanRecord.Manual.Temperature[2], DesignX(45));
  }
  EXPECT_EQ(read[0], read[1]);
}

// The root's tooltip while a handle is held: the point's temperature and
// duty below the pointer, unless the pointer is near the layer's right or
// bottom edge.
TEST_F(FanCurve, AHeldHandleShowsItsTemperatureAndDutyBelowThePointer) {
  CView layer(nullptr);
  layer.SetWidth(1024);
  layer.SetHeight(768);
  CRootController *root = GetRootController();
  root->AddRef();
  layer.SetController(root);
  root->Tooltip = new CLabelBox(&layer, 12);
  root->Tooltip->Release();
  CView *box = root->Tooltip->GetView();
  box->SetVisible(false);

  MakeChart(k1024, {0, 40, 50, 80, 100}, {20, 30, 40, 50, 100});
  CView *handle = handles_[2];
  CEventLoop *loop = GetEventLoop();
  loop->PointerX = static_cast<UINT32>(handle->GetAbsoluteX());
  loop->PointerY = static_cast<UINT32>(handle->GetAbsoluteY());
  handle->OnLeftDown(0, 0, 0, handle);
  Settle();
  const INT32 px = handle->GetAbsoluteX() + 25, py = handle->GetAbsoluteY() + 40;
  loop->PointerX = static_cast<UINT32>(px);
  loop->PointerY = static_cast<UINT32>(py);
  for (CPointerListener *listener : loop->PointerListeners)
    if (listener != nullptr) listener->OnMove(px, py, 0);
  Settle();
  EXPECT_TRUE(box->IsVisible());
  EXPECT_EQ(box->GetX(), px);
  EXPECT_EQ(box->GetY(), py + 32);
  const std::u16string expected = u"Temperature: " + std::u16string(u"55") + u"\u00B0C\nFan Power Duty: 24%";
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(root->Tooltip->Label()->Text())), expected);

  // The release hides it; near the right edge it does not come back.
  handle->OnLeftUp(0, 0, 0, handle);
  Settle();
  EXPECT_FALSE(box->IsVisible());
  handle->SetX(900);
  loop->PointerX = 1024 - 115;
  loop->PointerY = 100;
  handle->OnLeftDown(0, 0, 0, handle);
  for (CPointerListener *listener : loop->PointerListeners)
    if (listener != nullptr) listener->OnMove(1024 - 115, 110, 0);
  Settle();
  EXPECT_FALSE(box->IsVisible());
  handle->OnLeftUp(0, 0, 0, handle);
  // The box goes with the layer, which the root leaves again.
  root->Tooltip = nullptr;
  layer.SetController(nullptr);
  root->SetView(nullptr);
}

TEST_F(FanCurve, ModesShowTheInnerHandlesOnlyInManualAndRestoreOnlyThere) {
  MakeChart(k1024, {0, 40, 50, 80, 100}, {20, 30, 40, 50, 100});
  std::vector<bool> shown;
  for (CView *h : handles_) shown.push_back(h->IsVisible());
  EXPECT_EQ(shown, (std::vector<bool>{false, true, true, true, false}));

  chart_->SetFanMode(static_cast<UINT32>(FanMode::Turbo));
  for (CView *h : handles_) EXPECT_FALSE(h->IsVisible());
  handles_[2]->SetX(10);
  Settle();
  EXPECT_EQ(handles_[2]->GetX(), 10);  // no rules outside the manual mode
  chart_->RestorePoints();
  EXPECT_EQ(handles_[2]->GetX(), 10);

  chart_->SetFanMode(static_cast<UINT32>(FanMode::Manual));
  chart_->RestorePoints();
  EXPECT_EQ(DegreesOf(2), 50);

  // A release over the chart counts as a change, dragged or not.
  chart_->OnLeftUp(3, 3, 0, chart_->GetView());
  EXPECT_TRUE(chart_->changed);
  EXPECT_EQ(owner_.Codes(), std::vector<UINT32>{9});
  chart_->RestorePoints();
  EXPECT_FALSE(chart_->changed);
}

TEST_F(FanCurve, APresetCurveIsDrawnScaledToTheScreen) {
  MakeChart(k1920, {0, 40, 50, 80, 100}, {20, 30, 40, 50, 100});
  chart_->GetView()->SetBorder(false);
  chart_->GetView()->SetFill(false);
  chart_->fanRecord.Turbo = {{0, 100, 200, 300, 400}, {200, 150, 100, 50, 20}};
  chart_->SetFanMode(static_cast<UINT32>(FanMode::Turbo));
  const INT32 w = chart_->GetView()->GetWidth(), h = chart_->GetView()->GetHeight();
  CSurface surface(w, h);
  chart_->Draw(&surface);
  auto at = [&](INT32 x, INT32 y) { return surface.Pixels()[y * w + x]; };
  // Level from the last point at design (400, 20) to the right edge.
  const INT32 y = static_cast<INT32>(20 * k1920.y + 0.5f);
  EXPECT_EQ(at(static_cast<INT32>(450 * k1920.x), y), kFanPresetColour);
  EXPECT_EQ(at(static_cast<INT32>(450 * k1920.x), static_cast<INT32>(50 * k1920.y)), 0u);
}

}  // namespace
