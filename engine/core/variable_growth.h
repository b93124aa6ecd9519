// Growing the caches when a formset adds variables, and the control
// defaults of a formset's pages that the defaults caches take over.
#pragma once

#include <span>

#include "platform/uefi/types.h"

// One question's defaults as the forms tables record them: width bytes of
// the manufacturing default and width bytes of the standard default, for
// the bytes at offset of the variable.
struct ControlDefault {
  UINT32 VariableIndex = 0;
  UINT32 Offset = 0;
  UINT32 Width = 0;
  const UINT8 *Manufacturing = nullptr;
  const UINT8 *Standard = nullptr;
};

// Enlarges the current and both default caches to the variable table's
// count after a formset added variables; every new variable is read from
// storage and both defaults start as that value.
EFI_STATUS GrowVariableCaches(UINT32 oldCount);

// Reads, like a new variable, each buffer store below oldCount that the
// caches hold no value of and that a formset claimed since (it has a
// handle now): a store the setup data lists before its driver is known.
void ReadClaimedStores(UINT32 oldCount);

// Writes each control's defaults into the default caches. A variable new
// since oldCount that storage had no value for also starts at its standard
// default in the current cache; a stored value is never replaced.
void ApplyPageControlDefaults(std::span<const ControlDefault> controls, UINT32 oldCount);
