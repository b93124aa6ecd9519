// Bounded readers of a node's property list, by the ids of property_id.h.
// A short record gives its bytes and zeros for the rest; a missing one
// gives the fallback.
#pragma once

#include <optional>

#include "platform/uefi/types.h"
#include "ui/runtime/views/property_id.h"
#include "ui/runtime/views/property_record.h"

const PropertyRecord *FindProperty(const PropertyRecord *list, WidgetProperty id);
// The record's value as a little-endian number of up to 4 bytes.
UINT32 PropertyU32(const PropertyRecord &record);
std::optional<UINT32> FindPropertyU32(const PropertyRecord *list, WidgetProperty id);
// A block property of size bytes, given inline (at least size bytes) or
// as a pointer to them (pointer-sized); false, and out untouched, for
// anything else or a null pointer.
bool CopyPropertyBlock(const PropertyRecord &record, void *out, UINTN size);
