// One secure erase of a listed drive: NVMe by Format NVM, SATA by the ATA
// security commands. Runs to its end before it returns.
#pragma once

#include "board/secure_erase/erasable_drive.h"
#include "board/secure_erase/erase_result.h"

EraseResult SecureEraseDrive(const ErasableDrive &drive);
