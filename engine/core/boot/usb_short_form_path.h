// USB short-form boot paths: a load option that names a USB device by its
// class (vendor, product, class, subclass, protocol) or by its world-wide
// id (interface, vendor, product, serial number) rather than by the port
// it sits on. Booting one means finding the present devices that fit and
// the file systems on them.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/usb_io.h"

bool IsUsbShortFormPath(const EFI_DEVICE_PATH_PROTOCOL *path);

// Whether the USB device behind usbIo fits the path's first node: every
// field of a class node agrees or is a wildcard (0xFFFF, 0xFF); a WWID node
// also needs the same interface number and serial number.
bool UsbDeviceMatchesShortForm(const EFI_DEVICE_PATH_PROTOCOL *path, EFI_USB_IO_PROTOCOL *usbIo);

// The handles with a Simple File System that opened Disk I/O on a matching
// USB device (partitions as children, or the device itself when it has no
// partition table), in the order of the USB I/O handles. Empty when the
// path is no USB short form or nothing fits.
struct UsbBootVolumes {
  PoolPtr<EFI_HANDLE> Handles;
  UINTN Count = 0;
};
UsbBootVolumes FindUsbShortFormVolumes(const EFI_DEVICE_PATH_PROTOCOL *path);
