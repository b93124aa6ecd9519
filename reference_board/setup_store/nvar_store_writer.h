// Writes a defaults store: the variable data of "StdDefaults" and
// "MfgDefaults", in the record layout that engine/core/defaults/nvar_store.h
// describes. Every record the board writes is a valid first version with
// the vendor GUID inline and a checksummed extended header, so that a
// damaged record is refused by the reader rather than taken as a default.
#pragma once

#include <span>

#include "platform/uefi/types.h"

namespace board {

class NvarStoreWriter {
 public:
  explicit NvarStoreWriter(std::span<UINT8> store) : store_(store) {}

  // Appends a record; false (and the store unchanged) when it does not fit
  // or the name is empty.
  bool Add(const CHAR16 *name, const EFI_GUID &guid, std::span<const UINT8> data);
  // The bytes written so far: the store's content.
  std::span<const UINT8> Written() const { return store_.first(used_); }

 private:
  std::span<UINT8> store_;
  UINTN used_ = 0;
};

}  // namespace board
