// Which row of an option list holds the value (chosen) and which has the
// highlight, and how the list's keys move them. Both indexes always name
// a shown row, or are 0 in an empty list; a list with a hidden third
// option shows two rows. The list asks the cursor where to go and then
// moves its rows' highlight and scrolls.
#pragma once

#include "platform/uefi/types.h"

// At most this many rows fill the list's height.
inline constexpr UINT32 kMaxVisibleOptionRows = 10;

class OptionCursor {
 public:
  // A new payload: count options, the third hidden or not. Indexes past the
  // new rows are pulled back to the last one.
  void Reset(UINT32 optionCount, bool hiddenThird);

  // Rows shown; the last reachable index is RowCount() - 1.
  UINT32 RowCount() const { return rows_; }
  bool Empty() const { return rows_ == 0; }
  bool HiddenThird() const { return hiddenThird_; }
  // Rows whose heights give the list's height.
  UINT32 VisibleRows() const { return rows_ < kMaxVisibleOptionRows ? rows_ : kMaxVisibleOptionRows; }

  UINT32 Chosen() const { return chosen_; }
  UINT32 Highlighted() const { return highlighted_; }
  // A value naming a row: it becomes chosen and highlighted. Anything else
  // is ignored (false).
  bool Choose(INT64 index);
  void Highlight(UINT32 index);

  // The row the key moves the highlight to; false when it stays.
  bool Up(UINT32 *row) const;
  bool Down(UINT32 *row) const;
  bool First(UINT32 *row) const;
  bool Last(UINT32 *row) const;
  // PageUp: from the highlighted row upwards, the first row for which
  // hiddenAbove says it lies above the viewport, then a page further.
  template <typename Predicate>
  bool PageUp(Predicate hiddenAbove, UINT32 *row) const;
  template <typename Predicate>
  bool PageDown(Predicate hiddenBelow, UINT32 *row) const;

  // "+" and "-": the next or previous row with wrap-around; the value
  // moves with the highlight. False in an empty list.
  bool StepChoice(bool forward);
  // Esc: the highlight goes back to the chosen row.
  void ReturnToChosen() { highlighted_ = chosen_; }

 private:
  UINT32 rows_ = 0;
  bool hiddenThird_ = false;
  UINT32 chosen_ = 0;
  UINT32 highlighted_ = 0;
};

template <typename Predicate>
bool OptionCursor::PageUp(Predicate hiddenAbove, UINT32 *row) const {
  if (hiddenThird_ || Empty() || highlighted_ == 0) return false;
  for (UINT32 candidate = highlighted_ + 1; candidate-- > 0;) {
    if (!hiddenAbove(candidate)) continue;
    const UINT32 page = VisibleRows() - 1;
    *row = candidate > page ? candidate - page : 0;
    return true;
  }
  return false;
}

template <typename Predicate>
bool OptionCursor::PageDown(Predicate hiddenBelow, UINT32 *row) const {
  if (hiddenThird_ || Empty()) return false;
  for (UINT32 candidate = highlighted_; candidate < rows_; ++candidate) {
    if (!hiddenBelow(candidate)) continue;
    const UINT32 target = candidate + VisibleRows() - 1;
    *row = target < rows_ ? target : rows_ - 1;
    return true;
  }
  return false;
}
