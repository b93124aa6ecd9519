#include "ui/runtime/redraw/redraw_manager.h"

#include <cmath>

#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/screen.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

namespace {

CRedrawManager *gRedrawManager = nullptr;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerHalfTurn = 180.0;
constexpr UINT32 kRenderParameter = 0;
constexpr UINT32 kComposeParameter = 1;

// The integer bounding box of r turned about (pivotX, pivotY), one pixel
// larger on each side for the anti-aliased edge.
ViewRect RotatedBounds(const ViewRect &r, double degrees, double pivotX, double pivotY) {
  const double radians = degrees * kPi / kDegreesPerHalfTurn;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double xs[] = {r.Left, r.Right, r.Right, r.Left};
  const double ys[] = {r.Top, r.Top, r.Bottom, r.Bottom};
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    const double dx = xs[i] - pivotX;
    const double dy = ys[i] - pivotY;
    const double x = pivotX + dx * c - dy * s;
    const double y = pivotY + dx * s + dy * c;
    if (i == 0 || x < minX) minX = x;
    if (i == 0 || x > maxX) maxX = x;
    if (i == 0 || y < minY) minY = y;
    if (i == 0 || y > maxY) maxY = y;
  }
  return {static_cast<float>(static_cast<INT32>(minX) - 1), static_cast<float>(static_cast<INT32>(minY) - 1),
          static_cast<float>(static_cast<INT32>(maxX) + 1), static_cast<float>(static_cast<INT32>(maxY) + 1)};
}

}  // namespace

CRedrawManager *GetRedrawManager() {
  if (gRedrawManager == nullptr) gRedrawManager = new CRedrawManager();
  return gRedrawManager;
}

void CRedrawManager::Attach(CView *root) {
  rootView_ = root;
  const INT32 width = root != nullptr ? root->GetWidth() : 0;
  const INT32 height = root != nullptr ? root->GetHeight() : 0;
  const ViewRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  dirty_.SetScreen(screen);
  if (bitmap_ == nullptr || bitmap_->Width() != width || bitmap_->Height() != height) {
    delete bitmap_;
    bitmap_ = new CSurface(width, height);
  }
  if (!registered_) {
    CEventLoop *loop = GetEventLoop();
    renderCallbackIndex_ = loop->RegisterEventCallback(this, LoopEvent::Render, kRenderParameter);
    composeCallbackIndex_ = loop->RegisterEventCallback(this, LoopEvent::Compose, kComposeParameter);
    AddViewLifetimeObserver(this);
    registered_ = true;
  }
  SetViewRedrawTarget(this);
  GetEventLoop()->Cursor = this;
  dirty_.Clear();
  AddDirtyRect(screen);
}

void CRedrawManager::MoveCursor(INT32 x, INT32 y) {
  if (cursorView_ == nullptr) return;
  cursorView_->SetX(x);
  cursorView_->SetY(y);
}

UINT32 *CRedrawManager::GetScreenPixels() { return bitmap_ != nullptr ? bitmap_->Pixels() : nullptr; }

void CRedrawManager::MarkViewDirty(CView *view) {
  if (renderPending_) return;
  GetEventLoop()->RenderRequest = true;
  renderPending_ = true;
}

void CRedrawManager::InvalidateView(CView *view) {
  if (rootView_ == nullptr || view == nullptr) return;
  ViewRect r = view->GetBounds();
  if (view->GetGlow()) {
    const float glow = static_cast<float>(view->GetGlowSize());
    r = ViewRect{r.Left - glow, r.Top - glow, r.Right + glow, r.Bottom + glow};
  }
  if (view->GetRotation() != 0) {
    r = RotatedBounds(r, view->GetRotation(), view->GetAbsoluteX() + view->GetPivotX(),
                      view->GetAbsoluteY() + view->GetPivotY());
  }
  AddDirtyRect(r);
}

void CRedrawManager::AddDirtyRect(const ViewRect &r) {
  if (!dirty_.Add(r) || composePending_) return;
  GetEventLoop()->ComposeRequest = true;
  composePending_ = true;
}

void CRedrawManager::OnEvent(LoopEvent kind, UINT32 parameter) {
  if (kind == LoopEvent::Render) Render();
  if (kind == LoopEvent::Compose) Compose();
}

void CRedrawManager::Render() {
  renderPending_ = false;
  if (rootView_ != nullptr) rootView_->RenderCache();
}

void CRedrawManager::Compose() {
  // Taken out first: a view that invalidates itself while composing asks
  // for the next turn's compose.
  CDirtyList pass = dirty_;
  dirty_.Clear();
  composePending_ = false;
  const INT32 count = pass.Count();
  if (rootView_ == nullptr || bitmap_ == nullptr || !bitmap_->HasPixels() || count == 0) return;
  auto &rects = pass.Rects();
  rootView_->Compose(bitmap_->Canvas(), count, rects.data(), pass.Screen(), 0, 0);
  GetScreen()->FlushRects(count, rects.data(), bitmap_->Pixels());
}

void CRedrawManager::OnViewDying(CView *view) {
  if (rootView_ == view) rootView_ = nullptr;
  if (cursorView_ == view) cursorView_ = nullptr;
  if (tooltipView_ == view) tooltipView_ = nullptr;
  if (pageView_ == view) pageView_ = nullptr;
}
