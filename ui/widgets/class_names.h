// The class-name records of the list and tree containers, which others
// must recognise (page containers keep theirs in page_container.h). A
// record's address is the class's identity (CController::IsKindOf
// compares addresses, never the text); ClassDescriptor gives the value to
// store and test.
#pragma once

#include "platform/uefi/types.h"

extern const CHAR16 kVerticalListContainerClass[];
extern const CHAR16 kHorizontalListContainerClass[];
extern const CHAR16 kTreeNodeContainerClass[];

inline UINTN ClassDescriptor(const CHAR16 *record) { return reinterpret_cast<UINTN>(record); }
