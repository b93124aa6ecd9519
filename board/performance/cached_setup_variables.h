// The board's reach into the engine's cached copies of the platform's
// variables, through the setup interface protocol: what the board changes
// there is saved by the engine's ordinary save.
#pragma once

#include <span>

#include "engine/core/setup_interface_protocol.h"

// Located on first use; null while the engine has not installed it. The
// setup pages locate it too (ui/runtime/setup_main/setup_pages_entry.h).
extern SetupInterfaceProtocol *gSetupInterface;

// {EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9}: the platform's "Setup".
inline constexpr EFI_GUID kPlatformSetupGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
inline constexpr CHAR16 kPlatformSetupName[] = u"Setup";
// {C05FBA7D-7A92-49E0-BCEE-233B14DCA803}: the platform's overclocking settings.
inline constexpr EFI_GUID kOverclockSettingsGuid = {
    0xC05FBA7D, 0x7A92, 0x49E0, {0xBC, 0xEE, 0x23, 0x3B, 0x14, 0xDC, 0xA8, 0x03}};
inline constexpr CHAR16 kOverclockSettingsName[] = u"VARSTORE_OCMR_SETTINGS_NAME";

// Locates the protocol when not yet done; the status of the locate.
EFI_STATUS LocateSetupInterface();
// The cached bytes of a variable (written in place), or empty when the
// protocol or the variable is missing.
std::span<UINT8> CachedSetupVariable(const CHAR16 *name, const EFI_GUID &guid);
