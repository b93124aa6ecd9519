// The forms of the board's setup formset by id. The reference board builds
// the formset and the driver's advanced mode treats some of its forms
// apart, so both read the ids from here.
#pragma once

#include "platform/uefi/types.h"

namespace setup_form {
inline constexpr EFI_FORM_ID kRoot = 10001;         // holds the top-level forms; never shown
inline constexpr EFI_FORM_ID kPinlist = 10002;      // the favourites
inline constexpr EFI_FORM_ID kMain = 10003;         // shown first
inline constexpr EFI_FORM_ID kEngineering = 10004;  // never linked, never shown
inline constexpr EFI_FORM_ID kOcTweaker = 10008;
inline constexpr EFI_FORM_ID kAdvanced = 10009;
inline constexpr EFI_FORM_ID kTool = 10012;
inline constexpr EFI_FORM_ID kHardwareMonitor = 10014;
inline constexpr EFI_FORM_ID kSecurity = 10016;
inline constexpr EFI_FORM_ID kBoot = 10017;
inline constexpr EFI_FORM_ID kCpuConfiguration = 10036;
inline constexpr EFI_FORM_ID kStorage = 10045;
inline constexpr EFI_FORM_ID kOnboardDevices = 10046;
inline constexpr EFI_FORM_ID kAcpi = 10047;
inline constexpr EFI_FORM_ID kUsb = 10048;
inline constexpr EFI_FORM_ID kNetwork = 10049;
inline constexpr EFI_FORM_ID kWideText = 10087;  // texts laid out across the row
inline constexpr EFI_FORM_ID kDramTiming = 10367;
inline constexpr EFI_FORM_ID kVoltage = 10426;
inline constexpr EFI_FORM_ID kSlots = 10558;  // built again on every opening
inline constexpr EFI_FORM_ID kDriverHealth = 10600;
inline constexpr EFI_FORM_ID kDriverHealthDevices = 10601;
inline constexpr EFI_FORM_ID kSecureBootKeys = 10602;
}  // namespace setup_form
