/*
 * Sends the admin commands for finding and erasing NVMe namespaces, and decides how far a
 * controller's erase may go. NvmeIdentify and NvmeFormatSecureErase only choose opcode, CDW10,
 * buffer and time-out; AdminCommand builds the packet for both. NvmeSecureEraseSupport sends no
 * command: it judges identify values passed in by the caller together with the controller's PCI
 * ids.
 */
#include "board/secure_erase/nvme_commands.h"

#include "board/secure_erase/identify_data.h"
#include "platform/services.h"
#include "platform/uefi/protocols/pci_io.h"

namespace {

enum class NvmeAdminOpcode : UINT32 {
  FormatNvm = 0x80,
  Identify = 0x06,
};

// Command time-outs in units of 100 ns.
constexpr UINT64 kIdentifyTimeout = 5000000;   // half a second
constexpr UINT64 kFormatTimeout = 3600000000;  // six minutes
constexpr UINT32 kSecureEraseShift = 9;

// The controllers whose cryptographic erase is left alone: vendor, device,
// subsystem vendor and subsystem.
struct PciIdentity {
  UINT16 Vendor = 0;
  UINT16 Device = 0;
  UINT16 SubsystemVendor = 0;
  UINT16 Subsystem = 0;
};
constexpr PciIdentity kUserDataEraseOnly[] = {
    {0x8086, 0x2522, 0x8086, 0x3806},
    {0x8086, 0x2522, 0x8086, 0x3807},
};
constexpr UINT32 kPciVendorDevice = 0x00;
constexpr UINT32 kPciSubsystem = 0x2C;

// The null event makes the call blocking, which is why command, completion and packet can live on
// the stack. A command without data passes a null buffer and length 0.
EFI_STATUS AdminCommand(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *passThru, UINT32 namespaceId, NvmeAdminOpcode opcode,
                        UINT32 cdw10, void *buffer, UINT32 length, UINT64 timeout) {
  EFI_NVM_EXPRESS_COMMAND command{};
  command.Cdw0 = static_cast<UINT32>(opcode);
  // Only CDW10 is flagged as valid, so a command needing another of the optional dwords must set
  // its flag here too.
  command.Flags = nvme_command_flag::kCdw10Valid;
  command.Nsid = namespaceId;
  command.Cdw10 = cdw10;
  EFI_NVM_EXPRESS_COMPLETION completion{};
  EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET packet{};
  packet.CommandTimeout = timeout;
  packet.TransferBuffer = buffer;
  packet.TransferLength = length;
  packet.QueueType = static_cast<UINT8>(NvmeQueue::Admin);
  packet.NvmeCmd = &command;
  packet.NvmeCompletion = &completion;
  return passThru->PassThru(passThru, namespaceId, &packet, nullptr);
}

// Two 16-bit reads from offset 0 give vendor and device, two from 0x2C give subsystem vendor and
// subsystem. All four must match an entry.
bool ErasesUserDataOnly(EFI_PCI_IO_PROTOCOL *pci) {
  UINT16 ids[2] = {};
  UINT16 subsystem[2] = {};
  if (EFI_ERROR(pci->Pci.Read(pci, EfiPciWidthUint16, kPciVendorDevice, 2, ids))) return false;
  if (EFI_ERROR(pci->Pci.Read(pci, EfiPciWidthUint16, kPciSubsystem, 2, subsystem))) return false;
  for (const PciIdentity &known : kUserDataEraseOnly) {
    if (ids[0] == known.Vendor && ids[1] == known.Device && subsystem[0] == known.SubsystemVendor &&
        subsystem[1] == known.Subsystem)
      return true;
  }
  return false;
}

}  // namespace

EFI_STATUS NvmeIdentify(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *passThru, UINT32 namespaceId, NvmeIdentifyKind kind,
                        void *buffer) {
  return AdminCommand(passThru, namespaceId, NvmeAdminOpcode::Identify, static_cast<UINT32>(kind), buffer,
                      kNvmeIdentifyBytes, kIdentifyTimeout);
}

EFI_STATUS NvmeFormatSecureErase(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *passThru, UINT32 namespaceId,
                                 NvmeSecureEraseSetting setting) {
  // Shifting puts the setting in bits 11:9: UserData becomes 0x200 and Cryptographic 0x400. The
  // bits below stay zero, which selects LBA format 0.
  const UINT32 cdw10 = static_cast<UINT32>(setting) << kSecureEraseShift;
  return AdminCommand(passThru, namespaceId, NvmeAdminOpcode::FormatNvm, cdw10, nullptr, 0, kFormatTimeout);
}

NvmeEraseSupport NvmeSecureEraseSupport(EFI_HANDLE controller, UINT16 adminCommands, UINT8 formatAttributes) {
  EFI_PCI_IO_PROTOCOL *pci = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(controller, &gEfiPciIoProtocolGuid, reinterpret_cast<void **>(&pci))) ||
      pci == nullptr)
    return NvmeEraseSupport::None;
  if ((adminCommands & kNvmeFormatNvmSupported) == 0) return NvmeEraseSupport::None;
  // This test comes before the format attributes, so a listed controller gets the user-data erase
  // even if it reports a cryptographic one.
  if (ErasesUserDataOnly(pci)) return NvmeEraseSupport::UserData;
  return (formatAttributes & kNvmeCryptoEraseSupported) != 0 ? NvmeEraseSupport::Cryptographic
                                                             : NvmeEraseSupport::UserData;
}
