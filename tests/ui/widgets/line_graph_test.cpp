// The line graph on a real canvas: where history samples land, how much of
// the fill picture shows under the line, and the fan curve preview of the
// record's mode.
#include "ui/widgets/line_graph.h"
#include "SkBitmap.h"
#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/views/surface.h"

namespace {

using namespace widget_test;

constexpr UINT32 kFill = 0xFFFF0000;

// Every picture is a solid red square.
class RedImageSource : public CViewImageSource {
 public:
  RedImageSource() {
    bitmap_.allocN32Pixels(4, 4);
    bitmap_.eraseColor(kFill);
  }
  ViewImage LoadByPath(const CHAR16 *) override { return {}; }
  ViewImage LoadById(const EFI_GUID *, UINT32 id) override {
    asked.push_back(id);
    return {&bitmap_, 4, 4};
  }
  ViewImage LoadFromMemory(const void *, UINTN, INT32, INT32, const EFI_GUID *) override { return {}; }
  std::vector<UINT32> asked;

 private:
  SkBitmap bitmap_;
};

class LineGraph : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    SetViewImageSource(&red_);
  }
  // A bare graph, no panel border or fill, of the given size.
  CLineGraph *MakeGraph(UINT32 samples, INT32 height, PropertyList &list) {
    auto *graph = Make<CLineGraph>();
    graph->SetContentInsets(0, 0);
    graph->GetView()->SetBorder(false);
    graph->GetView()->SetFill(false);
    graph->GetView()->SetHeight(height);
    list.AddU32(303, samples);
    graph->ApplyProperties(list.Head());
    return graph;
  }
  static UINT32 At(const CSurface &s, INT32 x, INT32 y) { return s.Pixels()[y * s.Width() + x]; }
  static int Count(const CSurface &s, UINT32 colour) {
    int n = 0;
    for (INT32 i = 0; i < s.Width() * s.Height(); ++i) n += s.Pixels()[i] == colour;
    return n;
  }

  RedImageSource red_;
};

std::vector<UINT8> Bytes(const void *data, UINTN size) {
  const auto *p = static_cast<const UINT8 *>(data);
  return {p, p + size};
}

TEST_F(LineGraph, HistorySamplesScaleToTheHeightAndTheFillShowsOnlyUnderTheLine) {
  LineGraphOptions options{};
  options.ScaleMaximum = 100;
  PropertyList list;
  list.Add(387, Bytes(&options, sizeof(options)));
  auto *graph = MakeGraph(40, 50, list);
  ASSERT_EQ(graph->GetView()->GetWidth(), 40);
  {
    // All zeros: the area under the line is empty.
    CSurface surface(40, 50);
    graph->Draw(&surface);
    EXPECT_EQ(Count(surface, kFill), 0);
  }
  // Ten samples at the maximum, then ten at half of it, pushed one by one:
  // they enter at the right and the history moves left.
  for (int i = 0; i < 10; ++i) graph->PushSample(100);
  for (int i = 0; i < 10; ++i) graph->PushSample(50);
  EXPECT_EQ(graph->Samples()[19], 0);
  EXPECT_EQ(graph->Samples()[20], 100);
  EXPECT_EQ(graph->Samples()[39], 50);
  CSurface surface(40, 50);
  graph->Draw(&surface);
  EXPECT_EQ(red_.asked.back(), 1838u);
  // The maximum is on the top edge, the half at 25; above them nothing,
  // below them the picture.
  EXPECT_NE(At(surface, 25, 0), 0u);
  EXPECT_EQ(At(surface, 25, 40), kFill);
  EXPECT_EQ(At(surface, 35, 10), 0u);
  EXPECT_NE(At(surface, 35, 25), 0u);
  EXPECT_EQ(At(surface, 35, 40), kFill);
  EXPECT_EQ(At(surface, 5, 40), 0u);  // zeros on the left: no fill
}

TEST_F(LineGraph, HistoryWithoutAScaleDrawsNothing) {
  PropertyList list;
  auto *graph = MakeGraph(20, 30, list);
  graph->PushSample(7);
  CSurface surface(20, 30);
  graph->Draw(&surface);
  EXPECT_EQ(Count(surface, 0), 20 * 30);
}

// The record comes by pointer, as the pages hand it over.
TEST_F(LineGraph, CurvePreviewDrawsTheCurveOfTheRecordsModeAndAManualOneStartsLevel) {
  FanControlRecord record{};
  record.Standard = {{10, 20, 30, 40, 50}, {90, 90, 90, 90, 90}};
  record.Turbo = {{10, 20, 30, 40, 50}, {20, 20, 20, 20, 20}};
  record.Manual = {{0, 20, 30, 40, 50}, {5, 60, 60, 60, 60}};
  LineGraphOptions options{};
  options.CurveMode = 1;
  const FanControlRecord *pointer = &record;
  struct {
    FanMode mode;
    INT32 drawnRow;
  } cases[] = {{FanMode::Standard, 90}, {FanMode::Turbo, 20}, {FanMode::Manual, 60}};
  for (const auto &c : cases) {
    record.Mode = static_cast<UINT32>(c.mode);
    PropertyList list;
    list.Add(387, Bytes(&options, sizeof(options))).Add(361, Bytes(&pointer, sizeof(pointer))).AddU32(389, 0xFF00FF00);
    auto *graph = MakeGraph(80, 100, list);
    CSurface surface(80, 100);
    graph->Draw(&surface);
    // Level from the last point to the right edge at the curve's duty.
    EXPECT_EQ(At(surface, 70, c.drawnRow), 0xFF00FF00u) << static_cast<UINT32>(c.mode);
    EXPECT_EQ(Count(surface, kFill), 0);
    if (c.mode == FanMode::Manual) {
      // Up the left edge only to the second point's duty, not the first's.
      EXPECT_EQ(At(surface, 0, 80), 0xFF00FF00u);
      EXPECT_EQ(At(surface, 0, 30), 0u);
      EXPECT_EQ(At(surface, 0, 5), 0u);
    }
  }
  record.Mode = 7;  // no such mode
  PropertyList list;
  list.Add(387, Bytes(&options, sizeof(options))).Add(361, Bytes(&record, sizeof(record)));
  auto *graph = MakeGraph(80, 100, list);
  CSurface surface(80, 100);
  graph->Draw(&surface);
  EXPECT_EQ(Count(surface, 0), 80 * 100);
}

}  // namespace
