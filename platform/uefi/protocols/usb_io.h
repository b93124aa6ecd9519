// USB I/O: the descriptors and transfers the board's pointer driver uses to
// read a USB tablet or mouse directly.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gEfiUsbIoProtocolGuid = {
    0x2B2F68D6, 0x0CD2, 0x44CF, {0x8E, 0x8B, 0xBB, 0xA2, 0x0B, 0x1B, 0x5B, 0x75}};

#pragma pack(push, 1)
struct EFI_USB_DEVICE_REQUEST {
  UINT8 RequestType;
  UINT8 Request;
  UINT16 Value;
  UINT16 Index;
  UINT16 Length;
};

struct EFI_USB_DEVICE_DESCRIPTOR {
  UINT8 Length;
  UINT8 DescriptorType;
  UINT16 BcdUSB;
  UINT8 DeviceClass;
  UINT8 DeviceSubClass;
  UINT8 DeviceProtocol;
  UINT8 MaxPacketSize0;
  UINT16 IdVendor;
  UINT16 IdProduct;
  UINT16 BcdDevice;
  UINT8 StrManufacturer;
  UINT8 StrProduct;
  UINT8 StrSerialNumber;
  UINT8 NumConfigurations;
};

struct EFI_USB_CONFIG_DESCRIPTOR {
  UINT8 Length;
  UINT8 DescriptorType;
  UINT16 TotalLength;
  UINT8 NumInterfaces;
  UINT8 ConfigurationValue;
  UINT8 Configuration;
  UINT8 Attributes;
  UINT8 MaxPower;
};

struct EFI_USB_INTERFACE_DESCRIPTOR {
  UINT8 Length;
  UINT8 DescriptorType;
  UINT8 InterfaceNumber;
  UINT8 AlternateSetting;
  UINT8 NumEndpoints;
  UINT8 InterfaceClass;
  UINT8 InterfaceSubClass;
  UINT8 InterfaceProtocol;
  UINT8 Interface;
};

struct EFI_USB_ENDPOINT_DESCRIPTOR {
  UINT8 Length;
  UINT8 DescriptorType;
  UINT8 EndpointAddress;
  UINT8 Attributes;
  UINT16 MaxPacketSize;
  UINT8 Interval;
};
#pragma pack(pop)

enum EFI_USB_DATA_DIRECTION : UINT32 { EfiUsbDataIn, EfiUsbDataOut, EfiUsbNoData };

using EFI_ASYNC_USB_TRANSFER_CALLBACK = EFI_STATUS(EFIAPI *)(void *Data, UINTN DataLength, void *Context,
                                                             UINT32 Status);

struct EFI_USB_IO_PROTOCOL {
  EFI_STATUS(EFIAPI *UsbControlTransfer)(EFI_USB_IO_PROTOCOL *This, EFI_USB_DEVICE_REQUEST *Request,
                                         EFI_USB_DATA_DIRECTION Direction, UINT32 Timeout, void *Data, UINTN DataLength,
                                         UINT32 *Status);
  EFI_STATUS(EFIAPI *UsbBulkTransfer)(EFI_USB_IO_PROTOCOL *This, UINT8 DeviceEndpoint, void *Data, UINTN *DataLength,
                                      UINTN Timeout, UINT32 *Status);
  EFI_STATUS(EFIAPI *UsbAsyncInterruptTransfer)(EFI_USB_IO_PROTOCOL *This, UINT8 DeviceEndpoint, BOOLEAN IsNewTransfer,
                                                UINTN PollingInterval, UINTN DataLength,
                                                EFI_ASYNC_USB_TRANSFER_CALLBACK InterruptCallBack, void *Context);
  EFI_STATUS(EFIAPI *UsbSyncInterruptTransfer)(EFI_USB_IO_PROTOCOL *This, UINT8 DeviceEndpoint, void *Data,
                                               UINTN *DataLength, UINTN Timeout, UINT32 *Status);
  EFI_STATUS(EFIAPI *UsbIsochronousTransfer)(EFI_USB_IO_PROTOCOL *This, UINT8 DeviceEndpoint, void *Data,
                                             UINTN DataLength, UINT32 *Status);
  EFI_STATUS(EFIAPI *UsbAsyncIsochronousTransfer)(EFI_USB_IO_PROTOCOL *This, UINT8 DeviceEndpoint, void *Data,
                                                  UINTN DataLength, EFI_ASYNC_USB_TRANSFER_CALLBACK IsochronousCallBack,
                                                  void *Context);
  EFI_STATUS(EFIAPI *UsbGetDeviceDescriptor)(EFI_USB_IO_PROTOCOL *This, EFI_USB_DEVICE_DESCRIPTOR *DeviceDescriptor);
  EFI_STATUS(EFIAPI *UsbGetConfigDescriptor)(EFI_USB_IO_PROTOCOL *This,
                                             EFI_USB_CONFIG_DESCRIPTOR *ConfigurationDescriptor);
  EFI_STATUS(EFIAPI *UsbGetInterfaceDescriptor)(EFI_USB_IO_PROTOCOL *This,
                                                EFI_USB_INTERFACE_DESCRIPTOR *InterfaceDescriptor);
  EFI_STATUS(EFIAPI *UsbGetEndpointDescriptor)(EFI_USB_IO_PROTOCOL *This, UINT8 EndpointIndex,
                                               EFI_USB_ENDPOINT_DESCRIPTOR *EndpointDescriptor);
  EFI_STATUS(EFIAPI *UsbGetStringDescriptor)(EFI_USB_IO_PROTOCOL *This, UINT16 LangID, UINT8 StringID, CHAR16 **String);
  EFI_STATUS(EFIAPI *UsbGetSupportedLanguages)(EFI_USB_IO_PROTOCOL *This, UINT16 **LangIDTable, UINT16 *TableSize);
  EFI_STATUS(EFIAPI *UsbPortReset)(EFI_USB_IO_PROTOCOL *This);
};
