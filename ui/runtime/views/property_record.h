// One entry of a setup node's property list: an id, a value of `Length`
// bytes that follows the record in the same pool block, and the next
// record. The node owns the list; controls only read it.
#pragma once

#include <span>

#include "platform/uefi/types.h"

struct PropertyRecord {
  UINT32 Id = 0;
  UINT16 Length = 0;
  PropertyRecord *Next = nullptr;

  std::span<const UINT8> Value() const { return {reinterpret_cast<const UINT8 *>(this + 1), Length}; }
  std::span<UINT8> Value() { return {reinterpret_cast<UINT8 *>(this + 1), Length}; }
};
static_assert(sizeof(PropertyRecord) == 16, "the value starts 16 bytes into the block");
