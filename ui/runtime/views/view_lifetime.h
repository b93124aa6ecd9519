// Who must forget a view when it dies. The input dispatcher, the focus
// manager and the timers keep bare view pointers; each registers an
// observer here and drops its pointers when told, before the memory goes.
#pragma once

class CView;

class CViewLifetimeObserver {
 public:
  // Runs first thing in the dying view's destructor: the view's fields are
  // still intact, its children not yet removed (each child reports itself).
  virtual void OnViewDying(CView *view) = 0;

 protected:
  ~CViewLifetimeObserver() = default;
};

// Registering twice keeps one entry. Returns false when the table is full.
bool AddViewLifetimeObserver(CViewLifetimeObserver *observer);
void RemoveViewLifetimeObserver(CViewLifetimeObserver *observer);
void NotifyViewDying(CView *view);
