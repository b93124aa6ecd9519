// The cursor object on a machine without the board's image provider: a
// small view over the pages that still shows an arrow.
#include <gtest/gtest.h>

#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/pointer/cursor.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

namespace {

class CursorTest : public FirmwareTest {
 protected:
  void SetUp() override { RecordImageServices(nullptr, ST()); }
};

TEST_F(CursorTest, WithoutItsPictureTheCursorDrawsAnArrowAtItsTopLeft) {
  CView root(nullptr);
  CView *page = new CView(&root);
  CController *cursor = CreateCursorView(&root);
  ASSERT_NE(cursor, nullptr);
  CView *view = cursor->GetView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(root.GetLastChild(), view);  // over the page
  EXPECT_NE(root.GetFirstChild(), view);
  EXPECT_EQ(page->GetParent(), &root);
  EXPECT_EQ(view->GetWidth(), kCursorSize);
  EXPECT_EQ(view->GetHeight(), kCursorSize);
  EXPECT_EQ(view->GetImage(), nullptr);

  CSurface surface(kCursorSize, kCursorSize);
  surface.Erase(0);
  cursor->Draw(&surface);
  auto alpha = [&](INT32 x, INT32 y) { return surface.Pixels()[y * kCursorSize + x] >> 24; };
  EXPECT_EQ(alpha(3, 8), 0xFFu);  // inside the arrow, near its point
  EXPECT_EQ(alpha(28, 4), 0u);    // right of it
  EXPECT_EQ(alpha(4, 30), 0u);    // below it
  cursor->Release();              // the caller's reference; the view keeps its own
}

}  // namespace
