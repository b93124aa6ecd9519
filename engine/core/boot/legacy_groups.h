// Legacy (BBS) boot devices as groups of the boot list: building them from
// the compatibility module's BBS table and "LegacyDevOrder", naming their
// devices, and setting the BBS boot priorities before a legacy boot.
#pragma once

#include "engine/core/boot/boot_option_list.h"
#include "platform/uefi/protocols/legacy_bios.h"

// NULL when the platform has no compatibility module.
EFI_LEGACY_BIOS_PROTOCOL *LocateLegacyBios();

// Gives each legacy group option of "BootOrder" its group of the stored
// "LegacyDevOrder" and drops the ones without; rewrites both variables.
void BuildLegacyGroups();

// BBS priorities for the option alone (order NULL) or for every legacy
// group of the order.
EFI_STATUS PrepareLegacyPriorities(const BootOption &option, const UINT16 *order, UINTN orderCount);
// Makes one device of a group boot first; the others follow in
// "BootOrder" order.
EFI_STATUS PrioritizeLegacyDevice(const BootOption &option, UINT16 device);
