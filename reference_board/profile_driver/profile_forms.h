// The profile driver's formset: one form with the action that opens the
// settings-profile page.
#pragma once

#include "platform/uefi/types.h"

namespace board::profile_driver {

inline constexpr EFI_GUID kProfileFormSetGuid = {
    0x3C8E51A2, 0x7D14, 0x4B9F, {0xA6, 0x0E, 0x52, 0xD9, 0x1B, 0x7C, 0x44, 0x08}};
inline constexpr UINT16 kProfileFormId = 0x3C;
inline constexpr UINT16 kOpenProfileQuestion = 0x3C01;

}  // namespace board::profile_driver
