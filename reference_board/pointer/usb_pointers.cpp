#include "reference_board/pointer/usb_pointers.h"

#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/usb_io.h"
#include "reference_board/pointer/hid_reports.h"

namespace board {
namespace {

inline constexpr UINTN kMaxPointers = 8;
inline constexpr UINT8 kEndpointDirectionIn = 0x80;
inline constexpr UINT8 kEndpointTypeMask = 0x03;
inline constexpr UINT8 kEndpointTypeInterrupt = 0x03;
inline constexpr UINT32 kControlTimeoutMs = 1000;

// HID class requests, sent to the interface.
inline constexpr UINT8 kClassInterfaceOut = 0x21;
inline constexpr UINT8 kSetIdle = 0x0A;
inline constexpr UINT8 kSetProtocol = 0x0B;
inline constexpr UINT16 kIdleUntilChange = 0;
inline constexpr UINT16 kBootProtocol = 0;

struct UsbPointer {
  EFI_HANDLE Handle = nullptr;
  EFI_USB_IO_PROTOCOL *Io = nullptr;
  PointerKind Kind = PointerKind::Tablet;
  PointerState *State = nullptr;
};

// A slot without USB I/O is free.
UsbPointer gPointers[kMaxPointers];
EFI_EVENT gUsbArrival = nullptr;
void *gUsbRegistration = nullptr;

bool Attached(EFI_HANDLE handle, const EFI_USB_IO_PROTOCOL *io) {
  for (const UsbPointer &pointer : gPointers)
    if (pointer.Handle == handle && pointer.Io == io) return true;
  return false;
}

UsbPointer *FreeSlot() {
  for (UsbPointer &pointer : gPointers)
    if (pointer.Io == nullptr) return &pointer;
  return nullptr;
}

// A pointer unplugged since the last pass took its handle's USB I/O, and
// with it its transfer, away: its slot is free again for the next device,
// even one whose USB I/O lands where the old one was. The handles are the
// ones that have USB I/O now; a gone handle is never asked.
void ForgetUnplugged(const EFI_HANDLE *handles, UINTN count) {
  for (UsbPointer &pointer : gPointers) {
    if (pointer.Io == nullptr) continue;
    bool present = false;
    for (UINTN i = 0; i < count && !present; ++i) {
      EFI_USB_IO_PROTOCOL *io = nullptr;
      present = handles[i] == pointer.Handle &&
                !EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiUsbIoProtocolGuid, reinterpret_cast<void **>(&io))) &&
                io == pointer.Io;
    }
    if (!present) pointer = UsbPointer{};
  }
}

std::optional<EFI_USB_ENDPOINT_DESCRIPTOR> InterruptInEndpoint(EFI_USB_IO_PROTOCOL *io,
                                                               const EFI_USB_INTERFACE_DESCRIPTOR &interface) {
  for (UINT8 index = 0; index < interface.NumEndpoints; ++index) {
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
    if (EFI_ERROR(io->UsbGetEndpointDescriptor(io, index, &endpoint))) continue;
    if ((endpoint.EndpointAddress & kEndpointDirectionIn) != 0 &&
        (endpoint.Attributes & kEndpointTypeMask) == kEndpointTypeInterrupt)
      return endpoint;
  }
  return std::nullopt;
}

void ClassRequest(EFI_USB_IO_PROTOCOL *io, UINT8 request, UINT16 value, UINT8 interfaceNumber) {
  EFI_USB_DEVICE_REQUEST setup{};
  setup.RequestType = kClassInterfaceOut;
  setup.Request = request;
  setup.Value = value;
  setup.Index = interfaceNumber;
  UINT32 usbStatus = 0;
  // Devices that refuse a request still report; the result is not needed.
  io->UsbControlTransfer(io, &setup, EfiUsbNoData, kControlTimeoutMs, nullptr, 0, &usbStatus);
}

EFI_STATUS EFIAPI OnReport(void *data, UINTN length, void *context, UINT32 usbStatus) {
  auto *pointer = static_cast<UsbPointer *>(context);
  if (usbStatus != 0 || data == nullptr) return EFI_SUCCESS;
  ApplyReport(pointer->Kind, std::span<const UINT8>(static_cast<const UINT8 *>(data), length), *pointer->State);
  return EFI_SUCCESS;
}

void Attach(EFI_HANDLE handle, EFI_USB_IO_PROTOCOL *io, PointerState &state) {
  if (Attached(handle, io)) return;
  UsbPointer *slot = FreeSlot();
  if (slot == nullptr) return;
  EFI_USB_INTERFACE_DESCRIPTOR interface {};
  if (EFI_ERROR(io->UsbGetInterfaceDescriptor(io, &interface))) return;
  const std::optional<PointerKind> kind = ClassifyInterface(interface);
  if (!kind) return;
  const std::optional<EFI_USB_ENDPOINT_DESCRIPTOR> endpoint = InterruptInEndpoint(io, interface);
  if (!endpoint) return;

  if (*kind == PointerKind::BootMouse) ClassRequest(io, kSetProtocol, kBootProtocol, interface.InterfaceNumber);
  ClassRequest(io, kSetIdle, kIdleUntilChange, interface.InterfaceNumber);

  *slot = UsbPointer{handle, io, *kind, &state};
  const UINTN interval = endpoint->Interval == 0 ? 1 : endpoint->Interval;
  if (EFI_ERROR(io->UsbAsyncInterruptTransfer(io, endpoint->EndpointAddress, TRUE, interval, endpoint->MaxPacketSize,
                                              OnReport, slot)))
    *slot = UsbPointer{};
}

void EFIAPI OnUsbArrival(EFI_EVENT event, void *context) { AttachUsbPointers(*static_cast<PointerState *>(context)); }

}  // namespace

void AttachUsbPointers(PointerState &state) {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiUsbIoProtocolGuid, nullptr, &count, handles.out()))) count = 0;
  ForgetUnplugged(handles.get(), count);
  for (UINTN i = 0; i < count; ++i) {
    EFI_USB_IO_PROTOCOL *io = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiUsbIoProtocolGuid, reinterpret_cast<void **>(&io)))) continue;
    Attach(handles[i], io, state);
  }
}

EFI_STATUS WatchForUsbPointers(PointerState &state) {
  EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnUsbArrival, &state, &gUsbArrival);
  if (EFI_ERROR(status)) return status;
  status = gBS->RegisterProtocolNotify(&gEfiUsbIoProtocolGuid, gUsbArrival, &gUsbRegistration);
  if (EFI_ERROR(status)) {
    gBS->CloseEvent(gUsbArrival);
    gUsbArrival = nullptr;
  }
  return status;
}

}  // namespace board
