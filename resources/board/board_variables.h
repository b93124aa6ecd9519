// The board's variables that more than one side of the firmware reaches:
// the driver's pages and POST hooks, its hand-over at the end of POST, and
// the reference board's modules. Their vendor GUIDs, names and values are
// written here once.
#pragma once

#include "platform/uefi/types.h"

// {4034591C-48EA-4CDC-864F-E7CB61CFD0F2}: the board's own variables, its
// flags, favourites and change log.
inline constexpr EFI_GUID kBoardVariableGuid = {
    0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};

// Under the board's GUID: a byte, not zero while the next start is to open
// the RAID wizard.
inline constexpr CHAR16 kWizardRaidFlagName[] = u"WizardRaidFlag";

// A byte that asks the next start to open the flash tool.
inline constexpr EFI_GUID kEnterUpdateGuid = {
    0x96569704, 0xFCF8, 0x4D11, {0x99, 0x72, 0x95, 0xC0, 0xE1, 0xFF, 0x65, 0xB7}};
inline constexpr CHAR16 kEnterUpdateName[] = u"EnterLumoUpdate";
inline constexpr UINT8 kEnterUpdateRequested = 1;
inline constexpr UINT32 kEnterUpdateAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
