// The NVMe admin commands of the secure erase, one pass-thru call each:
// Identify, and Format NVM with a secure-erase setting. Also what erase a
// controller offers.
#pragma once

#include "board/secure_erase/erasable_drive.h"
#include "platform/uefi/protocols/nvme_pass_thru.h"

// Identify's CNS values.
enum class NvmeIdentifyKind : UINT32 {
  Namespace = 0,
  Controller = 1,
};

// Format NVM's secure-erase settings (bits 11:9 of CDW10).
enum class NvmeSecureEraseSetting : UINT32 {
  None = 0,
  UserData = 1,
  Cryptographic = 2,
};

// buffer holds kNvmeIdentifyBytes. The pass-thru status.
EFI_STATUS NvmeIdentify(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *passThru, UINT32 namespaceId, NvmeIdentifyKind kind,
                        void *buffer);
// Formats the namespace with LBA format 0, without metadata or protection
// information. The pass-thru status.
EFI_STATUS NvmeFormatSecureErase(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *passThru, UINT32 namespaceId,
                                 NvmeSecureEraseSetting setting);
// None without the controller's PCI I/O or without Format NVM; a user-data
// erase only for the controllers known to mishandle a cryptographic one.
NvmeEraseSupport NvmeSecureEraseSupport(EFI_HANDLE controller, UINT16 adminCommands, UINT8 formatAttributes);
