// Controllers: their counting against the view that holds them, and the
// default passing of pointer events up the tree.
#include <gtest/gtest.h>

#include "tests/platform/malloc_boot_services.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/view.h"

namespace {

struct Record {
  int destroyed = 0;
  int clicks = 0;
  INT32 x = -1, y = -1;
  CView *target = nullptr;
};

class Probe : public CController {
 public:
  explicit Probe(Record &record) : record_(record) {}
  ~Probe() override { ++record_.destroyed; }
  void OnClick(INT32 x, INT32 y, UINT32, CView *target) override {
    ++record_.clicks;
    record_.x = x;
    record_.y = y;
    record_.target = target;
  }

 private:
  Record &record_;
};

TEST(Controller, DetachingADetachedControllerReleasesNothing) {
  Record record;
  auto *probe = new Probe(record);
  probe->SetView(nullptr);
  EXPECT_EQ(probe->GetRefCount(), 2u);
  probe->Release();
  probe->Release();
  EXPECT_EQ(record.destroyed, 1);
}

TEST(Controller, DiesWithItsViewOnceTheCreatorLetGo) {
  MallocBootServices pool;
  Record record;
  CView root(nullptr);
  auto *view = new CView(&root);
  auto *probe = new Probe(record);
  view->SetController(probe);
  probe->Release();
  EXPECT_EQ(record.destroyed, 0);
  root.RemoveChild(view);
  EXPECT_EQ(record.destroyed, 1);
  EXPECT_EQ(root.GetFirstChild(), nullptr);
}

TEST(Controller, KindOfNeedsANonZeroDescriptor) {
  Record record;
  auto *probe = new Probe(record);
  EXPECT_FALSE(probe->IsKindOf(0));
  probe->SetClassDescriptor(0x1234);
  EXPECT_TRUE(probe->IsKindOf(0x1234));
  EXPECT_FALSE(probe->IsKindOf(0x1235));
  probe->Release();
  probe->Release();
}

TEST(Controller, AnUnhandledClickReachesTheParentsControllerWithTheChildsCoordinates) {
  MallocBootServices pool;
  Record record;
  CView root(nullptr);
  auto *parent = new CView(&root);
  auto *probe = new Probe(record);
  parent->SetController(probe);
  probe->Release();
  auto *child = new CView(parent);
  auto *plain = new CController();
  child->SetController(plain);
  plain->Release();

  child->OnClick(7, 9, 0, child);
  EXPECT_EQ(record.clicks, 1);
  EXPECT_EQ(record.x, 7);
  EXPECT_EQ(record.y, 9);
  EXPECT_EQ(record.target, child);

  // A view without a controller drops a click rather than passing it on.
  auto *bare = new CView(parent);
  bare->OnClick(1, 1, 0, bare);
  EXPECT_EQ(record.clicks, 1);
}

}  // namespace
