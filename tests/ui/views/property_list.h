// A property list laid out as the node code builds it: each record's value
// in the same block, right after the record.
#pragma once

#include <cstring>
#include <new>
#include <vector>

#include "ui/runtime/views/property_record.h"

namespace view_test {

class PropertyList {
 public:
  PropertyList &Add(UINT32 id, std::vector<UINT8> value) {
    auto &block = blocks_.emplace_back(sizeof(PropertyRecord) + value.size());
    auto *record = new (block.data()) PropertyRecord{id, static_cast<UINT16>(value.size()), nullptr};
    std::memcpy(block.data() + sizeof(PropertyRecord), value.data(), value.size());
    if (!records_.empty()) records_.back()->Next = record;
    records_.push_back(record);
    return *this;
  }
  PropertyList &AddU8(UINT32 id, UINT8 v) { return Add(id, {v}); }
  PropertyList &AddU32(UINT32 id, UINT32 v) {
    return Add(id, {UINT8(v), UINT8(v >> 8), UINT8(v >> 16), UINT8(v >> 24)});
  }
  const PropertyRecord *Head() const { return records_.empty() ? nullptr : records_.front(); }

 private:
  std::vector<std::vector<UINT8>> blocks_;
  std::vector<PropertyRecord *> records_;
};

}  // namespace view_test
