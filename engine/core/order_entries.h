// Disabled entries of the cached boot, driver and legacy device orders: in
// the current cache an entry of a disabled option (not active, not hidden)
// is the order's marker, and so is every disabled device of a
// "LegacyDevOrder" group, so that the order questions show one "disabled"
// value for all of them. Storage keeps the numbers; the save rebuilds the
// stored form from the cache.
#pragma once

#include "engine/core/variable_cache.h"

enum class OrderOptionState { Missing, Enabled, Disabled };
using OrderOptionLookup = OrderOptionState (*)(UINT16 number);

// The state of an option of the boot or driver list.
OrderOptionState BootOptionState(UINT16 number);
OrderOptionState DriverOptionState(UINT16 number);

// Replaces each u16 entry of an existing, disabled option by marker.
void MarkDisabledOrderEntries(VariableCacheEntry &order, UINT16 marker, OrderOptionLookup lookup);
// Replaces each disabled device (an entry of 256 or more) of every group
// by marker; a group length of 0 or not below the size ends the walk.
void MarkDisabledLegacyEntries(VariableCacheEntry &order, UINT16 marker);
