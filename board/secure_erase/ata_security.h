// The ATA security feature set of a SATA drive, as the secure erase uses
// it: identify, then a temporary user password, erase prepare and erase
// unit. Whatever step fails after the password was set, the password is
// disabled again, so the drive never keeps it.
#pragma once

#include <optional>

#include "board/secure_erase/erase_result.h"
#include "board/secure_erase/identify_data.h"

// ATA IDENTIFY DEVICE into the 512-byte buffer. The device's status.
EFI_STATUS IdentifySataDevice(BoardSataDevice *device, void *buffer);

// Identify and parse; null when either fails.
std::optional<AtaIdentity> ReadSataIdentity(BoardSataDevice *device);

// The erase of drive.Sata with the password block of the build setting.
EraseResult SecureEraseSataDrive(const ErasableDrive &drive);
