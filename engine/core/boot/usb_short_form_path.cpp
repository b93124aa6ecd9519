#include "engine/core/boot/usb_short_form_path.h"

#include <span>

#include "platform/byte_reader.h"
#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/services.h"
#include "platform/uefi/protocols/misc.h"
#include "platform/uefi/protocols/storage.h"

namespace {

constexpr UINT8 MSG_USB_CLASS_DP = 0x0F;
constexpr UINT8 MSG_USB_WWID_DP = 0x10;
constexpr UINT16 kAnyId = 0xFFFF;
constexpr UINT8 kAnyCode = 0xFF;
// A device whose descriptor gives class 0 declares its class per interface.
constexpr UINT8 kClassPerInterface = 0x00;

struct UsbClassKey {
  UINT16 Vendor = 0;
  UINT16 Product = 0;
  UINT8 Class = 0;
  UINT8 SubClass = 0;
  UINT8 Protocol = 0;
};

struct UsbWwidKey {
  UINT16 Interface = 0;
  UINT16 Vendor = 0;
  UINT16 Product = 0;
  std::span<const UINT8> Serial;  // CHAR16 bytes, unaligned
};

bool IdFits(UINT16 wanted, UINT16 actual) { return wanted == kAnyId || wanted == actual; }
bool CodeFits(UINT8 wanted, UINT8 actual) { return wanted == kAnyCode || wanted == actual; }

bool ClassFits(const UsbClassKey &key, EFI_USB_IO_PROTOCOL *usbIo, const EFI_USB_DEVICE_DESCRIPTOR &device) {
  if (!IdFits(key.Vendor, device.IdVendor) || !IdFits(key.Product, device.IdProduct)) return false;
  UINT8 deviceClass = device.DeviceClass;
  UINT8 subClass = device.DeviceSubClass;
  UINT8 protocol = device.DeviceProtocol;
  if (deviceClass == kClassPerInterface) {
    EFI_USB_INTERFACE_DESCRIPTOR described{};
    if (usbIo->UsbGetInterfaceDescriptor == nullptr || EFI_ERROR(usbIo->UsbGetInterfaceDescriptor(usbIo, &described)))
      return false;
    deviceClass = described.InterfaceClass;
    subClass = described.InterfaceSubClass;
    protocol = described.InterfaceProtocol;
  }
  return CodeFits(key.Class, deviceClass) && CodeFits(key.SubClass, subClass) && CodeFits(key.Protocol, protocol);
}

// The node's serial number without the terminator it may carry.
std::span<const UINT8> SerialCharacters(std::span<const UINT8> serial) {
  UINTN characters = serial.size() / sizeof(CHAR16);
  while (characters > 0 && serial[2 * characters - 2] == 0 && serial[2 * characters - 1] == 0) --characters;
  return serial.first(characters * sizeof(CHAR16));
}

bool SerialFits(std::span<const UINT8> wanted, EFI_USB_IO_PROTOCOL *usbIo, UINT8 serialIndex) {
  if (serialIndex == 0 || usbIo->UsbGetSupportedLanguages == nullptr || usbIo->UsbGetStringDescriptor == nullptr)
    return false;
  UINT16 *languages = nullptr;
  UINT16 tableSize = 0;
  if (EFI_ERROR(usbIo->UsbGetSupportedLanguages(usbIo, &languages, &tableSize)) || languages == nullptr ||
      tableSize < sizeof(UINT16))
    return false;
  CHAR16 *serial = nullptr;
  if (EFI_ERROR(usbIo->UsbGetStringDescriptor(usbIo, languages[0], serialIndex, &serial)) || serial == nullptr)
    return false;
  PoolPtr<CHAR16> owned(serial);
  // The device's text ends at its NUL, however many characters the node has.
  const std::span<const UINT8> characters = SerialCharacters(wanted);
  const UINTN count = characters.size() / sizeof(CHAR16);
  for (UINTN i = 0; i < count; ++i) {
    const CHAR16 c = static_cast<CHAR16>(characters[2 * i] | characters[2 * i + 1] << 8);
    if (serial[i] == 0 || serial[i] != c) return false;
  }
  return serial[count] == 0;
}

bool WwidFits(const UsbWwidKey &key, EFI_USB_IO_PROTOCOL *usbIo, const EFI_USB_DEVICE_DESCRIPTOR &device) {
  if (key.Vendor != device.IdVendor || key.Product != device.IdProduct) return false;
  EFI_USB_INTERFACE_DESCRIPTOR described{};
  if (usbIo->UsbGetInterfaceDescriptor == nullptr || EFI_ERROR(usbIo->UsbGetInterfaceDescriptor(usbIo, &described)) ||
      described.InterfaceNumber != key.Interface)
    return false;
  return SerialFits(key.Serial, usbIo, device.StrSerialNumber);
}

bool AlreadyListed(const EFI_HANDLE *handles, UINTN count, EFI_HANDLE handle) {
  for (UINTN i = 0; i < count; ++i)
    if (handles[i] == handle) return true;
  return false;
}

// Appends the file-system handles that opened Disk I/O on one device.
void AddVolumesOf(EFI_HANDLE device, UsbBootVolumes &volumes, UINTN &capacity) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY *entries = nullptr;
  UINTN entryCount = 0;
  if (EFI_ERROR(gBS->OpenProtocolInformation(device, &gEfiDiskIoProtocolGuid, &entries, &entryCount))) return;
  PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owned(entries);
  for (UINTN i = 0; i < entryCount; ++i) {
    if ((entries[i].Attributes & (EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER)) == 0) continue;
    const EFI_HANDLE controller = entries[i].ControllerHandle;
    void *fileSystem = nullptr;
    if (controller == nullptr || AlreadyListed(volumes.Handles.get(), volumes.Count, controller) ||
        EFI_ERROR(gBS->HandleProtocol(controller, &gEfiSimpleFileSystemProtocolGuid, &fileSystem)))
      continue;
    if (volumes.Count == capacity) {
      const UINTN grown = capacity + entryCount;
      void *larger =
          ReallocatePoolCopy(volumes.Handles.get(), capacity * sizeof(EFI_HANDLE), grown * sizeof(EFI_HANDLE));
      if (larger == nullptr) return;
      volumes.Handles.release();
      volumes.Handles.reset(static_cast<EFI_HANDLE *>(larger));
      capacity = grown;
    }
    volumes.Handles.get()[volumes.Count++] = controller;
  }
}

}  // namespace

bool IsUsbShortFormPath(const EFI_DEVICE_PATH_PROTOCOL *path) {
  return path != nullptr && path->Type == MESSAGING_DEVICE_PATH &&
         (path->SubType == MSG_USB_CLASS_DP || path->SubType == MSG_USB_WWID_DP);
}

bool UsbDeviceMatchesShortForm(const EFI_DEVICE_PATH_PROTOCOL *path, EFI_USB_IO_PROTOCOL *usbIo) {
  if (!IsUsbShortFormPath(path) || usbIo == nullptr || usbIo->UsbGetDeviceDescriptor == nullptr) return false;
  ByteReader in(path, DevicePathNodeLength(path));
  in.Skip(sizeof(EFI_DEVICE_PATH_PROTOCOL));
  EFI_USB_DEVICE_DESCRIPTOR device{};
  if (EFI_ERROR(usbIo->UsbGetDeviceDescriptor(usbIo, &device))) return false;
  if (path->SubType == MSG_USB_CLASS_DP) {
    UsbClassKey key;
    key.Vendor = in.U16();
    key.Product = in.U16();
    key.Class = in.U8();
    key.SubClass = in.U8();
    key.Protocol = in.U8();
    return in.Ok() && ClassFits(key, usbIo, device);
  }
  UsbWwidKey key;
  key.Interface = in.U16();
  key.Vendor = in.U16();
  key.Product = in.U16();
  key.Serial = in.Rest();
  return in.Ok() && WwidFits(key, usbIo, device);
}

UsbBootVolumes FindUsbShortFormVolumes(const EFI_DEVICE_PATH_PROTOCOL *path) {
  UsbBootVolumes volumes;
  if (!IsUsbShortFormPath(path)) return volumes;
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiUsbIoProtocolGuid, nullptr, &count, &handles))) return volumes;
  PoolPtr<EFI_HANDLE> owned(handles);
  UINTN capacity = 0;
  for (UINTN i = 0; i < count; ++i) {
    EFI_USB_IO_PROTOCOL *usbIo = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiUsbIoProtocolGuid, reinterpret_cast<void **>(&usbIo))) ||
        !UsbDeviceMatchesShortForm(path, usbIo))
      continue;
    AddVolumesOf(handles[i], volumes, capacity);
  }
  return volumes;
}
