// NVM Express Pass Thru (UEFI): admin and I/O commands to an NVMe
// controller's namespaces, as its bus driver publishes them on the
// controller's handle. Beside it, the board's NVMe controller protocol,
// which marks the controllers whose drives the board's tools may act on.
#pragma once

#include <cstddef>

#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

inline constexpr EFI_GUID gEfiNvmExpressPassThruProtocolGuid = {
    0x52C78312, 0x8EDC, 0x4233, {0x98, 0xF2, 0x1A, 0x1A, 0xA5, 0xE3, 0x88, 0xA5}};

struct EFI_NVM_EXPRESS_PASS_THRU_MODE {
  UINT32 Attributes;
  UINT32 IoAlign;
  UINT32 NvmeVersion;
};

// Flags of EFI_NVM_EXPRESS_COMMAND: which command dwords the packet fills.
namespace nvme_command_flag {
inline constexpr UINT8 kCdw2Valid = 0x01;
inline constexpr UINT8 kCdw3Valid = 0x02;
inline constexpr UINT8 kCdw10Valid = 0x04;
inline constexpr UINT8 kCdw11Valid = 0x08;
inline constexpr UINT8 kCdw12Valid = 0x10;
inline constexpr UINT8 kCdw13Valid = 0x20;
inline constexpr UINT8 kCdw14Valid = 0x40;
inline constexpr UINT8 kCdw15Valid = 0x80;
}  // namespace nvme_command_flag

// Cdw0: the opcode in bits 7:0, the fused operation in bits 9:8.
struct EFI_NVM_EXPRESS_COMMAND {
  UINT32 Cdw0;
  UINT8 Flags;
  UINT32 Nsid;
  UINT32 Cdw2;
  UINT32 Cdw3;
  UINT32 Cdw10;
  UINT32 Cdw11;
  UINT32 Cdw12;
  UINT32 Cdw13;
  UINT32 Cdw14;
  UINT32 Cdw15;
};
static_assert(offsetof(EFI_NVM_EXPRESS_COMMAND, Nsid) == 8);
static_assert(sizeof(EFI_NVM_EXPRESS_COMMAND) == 44);

struct EFI_NVM_EXPRESS_COMPLETION {
  UINT32 DW0;
  UINT32 DW1;
  UINT32 DW2;
  UINT32 DW3;
};

enum class NvmeQueue : UINT8 {
  Admin = 0,
  Io = 1,
};

struct EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET {
  UINT64 CommandTimeout;  // in units of 100 ns; 0 waits without end
  void *TransferBuffer;
  UINT32 TransferLength;
  void *MetadataBuffer;
  UINT32 MetadataLength;
  UINT8 QueueType;  // NvmeQueue
  EFI_NVM_EXPRESS_COMMAND *NvmeCmd;
  EFI_NVM_EXPRESS_COMPLETION *NvmeCompletion;
};
static_assert(offsetof(EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET, QueueType) == 36);
static_assert(sizeof(EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET) == 56);

// The namespace id that starts a walk of GetNextNamespace, and that stands
// for every namespace of the controller.
inline constexpr UINT32 kNvmeAllNamespaces = 0xFFFFFFFF;

struct EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL {
  EFI_NVM_EXPRESS_PASS_THRU_MODE *Mode;
  EFI_STATUS(EFIAPI *PassThru)(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *This, UINT32 NamespaceId,
                               EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET *Packet, EFI_EVENT Event);
  EFI_STATUS(EFIAPI *GetNextNamespace)(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *This, UINT32 *NamespaceId);
  EFI_STATUS(EFIAPI *BuildDevicePath)(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *This, UINT32 NamespaceId,
                                      EFI_DEVICE_PATH_PROTOCOL **DevicePath);
  EFI_STATUS(EFIAPI *GetNamespace)(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *This, EFI_DEVICE_PATH_PROTOCOL *DevicePath,
                                   UINT32 *NamespaceId);
};
static_assert(sizeof(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL) == 40);

// The board's NVMe controller protocol, on the handle of each controller
// whose drives the board offers to its tools; the controller's own NVM
// Express Pass Thru sits on the same handle.
inline constexpr EFI_GUID gBoardNvmeControllerProtocolGuid = {
    0xAFA4CF3F, 0xAF71, 0x4C30, {0xA4, 0xFB, 0x29, 0x10, 0xE7, 0x71, 0xF9, 0xB0}};

inline constexpr UINT32 kBoardNvmeControllerRevision = 1;

struct BoardNvmeControllerProtocol {
  UINT32 Revision = kBoardNvmeControllerRevision;
  // The board's number for the controller's slot, from 0.
  UINT32 SlotNumber = 0;
  EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *PassThru = nullptr;
};
static_assert(sizeof(BoardNvmeControllerProtocol) == 16);
