#include "reference_board/pppoe_net/pppoe_net.h"

#include "platform/services.h"
#include "reference_board/pppoe_net/session_link.h"

namespace board::pppoe_net {
namespace {

EFI_EVENT gAdapterArrival = nullptr;
void *gAdapterRegistration = nullptr;
EFI_EVENT gRecordArrival = nullptr;
void *gRecordRegistration = nullptr;

// Every adapter there is; attaching twice is harmless.
void EFIAPI OnAdapterArrival(EFI_EVENT, void *) {
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiSimpleNetworkProtocolGuid, nullptr, &count, &handles))) return;
  for (UINTN i = 0; i < count; ++i) {
    EFI_SIMPLE_NETWORK_PROTOCOL *snp = nullptr;
    if (!EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiSimpleNetworkProtocolGuid, reinterpret_cast<void **>(&snp))))
      AttachLink(snp);
  }
  gBS->FreePool(handles);
}

void EFIAPI OnRecordArrival(EFI_EVENT, void *) {
  void *record = nullptr;
  if (!EFI_ERROR(gBS->LocateProtocol(&kSessionRecordGuid, nullptr, &record)))
    SetCurrentRecord(static_cast<const SessionRecord *>(record));
}

EFI_STATUS Watch(const EFI_GUID *protocol, EFI_EVENT_NOTIFY notify, EFI_EVENT *event, void **registration) {
  EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, nullptr, event);
  if (EFI_ERROR(status)) return status;
  status = gBS->RegisterProtocolNotify(protocol, *event, registration);
  if (EFI_ERROR(status)) {
    gBS->CloseEvent(*event);
    *event = nullptr;
    return status;
  }
  notify(*event, nullptr);
  return EFI_SUCCESS;
}

}  // namespace
}  // namespace board::pppoe_net

using namespace board::pppoe_net;

EFI_STATUS EFIAPI PppoeNetEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *) {
  const EFI_STATUS status =
      Watch(&gEfiSimpleNetworkProtocolGuid, OnAdapterArrival, &gAdapterArrival, &gAdapterRegistration);
  if (EFI_ERROR(status)) return status;
  return Watch(&kSessionRecordGuid, OnRecordArrival, &gRecordArrival, &gRecordRegistration);
}
