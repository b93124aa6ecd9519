#include "ui/widgets/option_cursor.h"

void OptionCursor::Reset(UINT32 optionCount, bool hiddenThird) {
  hiddenThird_ = hiddenThird;
  rows_ = hiddenThird && optionCount > 0 ? optionCount - 1 : optionCount;
  const UINT32 last = rows_ > 0 ? rows_ - 1 : 0;
  if (chosen_ > last) chosen_ = last;
  if (highlighted_ > last) highlighted_ = last;
}

bool OptionCursor::Choose(INT64 index) {
  if (index < 0 || index >= static_cast<INT64>(rows_)) return false;
  chosen_ = static_cast<UINT32>(index);
  highlighted_ = chosen_;
  return true;
}

void OptionCursor::Highlight(UINT32 index) {
  if (index < rows_) highlighted_ = index;
}

bool OptionCursor::Up(UINT32 *row) const {
  if (Empty() || highlighted_ == 0) return false;
  *row = highlighted_ - 1;
  return true;
}

bool OptionCursor::Down(UINT32 *row) const {
  if (Empty() || highlighted_ + 1 >= rows_) return false;
  *row = highlighted_ + 1;
  return true;
}

bool OptionCursor::First(UINT32 *row) const {
  if (Empty()) return false;
  *row = 0;
  return true;
}

bool OptionCursor::Last(UINT32 *row) const {
  if (Empty()) return false;
  *row = rows_ - 1;
  return true;
}

bool OptionCursor::StepChoice(bool forward) {
  if (Empty()) return false;
  const UINT32 last = rows_ - 1;
  if (forward) {
    highlighted_ = highlighted_ >= last ? 0 : highlighted_ + 1;
  } else {
    highlighted_ = highlighted_ == 0 ? last : highlighted_ - 1;
  }
  chosen_ = highlighted_;
  return true;
}
