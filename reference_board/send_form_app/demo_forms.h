// The formset the SendForm test application shows: one form whose
// questions live in the application's own buffer store.
#pragma once

#include "platform/uefi/types.h"

namespace board::send_form_app {

inline constexpr EFI_GUID kDemoFormSetGuid = {
    0x9A4C2E17, 0x5B3D, 0x4E68, {0x8F, 0x71, 0x2C, 0x0D, 0x94, 0xB6, 0x3A, 0x55}};
inline constexpr EFI_GUID kDemoStoreGuid = {
    0x9A4C2E17, 0x5B3D, 0x4E68, {0x8F, 0x71, 0x2C, 0x0D, 0x94, 0xB6, 0x3A, 0x56}};
inline constexpr char kDemoStoreName[] = "DemoCfg";
inline constexpr UINT16 kDemoStoreSize = 16;
inline constexpr UINT16 kDemoFormId = 0x2A;
inline constexpr UINT16 kDemoModeQuestion = 0x2A01;   // one-of at byte 0, with a callback
inline constexpr UINT16 kDemoLevelQuestion = 0x2A02;  // numeric at byte 1

}  // namespace board::send_form_app
