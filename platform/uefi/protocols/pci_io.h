// PCI I/O (UEFI): one PCI function as its bus driver publishes it. Only the
// configuration reads and the location are declared with their types; the
// other members keep their places.
#pragma once

#include "platform/uefi/protocols/pci_root_bridge_io.h"

inline constexpr EFI_GUID gEfiPciIoProtocolGuid = {
    0x4CF5B200, 0x68B8, 0x4CA5, {0x9E, 0xEC, 0xB2, 0x3E, 0x3F, 0x50, 0x02, 0x9A}};

struct EFI_PCI_IO_PROTOCOL;
using EFI_PCI_IO_PROTOCOL_CONFIG = EFI_STATUS(EFIAPI *)(EFI_PCI_IO_PROTOCOL *This,
                                                        EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH Width, UINT32 Offset,
                                                        UINTN Count, void *Buffer);
struct EFI_PCI_IO_PROTOCOL_CONFIG_ACCESS {
  EFI_PCI_IO_PROTOCOL_CONFIG Read;
  EFI_PCI_IO_PROTOCOL_CONFIG Write;
};

struct EFI_PCI_IO_PROTOCOL {
  void *PollMem;
  void *PollIo;
  void *Mem[2];
  void *Io[2];
  EFI_PCI_IO_PROTOCOL_CONFIG_ACCESS Pci;
  void *CopyMem;
  void *Map;
  void *Unmap;
  void *AllocateBuffer;
  void *FreeBuffer;
  void *Flush;
  EFI_STATUS(EFIAPI *GetLocation)(EFI_PCI_IO_PROTOCOL *This, UINTN *Segment, UINTN *Bus, UINTN *Device,
                                  UINTN *Function);
  void *Attributes;
  void *GetBarAttributes;
  void *SetBarAttributes;
  UINT64 RomSize;
  void *RomImage;
};
static_assert(offsetof(EFI_PCI_IO_PROTOCOL, Pci) == 48);
static_assert(offsetof(EFI_PCI_IO_PROTOCOL, GetLocation) == 112);
static_assert(sizeof(EFI_PCI_IO_PROTOCOL) == 160);
