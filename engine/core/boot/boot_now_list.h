// The entries a boot menu offers when a setup session starts: one per
// bootable entry in "BootOrder" order, each with the name the menu shows,
// so that the entry chosen is the entry BootNthOption starts.
#pragma once

#include "platform/uefi/types.h"

inline constexpr CHAR16 kBootNowCountName[] = u"BootNowCount";
inline constexpr EFI_GUID kBootNowCountGuid = {
    0x052E6EB0, 0xF240, 0x42C5, {0x83, 0x09, 0x45, 0x87, 0x45, 0x45, 0xC6, 0xB4}};

struct BootNowEntry {
  const CHAR16 *Name = nullptr;  // the option's own name; NULL for a hidden entry
  UINT32 Index = 0;              // the n of BootNthOption
};

// The entries of the session now open, owned; NULL before the first one.
extern BootNowEntry *gBootNowList;
extern UINT32 gBootNowCount;

// The engine's side of a setup session's start, after the one-time
// setup-entry processing: publishes the bootable-entry count in
// "BootNowCount", rebuilds the current values with the standard defaults
// filling their gaps, sets the full text screen and lists as many entries
// as "BootNowCount" now holds (two when the platform removed it). The
// status of the cache rebuild or of the list's allocation.
EFI_STATUS PrepareBootNowSession();
// Opens a setup session for the boot menu or the board's boot page: the
// one-time setup-entry processing, then the engine's side above.
EFI_STATUS BeginSetupSession();
