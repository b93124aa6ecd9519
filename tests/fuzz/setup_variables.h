// What the setup variables entry and its seed builder share: the built
// setup-data blob, loaded as the driver's own firmware file hands it over,
// and the input's records. A record is a selector byte, a 16-bit
// little-endian length and the bytes: the selector names a variable of the
// blob's table (modulo the table's size plus two), or, past the table, the
// standard or the manufacturing defaults store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/defaults/defaults_tables.h"
#include "engine/core/setup_data.h"
#include "platform/pool.h"
#include "platform/services.h"

namespace setup_fuzz {

inline constexpr UINT32 kStoreAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr size_t kDefaultsStores = 2;

inline bool LoadBuiltSetupData(const char *path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<UINT8> section{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (section.size() <= sizeof(EFI_GUID)) return false;
  gSetupDataSectionSize = section.size();
  gSetupDataSection = static_cast<UINT8 *>(AllocateCopyPool(section.size(), section.data()));
  gSetupDataBlob = gSetupDataSection + sizeof(EFI_GUID);
  return ParseSetupDataHeader() == EFI_SUCCESS;
}

inline void Append(std::vector<uint8_t> &out, size_t selector, const std::vector<uint8_t> &bytes) {
  out.push_back(static_cast<uint8_t>(selector));
  out.push_back(static_cast<uint8_t>(bytes.size()));
  out.push_back(static_cast<uint8_t>(bytes.size() >> 8));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The name of a table variable, terminated.
inline void NameOf(const VariableInfo &info, CHAR16 (&name)[sizeof(VariableInfo::Name) / sizeof(CHAR16) + 1]) {
  for (size_t i = 0; i + 1 < sizeof(name) / sizeof(CHAR16); ++i) name[i] = info.Name[i];
  name[sizeof(name) / sizeof(CHAR16) - 1] = 0;
}

// Stores every record of the input where it belongs.
inline void StoreRecords(const uint8_t *data, size_t size) {
  const size_t choices = SetupVariableCount() + kDefaultsStores;
  size_t at = 0;
  while (at + 3 <= size) {
    const size_t selector = data[at] % choices;
    const size_t length = data[at + 1] | size_t{data[at + 2]} << 8;
    at += 3;
    if (length > size - at) break;
    void *bytes = const_cast<uint8_t *>(data + at);
    at += length;
    if (selector >= SetupVariableCount()) {
      const CHAR16 *store = selector == SetupVariableCount() ? kStdDefaultsName : kMfgDefaultsName;
      gRT->SetVariable(const_cast<CHAR16 *>(store), const_cast<EFI_GUID *>(&kDefaultsStoreGuid), kStoreAttributes,
                       length, bytes);
      continue;
    }
    VariableInfo *info = SetupVariableInfo(static_cast<UINT32>(selector));
    if (info == nullptr) continue;
    CHAR16 name[sizeof(VariableInfo::Name) / sizeof(CHAR16) + 1];
    NameOf(*info, name);
    gRT->SetVariable(name, &info->VendorGuid, kStoreAttributes, length, bytes);
  }
}

}  // namespace setup_fuzz
