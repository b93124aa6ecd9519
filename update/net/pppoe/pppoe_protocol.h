// The updater's PPPoE client as a protocol: the connection settings, the
// per-adapter service record, the session addresses, and the session-data
// record that the platform's network driver reads to carry IPv4 over the
// session.
#pragma once

#include "platform/uefi/protocols/managed_network.h"
#include "platform/uefi/types.h"

inline constexpr EFI_GUID gKelmPppoeProtocolGuid = {
    0x22F737C9, 0xF55B, 0x4DAF, {0xAC, 0x4E, 0xD7, 0x5E, 0xB6, 0x0F, 0xE6, 0x5A}};
inline constexpr EFI_GUID gKelmPppoeDataGuid = {
    0xA9ED37BF, 0x4A20, 0x469B, {0x86, 0xC2, 0xB9, 0x0F, 0xB6, 0xF3, 0xF7, 0xF4}};

struct PppEnvironment;
struct PppoeRxRecord;

inline constexpr UINTN kLoginFieldSize = 41;  // 40 characters and a NUL

enum class PppoeState : UINT16 { Idle = 0, PadiSent = 1, PadrSent = 2, Session = 3, PadtReceived = 4 };

enum class PppoeFailure : UINT16 { None = 0, Discovery = 1, Lcp = 2, Pap = 3, Chap = 4, Ipcp = 5 };

// Connection settings: the caller writes the account, PPPOEInit the rest.
struct PppoeConfig {
  CHAR8 *ServiceName = nullptr;  // not terminated
  UINT32 ServiceNameLength = 0;
  UINT8 *ACName = nullptr;
  UINT32 ACNameLength = 0;
  UINT8 *ACCookie = nullptr;
  UINT32 ACCookieLength = 0;
  UINT32 RetryCount = 0;
  UINT16 LcpRequestLength = 0;
  UINT16 Mru = 0;
  UINT8 LoginNameLength = 0;
  UINT8 LoginPasswordLength = 0;
  CHAR8 Login_Name[kLoginFieldSize] = {};
  CHAR8 Login_Password[kLoginFieldSize] = {};
  UINT8 PrimaryDns[4] = {};
  UINT8 SecondaryDns[4] = {};
};

struct PppoeSessionInfo {
  EFI_MAC_ADDRESS ServerAddress = {};
  EFI_MAC_ADDRESS ClientAddress = {};
  UINT8 SessionId[2] = {};  // as on the wire
};

struct PppoeService {
  EFI_SERVICE_BINDING_PROTOCOL *MnpServiceBinding = nullptr;
  EFI_MANAGED_NETWORK_PROTOCOL *Mnp = nullptr;
  EFI_SERVICE_BINDING_PROTOCOL *Ip4ServiceBinding = nullptr;
  void *Ip4 = nullptr;
  EFI_SIMPLE_NETWORK_MODE SnpMode = {};
  EFI_HANDLE Ip4ChildHandle = nullptr;
  EFI_HANDLE MnpChildHandle = nullptr;
  EFI_HANDLE ImageHandle = nullptr;
  EFI_MANAGED_NETWORK_CONFIG_DATA MnpConfigData = {};
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN *RxToken = nullptr;
  PppoeRxRecord *RxRecord = nullptr;
  EFI_EVENT TimerEvent = nullptr;
  volatile PppoeState PPPOEState = PppoeState::Idle;
  volatile PppoeFailure PPPOEFailure = PppoeFailure::None;
  UINT32 PPPOEHostUniq = 0;
  UINT32 SessionFrameCount = 0;
  PppoeSessionInfo *SessionInfo = nullptr;
  const UINT8 *DiscoveryFrame = nullptr;
  PppEnvironment *Ppp = nullptr;
  PppoeConfig *Config = nullptr;
};

struct KelmPppoeProtocol;

using PppoeDeviceHandle = EFI_STATUS(EFIAPI *)(KelmPppoeProtocol *This, UINTN *Count, EFI_HANDLE **Buffer);
using PppoeInit = EFI_STATUS(EFIAPI *)(KelmPppoeProtocol *This, EFI_HANDLE Nic, PppoeService **Service,
                                       PppoeConfig *Config);
using PppoeDiscovery = EFI_STATUS(EFIAPI *)(KelmPppoeProtocol *This, PppoeService *Service);
using PppoeSession = EFI_STATUS(EFIAPI *)(KelmPppoeProtocol *This, PppoeService *Service, UINT8 *Address, UINT8 *Dns);
using PppoeStop = EFI_STATUS(EFIAPI *)(KelmPppoeProtocol *This, PppoeService *Service);

struct KelmPppoeProtocol {
  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  PppoeDeviceHandle DeviceHandle;
  PppoeInit PPPOEInit;
  PppoeDiscovery Discovery;
  PppoeSession Session;
  PppoeStop Stop;
};

// The one instance; the installer fills ImageHandle and Handle.
extern KelmPppoeProtocol gKelmPppoeProtocol;

#pragma pack(push, 1)
// The session-data record: read by the platform's network driver.
struct KelmPppoeData {
  UINT8 Active;
  UINT8 ClientAddress[6];
  UINT8 ServerAddress[6];
  UINT8 Reserved;
  UINT16 EtherType;  // 0x8864, little-endian
  UINT8 VerType;
  UINT8 Code;
  UINT8 SessionId[2];  // as on the wire
  UINT16 PppProtocol;  // 0x0021, little-endian
};
#pragma pack(pop)
static_assert(sizeof(KelmPppoeData) == 22);

inline constexpr UINT16 kPppProtocolIpv4 = 0x0021;
