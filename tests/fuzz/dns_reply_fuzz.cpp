// Fuzz entry for the DNS reply check: any input is the reply to the A query
// for the update server's name. A read outside it is the address
// sanitizer's to catch; an address taken from a reply that is refused, or
// a status the check does not promise, stops the run here.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/fuzz/fuzz_machine.h"
#include "tests/fuzz/wire_fuzz_records.h"
#include "update/net/dns_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::Machine();
  static const std::vector<UINT8> query = wire_fuzz::DnsQuery();
  constexpr EFI_IPv4_ADDRESS kUntouched = {{0xA5, 0xA5, 0xA5, 0xA5}};
  EFI_IPv4_ADDRESS address = kUntouched;
  const EFI_STATUS status = ParseDnsReply(std::span<const UINT8>(data, size), query, &address);
  fuzz::Require(status == EFI_SUCCESS || status == EFI_NOT_FOUND || status == EFI_PROTOCOL_ERROR);
  if (status != EFI_SUCCESS) {
    for (int i = 0; i < 4; ++i) fuzz::Require(address.Addr[i] == kUntouched.Addr[i]);
  }
  return 0;
}
