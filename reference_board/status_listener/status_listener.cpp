#include "reference_board/status_listener/status_listener.h"

#include "platform/byte_reader.h"
#include "platform/services.h"
#include "platform/uefi/protocols/status_code.h"
#include "reference_board/common/debug_port.h"
#include "reference_board/status_listener/debug_text.h"

namespace board {
namespace {

inline constexpr EFI_STATUS_CODE_TYPE kStatusCodeTypeMask = 0x000000FF;

// Port writes need no firmware service, so the listener runs at the
// router's highest level: it is then called at once, while the reporter's
// text is still in place, and lines come out in the order reported.
inline constexpr EFI_TPL kListenerTpl = TPL_HIGH_LEVEL;

EFI_EVENT gRouterArrival = nullptr;
void *gRouterRegistration = nullptr;

void WriteText(const DebugText &text) {
  ByteReader in(text.Bytes);
  char last = '\n';
  while (in.Remaining() > 0) {
    const UINT16 c = text.Encoding == TextEncoding::Ucs2 ? in.U16() : in.U8();
    last = c < 0x80 ? static_cast<char>(c) : '?';
    IoWrite8(kDebugPort, static_cast<UINT8>(last));
  }
  if (last != '\n' || text.Bytes.empty()) IoWrite8(kDebugPort, '\n');
}

EFI_STATUS Register(EFI_RSC_HANDLER_PROTOCOL *router) { return router->Register(WriteDebugRecord, kListenerTpl); }

void EFIAPI OnRouterArrival(EFI_EVENT event, void *context) {
  EFI_RSC_HANDLER_PROTOCOL *router = nullptr;
  if (EFI_ERROR(
          gBS->LocateProtocol(&gEfiRscHandlerProtocolGuid, gRouterRegistration, reinterpret_cast<void **>(&router))))
    return;
  if (EFI_ERROR(Register(router))) return;
  gBS->CloseEvent(gRouterArrival);
  gRouterArrival = nullptr;
}

}  // namespace

EFI_STATUS EFIAPI WriteDebugRecord(EFI_STATUS_CODE_TYPE codeType, EFI_STATUS_CODE_VALUE value, UINT32 instance,
                                   const EFI_GUID *callerId, const EFI_STATUS_CODE_DATA *data) {
  if ((codeType & kStatusCodeTypeMask) != EFI_DEBUG_CODE) return EFI_SUCCESS;
  const std::optional<DebugText> text = FindDebugText(data);
  if (text) WriteText(*text);
  return EFI_SUCCESS;
}

}  // namespace board

using namespace board;

EFI_STATUS EFIAPI StatusListenerEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  EFI_RSC_HANDLER_PROTOCOL *router = nullptr;
  if (!EFI_ERROR(gBS->LocateProtocol(&gEfiRscHandlerProtocolGuid, nullptr, reinterpret_cast<void **>(&router))))
    return Register(router);

  EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnRouterArrival, nullptr, &gRouterArrival);
  if (EFI_ERROR(status)) return status;
  status = gBS->RegisterProtocolNotify(&gEfiRscHandlerProtocolGuid, gRouterArrival, &gRouterRegistration);
  if (EFI_ERROR(status)) {
    gBS->CloseEvent(gRouterArrival);
    gRouterArrival = nullptr;
  }
  return status;
}
