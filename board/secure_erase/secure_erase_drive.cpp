/*
 * Picks the erase path by drive kind and reduces its outcome to one EraseResult. NVMe drives are
 * formatted here, SATA drives are handed to SecureEraseSataDrive.
 */
#include "board/secure_erase/secure_erase_drive.h"

#include "board/secure_erase/ata_security.h"
#include "board/secure_erase/nvme_commands.h"
#include "engine/core/util/debug.h"

namespace {

EraseResult EraseNvmeDrive(const ErasableDrive &drive) {
  if (drive.EraseSupport == NvmeEraseSupport::None || drive.PassThru == nullptr) return EraseResult::NotErased;
  EFI_STATUS status = NvmeFormatSecureErase(drive.PassThru, drive.NamespaceId, NvmeSecureEraseSetting::UserData);
  DebugTrace(0, "Foyer: NVMe namespace %d formatted with a user-data erase: %r\n", drive.NamespaceId, status);
  if (EFI_ERROR(status)) return EraseResult::NotErased;
  // Cryptographic support means two formats in a row, the user-data erase first. Done then needs
  // both to succeed; a failure of the second gives NotErased although the first has already run.
  if (drive.EraseSupport != NvmeEraseSupport::Cryptographic) return EraseResult::Done;
  status = NvmeFormatSecureErase(drive.PassThru, drive.NamespaceId, NvmeSecureEraseSetting::Cryptographic);
  DebugTrace(0, "Foyer: NVMe namespace %d formatted with a cryptographic erase: %r\n", drive.NamespaceId, status);
  return EFI_ERROR(status) ? EraseResult::NotErased : EraseResult::Done;
}

}  // namespace

EraseResult SecureEraseDrive(const ErasableDrive &drive) {
  return drive.IsNvme ? EraseNvmeDrive(drive) : SecureEraseSataDrive(drive);
}
