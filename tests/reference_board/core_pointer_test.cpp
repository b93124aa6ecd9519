// The core pointer protocol as the setup calls it, with no mouse and with a
// USB tablet whose reports arrive through USB I/O.
#include <gtest/gtest.h>

#include <vector>

#include "platform/uefi/protocols/usb_io.h"
#include "reference_board/pointer/core_pointer.h"
#include "tests/firmware/firmware_test.h"

namespace {

// A USB device with one HID interface and one interrupt-in endpoint. The
// test delivers its reports through the callback the driver registered.
struct FakeUsbDevice {
  EFI_USB_IO_PROTOCOL Io{};
  EFI_USB_INTERFACE_DESCRIPTOR Interface{};
  EFI_USB_ENDPOINT_DESCRIPTOR Endpoint{};
  EFI_ASYNC_USB_TRANSFER_CALLBACK Callback = nullptr;
  void *Context = nullptr;
  UINT8 PolledEndpoint = 0;
  std::vector<UINT8> Requests;

  FakeUsbDevice(UINT8 subClass, UINT8 protocol) {
    Interface.Length = sizeof(Interface);
    Interface.NumEndpoints = 1;
    Interface.InterfaceClass = 3;
    Interface.InterfaceSubClass = subClass;
    Interface.InterfaceProtocol = protocol;
    Endpoint.Length = sizeof(Endpoint);
    Endpoint.EndpointAddress = 0x81;
    Endpoint.Attributes = 0x03;
    Endpoint.MaxPacketSize = 8;
    Endpoint.Interval = 10;
    Io.UsbControlTransfer = ControlTransfer;
    Io.UsbAsyncInterruptTransfer = AsyncInterruptTransfer;
    Io.UsbGetInterfaceDescriptor = GetInterfaceDescriptor;
    Io.UsbGetEndpointDescriptor = GetEndpointDescriptor;
  }

  static FakeUsbDevice &Of(EFI_USB_IO_PROTOCOL *io) { return *reinterpret_cast<FakeUsbDevice *>(io); }

  static EFI_STATUS EFIAPI ControlTransfer(EFI_USB_IO_PROTOCOL *This, EFI_USB_DEVICE_REQUEST *request,
                                           EFI_USB_DATA_DIRECTION, UINT32, void *, UINTN, UINT32 *status) {
    Of(This).Requests.push_back(request->Request);
    *status = 0;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI AsyncInterruptTransfer(EFI_USB_IO_PROTOCOL *This, UINT8 endpoint, BOOLEAN, UINTN, UINTN,
                                                  EFI_ASYNC_USB_TRANSFER_CALLBACK callback, void *context) {
    Of(This).PolledEndpoint = endpoint;
    Of(This).Callback = callback;
    Of(This).Context = context;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetInterfaceDescriptor(EFI_USB_IO_PROTOCOL *This, EFI_USB_INTERFACE_DESCRIPTOR *out) {
    *out = Of(This).Interface;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetEndpointDescriptor(EFI_USB_IO_PROTOCOL *This, UINT8 index,
                                                 EFI_USB_ENDPOINT_DESCRIPTOR *out) {
    if (index != 0) return EFI_NOT_FOUND;
    *out = Of(This).Endpoint;
    return EFI_SUCCESS;
  }

  void Report(std::vector<UINT8> bytes) {
    ASSERT_NE(Callback, nullptr);
    Callback(bytes.data(), bytes.size(), Context, 0);
  }
};

constexpr UINT8 kSetIdle = 0x0A;
constexpr UINT8 kSetProtocol = 0x0B;

class CorePointer : public FirmwareTest {
 protected:
  CORE_POINTER_PROTOCOL *Start() {
    EXPECT_EQ(Machine().StartImage(nullptr, CorePointerEntry), EFI_SUCCESS);
    const std::vector<EFI_HANDLE> handles = Machine().HandlesWith(gCorePointerProtocolGuid);
    EXPECT_EQ(handles.size(), 1u);
    if (handles.empty()) return nullptr;
    return static_cast<CORE_POINTER_PROTOCOL *>(Machine().Interface(handles[0], gCorePointerProtocolGuid));
  }

  EFI_HANDLE Plug(FakeUsbDevice &device) {
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(BS()->InstallProtocolInterface(&handle, &gEfiUsbIoProtocolGuid, EFI_NATIVE_INTERFACE, &device.Io),
              EFI_SUCCESS);
    return handle;
  }
  // The bus takes the device's USB I/O away; its transfer ends with it.
  void Unplug(FakeUsbDevice &device, EFI_HANDLE handle) {
    EXPECT_EQ(BS()->UninstallProtocolInterface(handle, &gEfiUsbIoProtocolGuid, &device.Io), EFI_SUCCESS);
    device.Callback = nullptr;
    device.Requests.clear();
  }

  static std::pair<INT32, INT32> Position(CORE_POINTER_PROTOCOL *pointer) {
    INT32 x = -1, y = -1, z = -1;
    EXPECT_EQ(pointer->GetPosition(pointer, &x, &y, &z), EFI_SUCCESS);
    return {x, y};
  }
  static UINT32 Button(CORE_POINTER_PROTOCOL *pointer) {
    UINT32 code = 0xFFFF;
    EXPECT_EQ(pointer->GetButton(pointer, &code), EFI_SUCCESS);
    return code;
  }
};

TEST_F(CorePointer, AnswersEveryCallWithoutAMouse) {
  CORE_POINTER_PROTOCOL *pointer = Start();
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->SetArea(pointer, 0, 0, 1024, 768), EFI_SUCCESS);
  EXPECT_EQ(Position(pointer), std::make_pair(0, 0));
  EXPECT_EQ(Button(pointer), 0u);
  for (UINT32 mode : {0u, 2u, 3u}) EXPECT_EQ(pointer->SetMode(pointer, mode), EFI_SUCCESS) << mode;
  EXPECT_EQ(pointer->SetMode(pointer, 1), EFI_UNSUPPORTED);
  EXPECT_EQ(pointer->SetInputMode(pointer, 2), EFI_SUCCESS);
  EXPECT_EQ(pointer->IsBusy(pointer), FALSE);
  for (auto member : {pointer->Refresh, pointer->Enable, pointer->Disable, pointer->Hide, pointer->Poll})
    EXPECT_EQ(member(pointer), EFI_SUCCESS);
}

TEST_F(CorePointer, TabletPresentAtStartMovesThePointerAndClicks) {
  FakeUsbDevice tablet(0, 0);
  Plug(tablet);
  CORE_POINTER_PROTOCOL *pointer = Start();
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(tablet.PolledEndpoint, 0x81);
  EXPECT_EQ(tablet.Requests, std::vector<UINT8>{kSetIdle});

  pointer->SetArea(pointer, 0, 0, 1024, 768);
  tablet.Report({0x01, 0xFF, 0x3F, 0xFF, 0x7F, 0x00});
  EXPECT_EQ(Position(pointer), std::make_pair(511, 767));
  EXPECT_EQ(Button(pointer), 6u);
  EXPECT_EQ(Button(pointer), 6u);
  tablet.Report({0x00, 0xFF, 0x3F, 0xFF, 0x7F, 0x01});
  EXPECT_EQ(Button(pointer), 7u);
  EXPECT_EQ(Button(pointer), 0u);
}

TEST_F(CorePointer, ButtonsPressedWhileOffAreDropped) {
  FakeUsbDevice tablet(0, 0);
  Plug(tablet);
  CORE_POINTER_PROTOCOL *pointer = Start();
  ASSERT_NE(pointer, nullptr);
  ASSERT_EQ(pointer->SetMode(pointer, 0), EFI_SUCCESS);
  tablet.Report({0x01, 0x00, 0x10, 0x00, 0x10, 0x00});
  tablet.Report({0x00, 0x00, 0x10, 0x00, 0x10, 0x00});
  EXPECT_EQ(Button(pointer), 0u);
  ASSERT_EQ(pointer->SetMode(pointer, 2), EFI_SUCCESS);
  EXPECT_EQ(Button(pointer), 0u) << "the click made while off";
  tablet.Report({0x02, 0x00, 0x10, 0x00, 0x10, 0x00});
  EXPECT_EQ(Button(pointer), 1u);
}

TEST_F(CorePointer, MousePluggedLaterIsReadInBootProtocol) {
  CORE_POINTER_PROTOCOL *pointer = Start();
  ASSERT_NE(pointer, nullptr);
  FakeUsbDevice mouse(1, 2);
  Plug(mouse);
  EXPECT_EQ(mouse.Requests, (std::vector<UINT8>{kSetProtocol, kSetIdle}));
  mouse.Report({0x02, 0x20, 0x10});
  EXPECT_EQ(Position(pointer), std::make_pair(32, 16));
  EXPECT_EQ(Button(pointer), 1u);
}

TEST_F(CorePointer, UnpluggedPointersLeaveTheirPlaceToTheNextOnes) {
  CORE_POINTER_PROTOCOL *pointer = Start();
  ASSERT_NE(pointer, nullptr);
  // The same device again, at the same address, is read as a new one.
  FakeUsbDevice mouse(1, 2);
  Unplug(mouse, Plug(mouse));
  Plug(mouse);
  EXPECT_EQ(mouse.Requests, (std::vector<UINT8>{kSetProtocol, kSetIdle}));
  ASSERT_NE(mouse.Callback, nullptr);

  // More devices come and go than there are places for pointers at once.
  std::vector<FakeUsbDevice> tablets(12, FakeUsbDevice(0, 0));
  for (FakeUsbDevice &tablet : tablets) {
    const EFI_HANDLE handle = Plug(tablet);
    ASSERT_NE(tablet.Callback, nullptr) << "tablet " << &tablet - tablets.data();
    Unplug(tablet, handle);
  }
  FakeUsbDevice last(0, 0);
  Plug(last);
  pointer->SetArea(pointer, 0, 0, 1024, 768);
  last.Report({0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
  EXPECT_EQ(Button(pointer), 6u);
}

TEST_F(CorePointer, KeyboardIsLeftAlone) {
  FakeUsbDevice keyboard(1, 1);
  Plug(keyboard);
  Start();
  EXPECT_EQ(keyboard.Callback, nullptr);
  EXPECT_TRUE(keyboard.Requests.empty());
}

}  // namespace
