/*
 * Keeps an owned, growing array of distinct strings, in the order they were added.
 */
#include "board/change_log/change_entries.h"

#include "platform/strings.h"

namespace {

constexpr UINT32 kFirstCapacity = 16;

}  // namespace

bool ChangeEntries::Contains(const CHAR16 *text) const {
  for (UINT32 index = 0; index < count_; ++index) {
    if (StrCmp(entries_[index], text) == 0) return true;
  }
  return false;
}

bool ChangeEntries::Append(PoolPtr<CHAR16> entry) {
  // A refused entry is freed with the parameter, so the caller has nothing to clean up.
  if (!entry || Contains(entry.get())) return false;
  if (count_ == capacity_) {
    // The capacity goes 16, 32, 64 and so on.
    const UINT32 capacity = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
    void *grown = ReallocatePoolCopy(entries_, sizeof(CHAR16 *) * capacity_, sizeof(CHAR16 *) * capacity);
    if (grown == nullptr) return false;
    // Replaced only after the growth succeeded, so a failure leaves the list as it was.
    entries_ = static_cast<CHAR16 **>(grown);
    capacity_ = capacity;
  }
  // From here the array owns the string, and Clear frees it.
  entries_[count_++] = entry.release();
  return true;
}

void ChangeEntries::Clear() {
  for (UINT32 index = 0; index < count_; ++index) FreePoolAndNull(entries_[index]);
  FreePoolAndNull(entries_);
  count_ = 0;
  capacity_ = 0;
}
