// The input of the PPPoE entry: the frames a concentrator sends, in groups,
// each group the answer to one frame of the client. On the wire of the
// input a frame is its 16-bit little-endian length and its bytes; a length
// of 0 ends a group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pppoe_fuzz {

using Frame = std::vector<uint8_t>;
using Group = std::vector<Frame>;

inline std::vector<Group> Split(const uint8_t *data, size_t size) {
  std::vector<Group> groups(1);
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t length = data[at] | size_t{data[at + 1]} << 8;
    at += 2;
    if (length == 0) {
      groups.emplace_back();
      continue;
    }
    if (length > size - at) break;
    groups.back().emplace_back(data + at, data + at + length);
    at += length;
  }
  return groups;
}

inline void AppendFrame(std::vector<uint8_t> &out, const Frame &frame) {
  out.push_back(static_cast<uint8_t>(frame.size()));
  out.push_back(static_cast<uint8_t>(frame.size() >> 8));
  out.insert(out.end(), frame.begin(), frame.end());
}

inline void EndGroup(std::vector<uint8_t> &out) {
  out.push_back(0);
  out.push_back(0);
}

}  // namespace pppoe_fuzz
