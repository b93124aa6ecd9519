// Fuzz entry for the NVAR defaults stores: any input is a store, and the
// variables a setup reads from one are looked up in it the way GetVariable
// is used, first for the size and then into a buffer of exactly that size.
// A read outside the store or the buffer is the address sanitizer's to
// catch; the two answers disagreeing stops the run here.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/defaults/nvar_store.h"
#include "platform/memory.h"
#include "tests/fuzz/fuzz_machine.h"
#include "tests/fuzz/wire_fuzz_records.h"

namespace {

EFI_GUID GuidOf(const uint8_t (&bytes)[16]) {
  EFI_GUID guid;
  CopyMem(&guid, bytes, sizeof(guid));
  return guid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::Machine();
  NvarStoreInfo store;
  store.Base = data;
  store.Size = size;
  InitNvarStoreInfo(store, 0);
  fuzz::Require(store.Empty ? store.Current == size : store.Current < size);
  const EFI_GUID setup = GuidOf(wire_fuzz::kSetupGuid);
  const EFI_GUID other = GuidOf(wire_fuzz::kOtherGuid);
  struct Lookup {
    const CHAR16 *Name;
    const EFI_GUID *Guid;
  };
  for (const Lookup &lookup :
       {Lookup{u"Setup", &setup}, Lookup{u"Lang", &other}, Lookup{u"Timeout", &setup}, Lookup{u"", &setup}}) {
    UINTN needed = 0;
    const EFI_STATUS first = FindNvarVariable(lookup.Name, lookup.Guid, nullptr, &needed, nullptr, store);
    fuzz::Require(first == EFI_NOT_FOUND || first == EFI_BUFFER_TOO_SMALL || (first == EFI_SUCCESS && needed == 0));
    if (first != EFI_BUFFER_TOO_SMALL) continue;
    fuzz::Require(needed != 0 && needed <= size);
    std::unique_ptr<UINT8[]> buffer(new UINT8[needed]);
    UINTN got = needed;
    fuzz::Require(FindNvarVariable(lookup.Name, lookup.Guid, nullptr, &got, buffer.get(), store) == EFI_SUCCESS);
    fuzz::Require(got == needed);
  }
  return 0;
}
