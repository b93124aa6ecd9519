// The PPPoE session-data record that the setup driver's updater publishes
// while its PPP session is up: the addresses and header values that this
// link driver needs to carry IPv4 over the session.
#pragma once

#include "platform/uefi/protocols/service_binding.h"
#include "platform/uefi/types.h"

namespace board::pppoe_net {

inline constexpr EFI_GUID kSessionRecordGuid = {
    0xA9ED37BF, 0x4A20, 0x469B, {0x86, 0xC2, 0xB9, 0x0F, 0xB6, 0xF3, 0xF7, 0xF4}};

inline constexpr UINTN kMacSize = 6;

#pragma pack(push, 1)
struct SessionRecord {
  UINT8 Active;
  UINT8 ClientAddress[kMacSize];
  UINT8 ServerAddress[kMacSize];
  UINT8 Reserved;
  UINT16 EtherType;  // little-endian
  UINT8 VerType;
  UINT8 Code;
  UINT8 SessionId[2];  // as on the wire
  UINT16 PppProtocol;  // little-endian
};
#pragma pack(pop)
static_assert(sizeof(SessionRecord) == 22);

}  // namespace board::pppoe_net
