// The display text of a widget's value data. The data comes without its
// size: numbers, booleans, dates and times have the width of their format,
// texts end at their terminator.
#pragma once

#include <span>

#include "platform/uefi/types.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/runtime/setup/value_format.h"

std::span<const UINT8> ValueBytesOf(const CHAR16 *data, ValueFormat format);
// A new pool text, or null for a format without a text.
CHAR16 *DisplayTextOf(const CHAR16 *data, UINT32 format, NumericDisplay display = NumericDisplay::SignedDecimal);
