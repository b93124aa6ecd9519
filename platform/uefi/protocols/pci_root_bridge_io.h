// PCI Root Bridge I/O (UEFI): configuration-space access below one root
// bridge. Only the configuration reads and writes are declared with their
// types; the other members keep their places.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gEfiPciRootBridgeIoProtocolGuid = {
    0x2F707EBB, 0x4A1A, 0x11D4, {0x9A, 0x38, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

enum EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH : UINT32 {
  EfiPciWidthUint8 = 0,
  EfiPciWidthUint16 = 1,
  EfiPciWidthUint32 = 2,
  EfiPciWidthUint64 = 3,
};

// The address of a configuration register: bus, device, function and
// register in the layout the Pci members take.
constexpr UINT64 PciRootBridgeAddress(UINT8 bus, UINT8 device, UINT8 function, UINT8 reg) {
  return UINT64{bus} << 24 | UINT64{device} << 16 | UINT64{function} << 8 | reg;
}

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL;
using EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_IO_MEM = EFI_STATUS(EFIAPI *)(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL *This,
                                                                    EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH Width,
                                                                    UINT64 Address, UINTN Count, void *Buffer);
struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_ACCESS {
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_IO_MEM Read;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_IO_MEM Write;
};

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
  EFI_HANDLE ParentHandle;
  void *PollMem;
  void *PollIo;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_ACCESS Mem;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_ACCESS Io;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_ACCESS Pci;
  void *CopyMem;
  void *Map;
  void *Unmap;
  void *AllocateBuffer;
  void *FreeBuffer;
  void *Flush;
  void *GetAttributes;
  void *SetAttributes;
  void *Configuration;
  UINT32 SegmentNumber;
};
static_assert(offsetof(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL, Pci) == 56);
static_assert(offsetof(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL, SegmentNumber) == 144);
