#include "engine/core/hook_defaults/color_scheme.h"

namespace {
constexpr UINT8 kDefaultScheme[15] = {0x70, 0x08, 0x70, 0x01, 0x70, 0x0F, 0x70, 0x01,
                                      0x70, 0x0F, 0x01, 0x10, 0x0F, 0x0F, 0x10};
}  // namespace

UINTN GetColorScheme(const ColorSchemeTargets &targets) {
  for (UINTN i = 0; i < 15; ++i) {
    if (targets.Attribute[i] != nullptr) *targets.Attribute[i] = kDefaultScheme[i];
  }
  return EFI_SUCCESS;
}
