// Changing one look property of a node after its layout was applied: the
// easy mode's pictures and mode colours follow what they show.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/setup/setup_node.h"

// Sets the property (a 32-bit value) in the node's list and hands the list
// to its widget again when it has one.
void SetNodeProperty(SetupNode *node, UINT32 id, UINT32 value);
// The node's text: a string of the engine's package.
void SetNodeString(SetupNode *node, EFI_STRING_ID id);
