#include "ui/widgets/fan_curve_layout.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "resources/engine_strings.h"
#include "ui/runtime/drag/drag_tracker.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/panel.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/widgets/drag_reorder.h"

namespace {

// The tooltip sits this far below the pointer and needs this much room to
// the page layer's right and bottom edges.
constexpr INT32 kTooltipBelowPointer = 32;
constexpr INT32 kTooltipRoomRight = 115;
constexpr INT32 kTooltipRoomBelow = 57;
constexpr INT32 kTooltipWidth = 140;
constexpr INT32 kTooltipHeight = 25;
constexpr UINTN kTooltipLength = 100;
constexpr const CHAR16 *kTooltipFormat = u"Temperature: %d\u00B0C\nFan Power Duty: %d%%";

CView *FirstControlledAncestor(CView *view) {
  for (CView *v = view; v != nullptr; v = v->GetParent()) {
    if (v->GetController() != nullptr) return v;
  }
  return nullptr;
}

CPanel *PanelOf(CView *view) { return view->GetController() != nullptr ? view->GetController()->GetPanel() : nullptr; }

}  // namespace

CFanCurveLayout *CFanCurveLayout::Create() { return new CFanCurveLayout(); }

void CFanCurveLayout::ArrangeAdded(CView *view, CView *child) {
  MakeDraggable(child);
  child->SetId(0);
  chart_ = view;
  ListenOnItem(child, ViewChange::X, this, &CFanCurveLayout::OnHandleMovedX);
  ListenOnItem(child, ViewChange::Y, this, &CFanCurveLayout::OnHandleMovedY);
  if (count_ < kFanChartHandleRoom) {
    handles_[count_] = child;
    hasValidX_[count_] = false;
    ++count_;
  }
  child->SetVisible(false);
}

// A removed handle leaves the list, so that nothing points at it.
void CFanCurveLayout::ArrangeRemoved(CView *view, CView *child) {
  UndoDraggable(child);
  for (UINT32 i = 0; i < count_; ++i) {
    if (handles_[i] != child) continue;
    for (UINT32 j = i; j + 1 < count_; ++j) {
      handles_[j] = handles_[j + 1];
      lastValidX_[j] = lastValidX_[j + 1];
      hasValidX_[j] = hasValidX_[j + 1];
    }
    --count_;
    handles_[count_] = nullptr;
    return;
  }
}

CView *CFanCurveLayout::Dragged(INT32 *index) const {
  *index = -1;
  if (!dragEnabled || chart_ == nullptr) return nullptr;
  CView *q = chart_->GetLastChild();
  if (q == nullptr) return nullptr;
  for (UINT32 i = 0; i < count_; ++i) {
    if (handles_[i] == q && q->IsVisible()) *index = static_cast<INT32>(i);
  }
  return q;
}

// Each rule has a test of a place and a fix. The place is clamped once:
// when the fix breaks the other rule there is no room, and the handle
// keeps its last place that broke neither.
void CFanCurveLayout::OnHandleMovedX() {
  INT32 i = -1;
  CView *q = Dragged(&i);
  if (q == nullptr || i < 1 || i > 3 || static_cast<UINT32>(i) + 1 >= count_) {
    if (q != nullptr && dragEnabled) AfterMove(q);
    return;
  }
  const FanChartScale &s = scale;
  const INT32 w = q->GetWidth();
  CView *left = handles_[i - 1];
  CView *right = handles_[i + 1];
  auto rightEdge = [](const CView *h) { return h->GetX() + h->GetWidth(); };
  auto tooLeft = [&](INT32 x) {
    return i == 1 ? x < left->GetX() : s.Temperature(x) <= s.Temperature(rightEdge(left));
  };
  auto tooRight = [&](INT32 x) {
    return i == 3 ? x > right->GetX() : s.Temperature(x + w) >= s.Temperature(right->GetX());
  };
  const INT32 fixLeft = i == 1 ? s.XOfTemperature(s.Temperature(left->GetX()))
                               : s.XOfTemperature(s.Temperature(left->GetX()) + kHandleGapDegrees);
  const INT32 fixRight = i == 3 ? s.XOfTemperature(s.Temperature(right->GetX()))
                                : s.XOfTemperature(s.Temperature(right->GetX()) - kHandleGapDegrees);
  const INT32 x = q->GetX();
  INT32 place = x;
  if (tooLeft(x))
    place = fixLeft;
  else if (tooRight(x))
    place = fixRight;
  if (place != x && (tooLeft(place) || tooRight(place))) place = hasValidX_[i] ? lastValidX_[i] : x;
  if (!tooLeft(place) && !tooRight(place)) {
    lastValidX_[i] = place;
    hasValidX_[i] = true;
  }
  MoveOn(q, DragAxis::X, place);
  AfterMove(q);
}

void CFanCurveLayout::OnHandleMovedY() {
  INT32 i = -1;
  CView *q = Dragged(&i);
  if (q == nullptr) return;
  const INT32 lowest = chart_->GetY() + chart_->GetHeight() - q->GetHeight();
  if (q->GetY() > lowest)
    MoveOn(q, DragAxis::Y, lowest);
  else if (q->GetY() < chart_->GetY())
    MoveOn(q, DragAxis::Y, chart_->GetY());
  if (i >= 0) {
    // No point to the left has more duty (a smaller y), none to the right
    // less; the hidden end points bound the dragged one.
    if (i > 0) {
      INT32 y = q->GetY();
      if (!handles_[0]->IsVisible() && handles_[0]->GetY() < y) {
        y = handles_[0]->GetY();
        MoveOn(q, DragAxis::Y, y);
      }
      for (INT32 j = i - 1; j >= 0 && handles_[j]->IsVisible(); --j) {
        if (handles_[j]->GetY() >= y) break;
        MoveOn(handles_[j], DragAxis::Y, y);
      }
    }
    if (static_cast<UINT32>(i) + 1 < count_) {
      INT32 y = q->GetY();
      CView *last = handles_[count_ - 1];
      if (!last->IsVisible() && last->GetY() > y) {
        y = last->GetY();
        MoveOn(q, DragAxis::Y, y);
      }
      for (UINT32 j = static_cast<UINT32>(i) + 1; j < count_ && handles_[j]->IsVisible(); ++j) {
        if (handles_[j]->GetY() <= y) break;
        MoveOn(handles_[j], DragAxis::Y, y);
      }
    }
  }
  AfterMove(q);
}

void CFanCurveLayout::AfterMove(CView *handle) {
  if (CView *ancestor = FirstControlledAncestor(chart_)) ancestor->MarkDirty();
  ShowTooltip(handle);
}

void CFanCurveLayout::ShowTooltip(CView *handle) {
  CPanel *panel = PanelOf(handle);
  if (panel == nullptr || panel->GetDragTracker() == nullptr || !panel->GetDragTracker()->IsActive()) return;
  CRootController *root = GetRootController();
  CView *layer = root->GetView();
  if (root->Tooltip == nullptr || root->Tooltip->GetView() == nullptr || layer == nullptr) return;
  const CEventLoop *loop = GetEventLoop();
  const INT32 px = static_cast<INT32>(loop->PointerX);
  const INT32 py = static_cast<INT32>(loop->PointerY);
  if (px + kTooltipRoomRight >= layer->GetWidth() || py + kTooltipRoomBelow >= layer->GetHeight()) return;
  CView *box = root->Tooltip->GetView();
  box->SetX(px);
  box->SetY(py + kTooltipBelowPointer);
  box->SetWidth(kTooltipWidth);
  box->SetHeight(kTooltipHeight);
  box->SetVisible(true);
  box->BringToFront();
  // In the language in force; English when the engine's strings are not
  // there.
  PoolPtr<CHAR16> format(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::FanChartTooltip), nullptr));
  CHAR16 text[kTooltipLength];
  UnicodeSPrint(text, kTooltipLength, format ? format.get() : kTooltipFormat, scale.Temperature(handle->GetX()),
                scale.Duty(handle->GetY()));
  root->Tooltip->SetTextAndFit(text);
}
