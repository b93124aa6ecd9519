// The tile container: where its layout puts tiles, a tile dragged over
// another swapping with it, the focus order after a drop for more tiles
// than any fixed room, and its keys.
#include "ui/widgets/tile_container.h"
#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/focus/focus_manager.h"

namespace {

using namespace widget_test;

class Tile : public CWidget {
 public:
  using CWidget::CWidget;
};

class Tiles : public FocusWidgetTest {
 protected:
  // A container of the given content width with tiles of the given sizes,
  // gaps 10, and margins m.
  void MakeTiles(INT32 width, const std::vector<std::pair<INT32, INT32>> &sizes, INT32 m = 0) {
    box_ = Make<CTileContainer>();
    box_->SetContentInsets(0, 0);
    box_->GetView()->SetWidth(width);
    box_->GetView()->SetHeight(400);
    for (auto [w, h] : sizes) {
      auto *tile = new Tile(box_->GetContentView());
      tile->Release();
      tile->GetView()->SetWidth(w);
      tile->GetView()->SetHeight(h);
      tile->SetInteractive(true);
      tile->SetState(ControlState::Normal);
      tile->RegisterFocusable();
      tiles_.push_back(tile->GetView());
    }
    PropertyList list;
    list.AddU32(342, m).AddU32(343, m).AddU32(344, 10).AddU32(345, 10);
    box_->ApplyProperties(list.Head());
    Settle();
  }

  CTileContainer *box_ = nullptr;
  std::vector<CView *> tiles_;
};

TEST_F(Tiles, TilesFillARowUntilTheNextNoLongerFitsThenWrapBelowTheTallest) {
  MakeTiles(330, {{100, 40}, {100, 60}, {100, 50}, {100, 30}});
  const std::vector<std::pair<INT32, INT32>> expected = {{0, 0}, {110, 0}, {220, 0}, {0, 70}};
  for (size_t i = 0; i < tiles_.size(); ++i) {
    EXPECT_EQ(tiles_[i]->GetX(), expected[i].first) << i;
    EXPECT_EQ(tiles_[i]->GetY(), expected[i].second) << i;
  }
  // With margins, and a first tile too wide for its row.
  tiles_.clear();
  MakeTiles(100, {{120, 40}, {50, 40}}, 5);
  EXPECT_EQ(tiles_[0]->GetX(), 5);
  EXPECT_EQ(tiles_[0]->GetY(), 15);
  EXPECT_EQ(tiles_[1]->GetY(), 65);
}

TEST_F(Tiles, ADropWithoutASwapPutsTheTileBackAndKeepsTheFocusOrder) {
  MakeTiles(400, {{100, 40}, {100, 40}, {100, 40}});
  DragBy(tiles_[1], 30, 20);
  EXPECT_EQ(tiles_[1]->GetX(), 110);
  EXPECT_EQ(tiles_[1]->GetY(), 0);
  EXPECT_EQ(FocusOrder(), tiles_);
}

// Twelve tiles in rows of five; the drop orders them by x alone, ties in
// child order, and the dragged tile is the last child once raised.
TEST_F(Tiles, TwelveTilesAreAllOrderedOnceAfterASwap) {
  MakeTiles(560, std::vector<std::pair<INT32, INT32>>(12, {100, 40}));
  ASSERT_EQ(tiles_[5]->GetY(), 50);
  DragBy(tiles_[0], 70, 0);
  EXPECT_EQ(tiles_[1]->GetX(), 0);
  EXPECT_EQ(tiles_[0]->GetX(), 110);
  auto t = [&](int i) { return tiles_[i]; };
  EXPECT_EQ(FocusOrder(),
            (std::vector<CView *>{t(1), t(5), t(10), t(6), t(11), t(0), t(2), t(7), t(3), t(8), t(4), t(9)}));
}

TEST_F(Tiles, ADropAfterTheDraggedTileWentAwayOrWithNoTilesDoesNothing) {
  MakeTiles(400, {{100, 40}, {100, 40}});
  tiles_[0]->OnLeftDown(5, 5, 0, tiles_[0]);
  Settle();
  box_->GetContentView()->RemoveChild(tiles_[0]);
  const auto before = FocusOrder();
  box_->OnLeftUp(0, 0, 0, box_->GetView());
  EXPECT_EQ(FocusOrder(), before);
  box_->GetContentView()->RemoveChild(tiles_[1]);
  box_->OnLeftUp(0, 0, 0, box_->GetView());
  EXPECT_EQ(box_->GetLayout()->TileCount(), 0u);
}

TEST_F(Tiles, ArrowsStepThroughTheTilesWithoutWrapping) {
  MakeTiles(400, {{100, 40}, {100, 40}, {100, 40}});
  GetEventLoop()->BroadcastSetFocus(tiles_[0]);
  EXPECT_FALSE(box_->OnKey(1));
  EXPECT_TRUE(box_->OnKey(4));
  EXPECT_EQ(Focused(), tiles_[1]);
  EXPECT_TRUE(box_->OnKey(19));
  EXPECT_EQ(Focused(), tiles_[2]);
  EXPECT_FALSE(box_->OnKey(2));
  EXPECT_TRUE(box_->OnKey(18));
  EXPECT_EQ(Focused(), tiles_[0]);
}

}  // namespace
