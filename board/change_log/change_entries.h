// The settings the user changed in this run of the setup, as the lines of
// the save summary: "prompt [stored value]->[new value]", each line once.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

class ChangeEntries {
 public:
  ChangeEntries() = default;
  ChangeEntries(const ChangeEntries &) = delete;
  ChangeEntries &operator=(const ChangeEntries &) = delete;
  ~ChangeEntries() { Clear(); }

  // Takes the entry unless an identical one is listed. False when it was
  // not taken (a duplicate, or no memory for the list).
  bool Append(PoolPtr<CHAR16> entry);
  bool Contains(const CHAR16 *text) const;
  UINT32 Count() const { return count_; }
  const CHAR16 *At(UINT32 index) const { return index < count_ ? entries_[index] : nullptr; }
  void Clear();

 private:
  CHAR16 **entries_ = nullptr;
  UINT32 count_ = 0;
  UINT32 capacity_ = 0;
};
