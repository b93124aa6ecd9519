// The focus manager: focus moves and key routing over the focus list.
#include "ui/runtime/focus/focus_manager.h"

#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/redraw_manager.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"

namespace {

// A blur handler may remove the view it is called on.
void Blur(CView *view) {
  Ref<CView> held(view);
  held->OnBlur();
}

}  // namespace

CFocusManager::CFocusManager() { AddViewLifetimeObserver(this); }

CFocusManager::~CFocusManager() { RemoveViewLifetimeObserver(this); }

void CFocusManager::AddFocusable(CView *view, bool enabled) { list_.Add(view, enabled); }

void CFocusManager::FocusFirst() {
  if (CView *first = list_.Navigate(FocusNavigation::FirstFocusable)) SetFocus(first);
}

void CFocusManager::EnsureFocus() {
  const FocusEntry *current = list_.Current();
  if (current == nullptr || !current->Enabled) FocusFirst();
}

void CFocusManager::SetFocus(CView *view) {
  if (view == nullptr) return;
  FocusEntry *entry = list_.Find(view);
  if (entry == nullptr || !entry->Enabled) return;
  if (FocusEntry *current = list_.Current()) {
    list_.SetCurrent(nullptr);
    if (current->View != nullptr) Blur(current->View);
  }
  // The blur may have changed the list: look the entry up again.
  entry = list_.Find(view);
  if (entry == nullptr || !entry->Enabled) return;
  list_.SetCurrent(entry);
  // A handler may remove the view it is called on.
  Ref<CView> held(view);
  held->OnFocus();
}

void CFocusManager::DropFocus(CView *view) {
  FocusEntry *current = list_.Current();
  if (view == nullptr || current == nullptr || list_.Find(view) != current) return;
  list_.SetCurrent(nullptr);
  Blur(view);
}

void CFocusManager::Reset() {
  FocusEntry *current = list_.Current();
  list_.SetCurrent(nullptr);
  if (current != nullptr && current->View != nullptr && !GetEventLoop()->Quit) Blur(current->View);
  list_.Clear();
}

void CFocusManager::MoveFocusable(std::span<CView *const> views) { list_.Reorder(views); }

void CFocusManager::InsertFocusables(CView *anchor, std::span<CView *const> views) { list_.Insert(anchor, views); }

void CFocusManager::RemoveFocusables(CView *anchor, std::span<CView *const> views) {
  CView *focused = list_.Navigate(FocusNavigation::Current);
  // A removed view that held the focus is told it lost it, once the list
  // is right again.
  Ref<CView> held(focused);
  if (list_.Remove(anchor, views) && held) Blur(held.get());
}

void CFocusManager::Navigate(FocusNavigation kind, CView **out) {
  if (out == nullptr) return;
  if (CView *answer = list_.Navigate(kind)) *out = answer;
}

void CFocusManager::OnViewDying(CView *view) { list_.Forget(view); }

CView *CFocusManager::KeyTarget() const {
  const FocusEntry *current = list_.Current();
  if (!current->View->GetPassKeysToNext()) return current->View;
  // The last entry has nobody to pass to and keeps the key.
  const FocusEntry *next = current->Newer;
  return next != nullptr && next->View != nullptr ? next->View : current->View;
}

void CFocusManager::OnKey(KeyAction action) {
  const FocusEntry *current = list_.Current();
  if (current == nullptr || current->View == nullptr) {
    if (CView *page = GetRedrawManager()->PageView()) {
      Ref<CView> held(page);
      held->OnKey(static_cast<UINT32>(action));
    }
    return;
  }
  // A handler may close the page and free the views it was called on.
  Ref<CView> focused(current->View);
  Ref<CView> target(KeyTarget());
  if (target->OnKey(static_cast<UINT32>(action))) return;
  for (Ref<CView> ancestor(focused->GetParent()); ancestor; ancestor = Ref<CView>(ancestor->GetParent()))
    if (ancestor->OnKey(static_cast<UINT32>(action))) return;
}
