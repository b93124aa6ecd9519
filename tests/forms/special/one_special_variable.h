// A setup data section whose GUID records are one special variable, as the
// engine finds it when the board names a driver's store for a special job.
#pragma once

#include <vector>

#include "engine/core/setup_data.h"
#include "engine/forms/special/special_variables.h"

namespace special_test {

// Lays the record out in section, after the list's GUID and its header of
// count and first offset, and points the engine's setup data at it.
inline void UseSpecialVariable(std::vector<UINT8> &section, const SpecialVariableRecord &record) {
  section.assign(sizeof(EFI_GUID), 0);
  const UINT32 header[2] = {1, sizeof(header)};
  const auto *bytes = reinterpret_cast<const UINT8 *>(header);
  section.insert(section.end(), bytes, bytes + sizeof(header));
  bytes = reinterpret_cast<const UINT8 *>(&record);
  section.insert(section.end(), bytes, bytes + sizeof(record));
  gSetupDataSection = section.data();
  gSetupDataSectionSize = section.size();
  gSetupDataGuidRecords = section.data() + sizeof(EFI_GUID);
}

// The engine is left without setup data, as the next test expects.
inline void ForgetSetupData() {
  gSetupDataSection = nullptr;
  gSetupDataSectionSize = 0;
  gSetupDataGuidRecords = nullptr;
}

}  // namespace special_test
