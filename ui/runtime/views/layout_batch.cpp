#include "ui/runtime/views/layout_batch.h"

#include <algorithm>
#include <vector>

#include "ui/runtime/views/view.h"

namespace {

UINT32 gBatchDepth = 0;
std::vector<CView *> gDeferredViews;

UINT32 DepthOf(const CView *view) {
  UINT32 depth = 0;
  for (const CView *v = view->GetParent(); v != nullptr; v = v->GetParent()) ++depth;
  return depth;
}

// Arranges the noted views, the deepest first. A view arranged here tells
// its parent at once, as outside a batch.
void ArrangeDeferred() {
  std::vector<CView *> views;
  views.swap(gDeferredViews);
  std::vector<std::pair<UINT32, CView *>> byDepth;
  byDepth.reserve(views.size());
  for (CView *view : views) byDepth.emplace_back(DepthOf(view), view);
  std::stable_sort(byDepth.begin(), byDepth.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
  for (auto &[depth, view] : byDepth) {
    view->ClearLayoutDeferred();
    view->ArrangeHeldBack();
  }
  for (CView *view : views) view->Release();
}

}  // namespace

CLayoutBatch::CLayoutBatch() { ++gBatchDepth; }

CLayoutBatch::~CLayoutBatch() {
  if (--gBatchDepth != 0) return;
  // Arranging may note further views only while a new batch runs.
  while (!gDeferredViews.empty()) ArrangeDeferred();
}

bool CLayoutBatch::Active() { return gBatchDepth != 0; }

void CLayoutBatch::Defer(CView *view) {
  if (view->IsLayoutDeferred()) return;
  view->SetLayoutDeferred();
  view->AddRef();
  gDeferredViews.push_back(view);
}
