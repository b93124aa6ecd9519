#include "reference_board/setup_store/board_defaults.h"

#include "platform/memory.h"

namespace board {
namespace {

// Offsets are the board's layout of "Setup"; the engine and the board's
// pages read these bytes by offset.
constexpr SetupDefaultField kFields[] = {
    // Ask before entering setup when the platform reports a start-up error.
    {"setup on error prompt", 38, 1, 1, 1},
    // Keep the secure-erase page: 0 lists the drives.
    {"secure erase hidden", 242, 1, 0, 0},
    // Compatibility support: 0 follows the secure-boot state.
    {"compatibility override", 592, 1, 0, 0},
    // 1 UEFI boot only, 2 with secure boot.
    {"compatibility mode", 593, 1, 1, 1},
    // The network stack starts only when asked for.
    {"network stack", 600, 1, 0, 0},
    // Open the advanced pages, not the easy mode, at setup entry.
    {"easy mode at entry", 606, 1, 0, 0},
    // Page transitions: the fail-safe defaults switch them off.
    {"page transitions off", 608, 1, 0, 1},
};

static_assert([] {
  for (const SetupDefaultField &field : kFields)
    if (field.Width == 0 || field.Width > sizeof(UINT32) || field.Offset + field.Width > kSetupVariableSize)
      return false;
  return true;
}());

}  // namespace

std::span<const SetupDefaultField> SetupDefaultFields() { return kFields; }

void FillSetupDefaults(DefaultsKind kind, std::span<UINT8, kSetupVariableSize> setup) {
  ZeroMem(setup.data(), setup.size());
  for (const SetupDefaultField &field : kFields) {
    const UINT32 value = kind == DefaultsKind::Standard ? field.Standard : field.Manufacturing;
    for (UINTN i = 0; i < field.Width; ++i) setup[field.Offset + i] = static_cast<UINT8>(value >> (8 * i));
  }
}

}  // namespace board
