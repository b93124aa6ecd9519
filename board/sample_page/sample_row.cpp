// The sample page's row.
#include "board/sample_page/sample_row.h"

#include <new>

#include "SkCanvas.h"
#include "SkPaint.h"
#include "SkRect.h"
#include "engine/core/hook_defaults/key_actions.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/loop/input_dispatcher.h"
#include "ui/runtime/text/text_label.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT32 kFieldColour = 0xFF28333F;
constexpr UINT32 kFocusedColour = 0xFF17433E;
constexpr UINT32 kTextColour = 0xFFF2F5F8;
constexpr UINT32 kAccentColour = 0xFF3DD6B5;
constexpr INT32 kAccentWidth = 4;
constexpr INT32 kTextInset = 16;
constexpr INT32 kTextSize = 22;

// Where the focus goes for a key, or nothing.
bool NavigationOf(UINT32 action, FocusNavigation &kind) {
  switch (static_cast<KeyAction>(action)) {
    case KeyAction::Down:
    case KeyAction::Tab:
      kind = FocusNavigation::Next;
      return true;
    case KeyAction::Up:
    case KeyAction::ShiftTab:
      kind = FocusNavigation::Previous;
      return true;
    default:
      return false;
  }
}

}  // namespace

CSampleRow::CSampleRow(CView *parentView, const CHAR16 *text) {
  auto *view = new (std::nothrow) CView(parentView);
  if (view == nullptr) return;
  view->SetController(this);
  view->SetBackgroundColor(kFieldColour);
  view->SetForegroundColor(kTextColour);
  view->SetHeight(kHeight);
  view->SetEnabled(true);
  view->SetFocusable(true);
  view->SetAcceptsInput(true);

  auto *label = new (std::nothrow) CTextLabel(view);
  if (label == nullptr) return;
  label_ = label->GetView();
  if (label_ != nullptr) {
    label_->SetX(kTextInset);
    label_->SetHeight(kHeight);
  }
  label->textSize = kTextSize;
  label->vAlign = LabelVAlign::Centre;
  label->multiLine = false;
  label->SetText(text);
  // The row's view holds the label now.
  label->Release();
}

void CSampleRow::OnWidthChanged() {
  const CView *view = GetView();
  if (view != nullptr && label_ != nullptr) label_->SetWidth(view->GetWidth() - 2 * kTextInset);
}

void CSampleRow::Draw(CSurface *surface) {
  const CView *view = GetView();
  if (!focused_ || view == nullptr || surface == nullptr) return;
  SkPaint paint;
  paint.setColor(kAccentColour);
  surface->Canvas()->drawRect(SkRect::MakeWH(kAccentWidth, view->GetHeight()), paint);
}

void CSampleRow::OnFocus() {
  focused_ = true;
  if (CView *view = GetView()) view->SetBackgroundColor(kFocusedColour);
}

void CSampleRow::OnBlur() {
  focused_ = false;
  if (CView *view = GetView()) view->SetBackgroundColor(kFieldColour);
}

bool CSampleRow::OnKey(UINT32 action) {
  FocusNavigation kind = FocusNavigation::Next;
  if (!NavigationOf(action, kind)) return false;
  CKeyListener *focus = GetInputDispatcher()->FocusManager();
  CView *target = nullptr;
  if (focus != nullptr) focus->Navigate(kind, &target);
  if (target != nullptr) GetEventLoop()->BroadcastSetFocus(target);
  return true;
}
