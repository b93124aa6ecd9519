// The focusable views of the shown page in the order they were announced,
// each with an enabled flag, and the entry that holds the focus. The list
// only keeps order; telling views that they gained or lost the focus is the
// focus manager's job.
#pragma once

#include <span>

#include "platform/uefi/types.h"
#include "ui/runtime/loop/listeners.h"

class CView;

struct FocusEntry {
  bool Enabled = false;
  CView *View = nullptr;
  FocusEntry *Newer = nullptr;  // announced after this one: the next in focus order
  FocusEntry *Older = nullptr;  // announced before this one: the previous
};

class CFocusList {
 public:
  CFocusList() = default;
  CFocusList(const CFocusList &) = delete;
  CFocusList &operator=(const CFocusList &) = delete;
  ~CFocusList() { Clear(); }

  // The entry of a view: searched from the newest towards the oldest.
  FocusEntry *Find(const CView *view) const;

  // A known view only takes the new enabled flag; any other view, NULL
  // included, becomes the newest entry.
  void Add(CView *view, bool enabled);
  // New enabled entries for the views, in that order, right after
  // the anchor's entry. A view that already has an entry is moved there.
  // Nothing happens when the anchor has no entry.
  void Insert(const CView *anchor, std::span<CView *const> views);
  // Forgets the entries of the listed views, wherever they stand. Nothing
  // happens when the anchor or the last view has no entry. Returns true
  // when the current entry was among them (current is then cleared).
  bool Remove(const CView *anchor, std::span<CView *const> views);
  // Puts the listed views' entries into the given order, in the places the
  // run occupies. Every listed view must have an entry, each once.
  void Reorder(std::span<CView *const> views);
  // Forgets a dying view's entry. Returns true when it was current.
  bool Forget(const CView *view);
  void Clear();

  CView *Navigate(FocusNavigation query) const;

  FocusEntry *Current() const { return current_; }
  void SetCurrent(FocusEntry *entry) { current_ = entry; }
  FocusEntry *Oldest() const { return oldest_; }
  FocusEntry *Newest() const { return newest_; }
  UINT32 Count() const { return count_; }

 private:
  void Unlink(FocusEntry *entry);
  // Links entry right after position; position NULL puts it first.
  void LinkAfter(FocusEntry *position, FocusEntry *entry);
  // Unlinks and frees; clears current when it was the entry.
  bool Drop(FocusEntry *entry);

  FocusEntry *newest_ = nullptr;
  FocusEntry *oldest_ = nullptr;
  FocusEntry *current_ = nullptr;
  UINT32 count_ = 0;
};
