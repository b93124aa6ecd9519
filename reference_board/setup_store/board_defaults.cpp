#include "reference_board/setup_store/board_defaults.h"

#include "platform/memory.h"

namespace board {
namespace {

// Every "Setup" question of the board's forms with a default other than
// zero, generated from their description (reference_board/setup_forms), so
// the stores of defaults and the forms agree.
constexpr SetupDefaultField kFields[] = {
#include "reference_board/setup_forms/board_setup_defaults.inc"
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
