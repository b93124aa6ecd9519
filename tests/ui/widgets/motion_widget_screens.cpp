// Shots of the widgets that the pointer rearranges or that plot values:
// the drag-sort strip at rest and mid-drag, the tiles, the line graph's
// history and curve preview, and the fan chart in the manual and a preset
// mode.
#include <cmath>

#include "platform/pool.h"
#include "resources/theme/theme.h"
#include "tests/screens/screen_stage.h"
#include "ui/runtime/timing/deferred_queue.h"
#include "ui/widgets/drag_sort_container.h"
#include "ui/widgets/fan_curve_container.h"
#include "ui/widgets/line_graph.h"
#include "ui/widgets/text_button.h"
#include "ui/widgets/tile_container.h"

namespace {

constexpr UINT32 kTextFormat = 105;

CHAR16 *PoolText(const char16_t *text) {
  UINTN length = 0;
  while (text[length] != 0) ++length;
  return static_cast<CHAR16 *>(AllocateCopyPool((length + 1) * sizeof(CHAR16), text));
}

ScreenProperties &ButtonLook(ScreenStage &stage) {
  ScreenProperties &p = stage.Properties();
  p.AddU32(305, theme::Text)
      .AddU32(314, theme::Text)
      .AddU32(316, theme::Text)
      .AddU32(310, theme::RowText)
      .AddU32(1000, theme::Divider)
      .AddU32(1001, theme::FocusBorder)
      .AddU32(1003, theme::Divider)
      .AddU32(1005, theme::Field)
      .AddU32(1006, theme::FocusedRow)
      .AddU32(1008, theme::HoverFill)
      .AddU8(312, 1)
      .AddU8(328, 1);
  return p;
}

CTextButton *Button(ScreenStage &stage, CView *parent, const char16_t *text, INT32 width, INT32 height) {
  auto *button = stage.Make<CTextButton>(parent);
  stage.Bind(button, &ButtonLook(stage), 0, 0, width, height);
  button->SetShadowInset(0);
  button->GetView()->SetFill(true);
  button->GetView()->SetBorder(true);
  button->SetFormat(kTextFormat);
  button->SetText(PoolText(text));
  button->SetState(ControlState::Normal);
  return button;
}

CDragSortContainer *Strip(ScreenStage &stage) {
  auto *strip = stage.Make<CDragSortContainer>();
  strip->SetContentInsets(0, 0);
  stage.Bind(strip, nullptr, 16, 24, 560, 48);
  strip->GetView()->SetFill(false);
  strip->GetView()->SetBorder(false);
  for (const char16_t *name : {u"Drive 1", u"USB stick", u"Network", u"Shell"})
    Button(stage, strip->GetContentView(), name, 128, 40);
  ScreenProperties &p = stage.Properties();
  p.AddU32(340, 1).AddU32(346, 0).AddU32(347, theme::Gap);
  strip->ApplyProperties(p.Head());
  GetDeferredQueue()->Run();
  return strip;
}

const ScreenRegistration kStrip(
    "widgets", "drag_sort_strip", [](ScreenStage &stage) { Strip(stage); }, 600, 96);

// The second item lifted and carried halfway over the first.
const ScreenRegistration kStripDragging(
    "widgets", "drag_sort_dragging",
    [](ScreenStage &stage) {
      CDragSortContainer *strip = Strip(stage);
      CView *second = strip->GetContentView()->GetFirstChild()->GetNextSibling();
      second->BringToFront();
      GetDeferredQueue()->Run();
      second->SetX(second->GetX() - 50);
      second->SetY(4);
      static_cast<CControl *>(second->GetController())->OnFocus();
    },
    600, 96);

const ScreenRegistration kTiles(
    "widgets", "tile_container",
    [](ScreenStage &stage) {
      auto *tiles = stage.Make<CTileContainer>();
      tiles->SetContentInsets(0, 0);
      stage.Bind(tiles, nullptr, 16, 16, 400, 120);
      tiles->GetView()->SetFill(false);
      tiles->GetView()->SetBorder(false);
      for (const char16_t *name : {u"Processor", u"Memory", u"Drives", u"Fans", u"Boot", u"Power"})
        Button(stage, tiles->GetContentView(), name, 120, 48);
      ScreenProperties &p = stage.Properties();
      p.AddU32(342, 0).AddU32(343, 0).AddU32(344, theme::Gap).AddU32(345, theme::Gap);
      tiles->ApplyProperties(p.Head());
    },
    432, 152);

// A processor temperature between 38 and 62 degrees, scaled to 100.
const ScreenRegistration kHistory("widgets", "line_graph_history", [](ScreenStage &stage) {
  auto *graph = stage.Make<CLineGraph>();
  LineGraphOptions options{};
  options.ScaleMaximum = 100;
  ScreenProperties &p = stage.Properties();
  p.AddU32(303, 320).Add(387, {reinterpret_cast<UINT8 *>(&options), reinterpret_cast<UINT8 *>(&options + 1)});
  stage.Bind(graph, &p, 20, 10, 320, 100);
  graph->GetView()->SetFill(false);
  graph->GetView()->SetBorder(false);
  for (int i = 0; i < 320; ++i)
    graph->PushSample(static_cast<UINT16>(50 + 12 * std::sin(i / 18.0) + 4 * std::sin(i / 5.0)));
});

FanControlRecord ChartRecord() {
  FanControlRecord record{};
  record.Standard = {{0, 148, 248, 371, 495}, {197, 172, 123, 49, 0}};
  record.Turbo = {{0, 99, 198, 322, 495}, {172, 135, 74, 25, 0}};
  record.Manual = {{0, 148, 248, 371, 495}, {197, 160, 110, 40, 0}};
  return record;
}

const ScreenRegistration kCurvePreview(
    "widgets", "line_graph_curve",
    [](ScreenStage &stage) {
      auto *graph = stage.Make<CLineGraph>();
      LineGraphOptions options{};
      options.CurveMode = 1;
      FanControlRecord record = ChartRecord();
      record.Mode = static_cast<UINT32>(FanMode::Standard);
      ScreenProperties &p = stage.Properties();
      p.Add(387, {reinterpret_cast<UINT8 *>(&options), reinterpret_cast<UINT8 *>(&options + 1)})
          .Add(361, {reinterpret_cast<UINT8 *>(&record), reinterpret_cast<UINT8 *>(&record + 1)})
          .AddU32(389, theme::Accent);
      stage.Bind(graph, &p, 20, 0, 520, 260);
      graph->SetContentInsets(0, 0);
      graph->GetView()->SetFill(false);
      graph->GetView()->SetBorder(false);
    },
    560, 270);

void Chart(ScreenStage &stage, FanMode mode) {
  auto *chart = stage.Make<CFanCurveContainer>();
  chart->SetContentInsets(0, 0);
  ScreenProperties &p = stage.Properties();
  FanControlRecord record = ChartRecord();
  // The curve runs through the handles' middles.
  p.Add(361, {reinterpret_cast<UINT8 *>(&record), reinterpret_cast<UINT8 *>(&record + 1)})
      .AddU32(364, 5)
      .AddU32(365, 5);
  stage.Bind(chart, &p, 20, 10, 505, 256);
  chart->GetView()->SetBorder(false);
  chart->GetView()->SetFill(true);
  chart->fillColors[0] = theme::Card;
  chart->UpdateVisuals();
  chart->SetShadowInset(0);
  for (int i = 0; i < 5; ++i) {
    auto *handle = stage.Make<CWidget>(chart->GetContentView());
    handle->GetView()->SetWidth(10);
    handle->GetView()->SetHeight(10);
    handle->SetShadowInset(0);
    handle->SetCornerRadius(5);
    handle->fillColors[0] = theme::Accent;
    handle->borderColors[0] = theme::Text;
    handle->GetView()->SetFill(true);
    handle->UpdateVisuals();
  }
  chart->SetFanMode(static_cast<UINT32>(mode));
  chart->RestorePoints();
  // The user's curve, dragged a little above the saved one.
  if (mode == FanMode::Manual) chart->GetLayout()->Handle(2)->SetY(80);
  GetDeferredQueue()->Run();
}

const ScreenRegistration kChartManual(
    "widgets", "fan_curve_manual", [](ScreenStage &stage) { Chart(stage, FanMode::Manual); }, 545, 276);
const ScreenRegistration kChartPreset(
    "widgets", "fan_curve_turbo", [](ScreenStage &stage) { Chart(stage, FanMode::Turbo); }, 545, 276);

}  // namespace
