// Which view has the keyboard focus, and where key actions go. The event
// loop hands every key action to the one focus manager; pages announce
// their focusable views to it in page order and focus the first.
#pragma once

#include "ui/runtime/focus/focus_list.h"
#include "ui/runtime/loop/listeners.h"
#include "ui/runtime/views/view_lifetime.h"

class CView;

class CFocusManager : public CKeyListener, public CViewLifetimeObserver {
 public:
  CFocusManager();
  ~CFocusManager() override;
  CFocusManager(const CFocusManager &) = delete;
  CFocusManager &operator=(const CFocusManager &) = delete;

  // Sends the action to the focused view, then up its ancestors until one
  // handles it. A focused view that passes its keys on gives them to the
  // next entry, or keeps them when it is the last. Without a focus the
  // shown page's view gets the key.
  void OnKey(KeyAction action) override;
  void AddFocusable(CView *view, bool enabled) override;
  void FocusFirst() override;
  void MoveFocusable(std::span<CView *const> views) override;
  void InsertFocusables(CView *anchor, std::span<CView *const> views) override;
  void RemoveFocusables(CView *anchor, std::span<CView *const> views) override;
  void Reset() override;
  void EnsureFocus() override;
  void SetFocus(CView *view) override;
  void DropFocus(CView *view) override;
  void Navigate(FocusNavigation kind, CView **out) override;

  // A dying view leaves the list without being called.
  void OnViewDying(CView *view) override;

  const CFocusList &List() const { return list_; }

 private:
  CView *KeyTarget() const;

  CFocusList list_;
};
