// The reference board's defaults of its "Setup" variable: every field the
// board gives a value other than zero, with its standard ("Load Optimized
// Defaults") and manufacturing ("Load Fail-Safe Defaults") value. Bytes no
// field names are zero.
#pragma once

#include <span>

#include "platform/uefi/types.h"

namespace board {

inline constexpr UINTN kSetupVariableSize = 621;

enum class DefaultsKind { Standard, Manufacturing };

struct SetupDefaultField {
  const char *Name = nullptr;
  UINT16 Offset = 0;
  UINT8 Width = 0;  // bytes, little-endian, at most 4
  UINT32 Standard = 0;
  UINT32 Manufacturing = 0;
};

std::span<const SetupDefaultField> SetupDefaultFields();

// Writes the defaults of kind over setup (kSetupVariableSize bytes).
void FillSetupDefaults(DefaultsKind kind, std::span<UINT8, kSetupVariableSize> setup);

}  // namespace board
