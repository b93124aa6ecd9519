// A growing little-endian byte buffer, the form builder's output medium.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/uefi/types.h"

namespace forms {

using Bytes = std::vector<uint8_t>;

inline void PutU8(Bytes &out, uint64_t value) { out.push_back(static_cast<uint8_t>(value)); }
inline void PutLittleEndian(Bytes &out, uint64_t value, unsigned width) {
  for (unsigned i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
inline void PutU16(Bytes &out, uint64_t value) { PutLittleEndian(out, value, 2); }
inline void PutU32(Bytes &out, uint64_t value) { PutLittleEndian(out, value, 4); }
inline void PutU64(Bytes &out, uint64_t value) { PutLittleEndian(out, value, 8); }
inline void PutGuid(Bytes &out, const EFI_GUID &guid) {
  PutU32(out, guid.Data1);
  PutU16(out, guid.Data2);
  PutU16(out, guid.Data3);
  for (uint8_t b : guid.Data4) out.push_back(b);
}
inline void PutBytes(Bytes &out, const Bytes &more) { out.insert(out.end(), more.begin(), more.end()); }
// An ASCII name with its terminating zero, as varstores carry it.
inline void PutAsciiZ(Bytes &out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

}  // namespace forms
