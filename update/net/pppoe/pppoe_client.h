// The PPPoE client's own routines behind KelmPppoeProtocol: discovery,
// framing, the receive path and the 0.5-second timer (pppoe_discovery),
// and the session stage (pppoe_session).
#pragma once

#include "update/net/pppoe/pppoe_protocol.h"
#include "update/net/pppoe/pppoe_wire.h"

// The receive record armed with MNP: handler, service and token.
struct PppoeRxRecord {
  void (*Handler)(EFI_STATUS status, PppoeService *service) = nullptr;
  PppoeService *Service = nullptr;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN Token = {};
};

EFI_STATUS EFIAPI PppoeDeviceHandleImpl(KelmPppoeProtocol *This, UINTN *count, EFI_HANDLE **buffer);
EFI_STATUS EFIAPI PppoeInitImpl(KelmPppoeProtocol *This, EFI_HANDLE nic, PppoeService **service, PppoeConfig *config);
EFI_STATUS EFIAPI PppoeDiscoveryImpl(KelmPppoeProtocol *This, PppoeService *service);
EFI_STATUS EFIAPI PppoeSessionImpl(KelmPppoeProtocol *This, PppoeService *service, UINT8 *address, UINT8 *dns);
// Ends the connection and releases the service with all that its init
// made (the network children, the PPP records): the caller forgets it.
EFI_STATUS EFIAPI PppoeStopImpl(KelmPppoeProtocol *This, PppoeService *service);
void ReleaseService(PppoeService *service);

EFI_STATUS ConfigureMnp(PppoeService *service, pppoe::EtherType type);
void PPPOE_Send_PADI(PppoeService *service, PppoeConfig *config);
void PPPOE_Send_PADR(PppoeService *service, PppoeConfig *config);
void PPPOE_Send_PADT(PppoeService *service, PppoeConfig *config);
// Transmits a whole frame (LENGTH + 20 bytes) and takes ownership of it.
EFI_STATUS PPPOE_Send_Frame(PppoeService *service, UINT8 *frame);
void PPPOETerminate(PppoeService *service);
void PPPOEReceiveDiscovery(PppoeService *service, UINT32 size);
void PPPOEReceiveSession(PppoeService *service, const UINT8 *frame, UINT32 size);
EFI_STATUS Init_MnpConfig(PppoeService *service);
// A trace line with at most 30 payload bytes of the frame, and none of an
// authentication packet, whose payload carries the account's secrets.
void TraceFrame(const CHAR8 *direction, const UINT8 *frame, UINTN size);
