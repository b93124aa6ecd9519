// A powered-on simulated machine for the policy hooks, with helpers to put
// and read variables and to install stand-ins for the board's protocols.
#pragma once

#include <string>
#include <vector>

#include "tests/engine_util/util_machine_test.h"

class PolicyTest : public UtilMachineTest {
 protected:
  sim::Store &Store() { return *Machine().GetStore(); }
  void Put(std::u16string_view name, const EFI_GUID &guid, std::vector<UINT8> data, UINT32 attributes = 7) {
    Store().Set(name, guid, attributes, std::move(data));
  }
  const sim::StoredVariable *Find(std::u16string_view name, const EFI_GUID &guid) { return Store().Find(name, guid); }
  // Installs interface on a new handle and returns the handle.
  EFI_HANDLE Install(const EFI_GUID &protocol, void *interface) {
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(BS()->InstallProtocolInterface(&handle, &protocol, EFI_NATIVE_INTERFACE, interface), EFI_SUCCESS);
    return handle;
  }
};

inline std::vector<UINT8> Le(UINT64 value, int bytes) {
  std::vector<UINT8> out;
  out.reserve(bytes);
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<UINT8>(value >> (8 * i)));
  return out;
}

inline UINT64 FromLe(const std::vector<UINT8> &bytes) {
  UINT64 value = 0;
  for (size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
  return value;
}
