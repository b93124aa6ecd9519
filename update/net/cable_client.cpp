// DHCP through IPv4 Config 2.
#include "update/net/cable_client.h"

#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"

namespace {

// Between two looks at the address the firmware's timers run.
constexpr UINTN kDhcpPollMicroseconds = 10'000;
// The interface information is read every tenth of a second.
constexpr UINTN kDhcpPassesPerRead = 10;
// Reads of the interface information that may find it grown since its
// size was asked.
constexpr UINTN kInterfaceInfoReads = 3;

void EFIAPI Ip4Config2Callback(EFI_EVENT event, void *context) {
  DebugTrace(kNetTraceLevel, "Ip4Config2Callback Event: 0x%x\n", event);
  *static_cast<volatile UINT8 *>(context) = 1;
}

EFI_STATUS EFIAPI DeviceHandle(KelmCableProtocol *, UINTN *count, EFI_HANDLE **handles) {
  if (count == nullptr || handles == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = gBS->LocateHandleBuffer(ByProtocol, &gEfiIp4Config2ProtocolGuid, nullptr, count, handles);
  if (EFI_ERROR(status)) DebugTrace(kNetTraceLevel, "Locate Handle Buffer support Ip4 Config2 = %r\n", status);
  return status;
}

// The interface information, read when the stack reported a change; the
// pool block is the caller's. A lease that comes between the question of
// the size and the read brings its routes and makes the information
// larger: the read is made again at the size the stack then gives.
EFI_STATUS ReadInterfaceInfo(EFI_IP4_CONFIG2_PROTOCOL *config, PoolPtr<EFI_IP4_CONFIG2_INTERFACE_INFO> &info) {
  UINTN size = 0;
  EFI_STATUS status = config->GetData(config, Ip4Config2DataTypeInterfaceInfo, &size, nullptr);
  DebugTrace(kNetTraceLevel, "GetData DataSize=%d\n", size);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_ERROR(status) ? status : EFI_PROTOCOL_ERROR;
  for (UINTN read = 0; read < kInterfaceInfoReads && status == EFI_BUFFER_TOO_SMALL; ++read) {
    if (size < sizeof(EFI_IP4_CONFIG2_INTERFACE_INFO)) return EFI_PROTOCOL_ERROR;
    info = PoolPtr<EFI_IP4_CONFIG2_INTERFACE_INFO>::AllocateZero(size);
    if (!info) return EFI_OUT_OF_RESOURCES;
    status = config->GetData(config, Ip4Config2DataTypeInterfaceInfo, &size, info.get());
    DebugTrace(kNetTraceLevel, "ipconfig2 GetData Status=%r\n", status);
  }
  return status;
}

// Waits for a non-zero address. The stack also notifies when the address
// is cleared, and may set the address without a further notification, so
// the information is read after each notification and every poll period.
EFI_STATUS WaitForLease(EFI_IP4_CONFIG2_PROTOCOL *config, volatile UINT8 &interfaceFlag,
                        PoolPtr<EFI_IP4_CONFIG2_INTERFACE_INFO> &info) {
  EFI_TIME reference = {};
  EFI_STATUS status = gRT->GetTime(&reference, nullptr);
  if (EFI_ERROR(status)) return status;
  UINTN seconds = 0;
  for (UINTN pass = 0;; ++pass) {
    if (interfaceFlag != 0 || pass % kDhcpPassesPerRead == 0) {
      interfaceFlag = 0;
      status = ReadInterfaceInfo(config, info);
      if (EFI_ERROR(status)) return status;
      if (!IsZeroAddress(info->StationAddress)) return EFI_SUCCESS;
    }
    EFI_TIME now = {};
    status = gRT->GetTime(&now, nullptr);
    if (EFI_ERROR(status)) return status;
    if (now.Second != reference.Second) {
      reference = now;
      if (++seconds == kDhcpSecondsLimit) {
        DebugTrace(kNetTraceLevel, "DHCP time out in %ds\n", kDhcpSecondsLimit);
        return EFI_TIMEOUT;
      }
    }
    gBS->Stall(kDhcpPollMicroseconds);
  }
}

struct DataEvent {
  EFI_IP4_CONFIG2_DATA_TYPE Type;
  EFI_EVENT Event = nullptr;
  volatile UINT8 Flag = 0;
};

EFI_STATUS EFIAPI Start(KelmCableProtocol *self, EFI_HANDLE nic, IpInfo *out) {
  if (self == nullptr || nic == nullptr || out == nullptr) return EFI_INVALID_PARAMETER;
  EFI_IP4_CONFIG2_PROTOCOL *config = nullptr;
  EFI_STATUS status =
      gBS->OpenProtocol(nic, &gEfiIp4Config2ProtocolGuid, reinterpret_cast<void **>(&config), self->ImageHandle, nic,
                        EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE);
  if (EFI_ERROR(status)) {
    DebugTrace(kNetTraceLevel, "Locate Ip4 Config2 Protocol Fail -%r\n", status);
    return status;
  }
  DataEvent events[] = {{Ip4Config2DataTypePolicy}, {Ip4Config2DataTypeInterfaceInfo}};
  for (DataEvent &e : events) {
    status =
        gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Ip4Config2Callback, const_cast<UINT8 *>(&e.Flag), &e.Event);
    if (EFI_ERROR(status)) {
      e.Event = nullptr;
      DebugTrace(kNetTraceLevel, "Cable_Init CreateEvent fail -%r\n", status);
      break;
    }
  }
  PoolPtr<EFI_IP4_CONFIG2_INTERFACE_INFO> info;
  if (!EFI_ERROR(status)) {
    DebugTrace(kNetTraceLevel, "Cable_Init EventPolicy=0x%x\n", events[0].Event);
    DebugTrace(kNetTraceLevel, "Cable_Init EventInterfaceInfo=0x%x\n", events[1].Event);
    for (DataEvent &e : events)
      DebugTrace(kNetTraceLevel, "RegisterDataNotify Status=%r\n", config->RegisterDataNotify(config, e.Type, e.Event));
    // Static, then DHCP: the stack starts DHCP afresh even when the
    // adapter was on DHCP before.
    for (EFI_IP4_CONFIG2_POLICY policy : {Ip4Config2PolicyStatic, Ip4Config2PolicyDhcp})
      DebugTrace(kNetTraceLevel, "SetData Status=%r\n",
                 config->SetData(config, Ip4Config2DataTypePolicy, sizeof policy, &policy));
    status = WaitForLease(config, events[1].Flag, info);
  }
  if (!EFI_ERROR(status)) {
    const UINTN routeBytes = static_cast<UINTN>(info->RouteTableSize) * sizeof(EFI_IP4_ROUTE_TABLE);
    EFI_IP4_ROUTE_TABLE *routes = nullptr;
    if (routeBytes != 0) {
      routes = static_cast<EFI_IP4_ROUTE_TABLE *>(AllocateCopyPool(routeBytes, info->RouteTable));
      if (routes == nullptr) status = EFI_OUT_OF_RESOURCES;
    }
    if (!EFI_ERROR(status)) {
      out->StationAddress = info->StationAddress;
      out->SubnetMask = info->SubnetMask;
      out->RouteTableSize = info->RouteTableSize;
      out->RouteTable = routes;
      DebugTrace(kNetTraceLevel, "DHCP(%s) -%r\n", info->Name, status);
    }
  }
  for (DataEvent &e : events) {
    if (e.Event == nullptr) continue;
    config->UnregisterDataNotify(config, e.Type, e.Event);
    gBS->CloseEvent(e.Event);
  }
  gBS->CloseProtocol(nic, &gEfiIp4Config2ProtocolGuid, self->ImageHandle, nic);
  return status;
}

EFI_STATUS EFIAPI Stop(KelmCableProtocol *) { return EFI_SUCCESS; }

}  // namespace

KelmCableProtocol gKelmCableProtocol = {nullptr, DeviceHandle, Start, Stop};
