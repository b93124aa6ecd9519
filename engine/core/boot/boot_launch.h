// Starting a boot target: a load option or file path through LoadImage and
// StartImage, or a legacy group through the compatibility module, with the
// events, status codes and hooks around it and the removable-media
// default file as the fallback.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

// The platform's own boot in the special flow: its first member boots.
inline constexpr EFI_GUID gPlatformSpecialBootProtocolGuid = {
    0x30CB7768, 0xECDE, 0x445A, {0xBA, 0xAC, 0x66, 0x54, 0x45, 0x09, 0x55, 0x22}};
struct PLATFORM_SPECIAL_BOOT_PROTOCOL {
  EFI_STATUS(EFIAPI *Boot)();
};

inline constexpr EFI_GUID gBeforeImageStartEventGuid = {
    0x3677770F, 0xEFB2, 0x43B2, {0xB3, 0x02, 0xE9, 0x60, 0x48, 0x82, 0x86, 0x04}};
inline constexpr EFI_GUID gAfterBootAttemptEventGuid = {
    0x8C12A959, 0x70BC, 0x4362, {0xB4, 0x37, 0xB8, 0x05, 0x14, 0xA1, 0x91, 0x6E}};

inline constexpr CHAR16 kRemovableMediaFile[] = u"\\EFI\\BOOT\\BOOTX64.EFI";

EFI_STATUS LaunchBootOption(const EFI_DEVICE_PATH_PROTOCOL *path, const void *loadOptions, UINT32 loadOptionsSize,
                            BOOLEAN reportErrors);
// Sets "BootCurrent" while the option runs; order gives the legacy
// priorities of the groups still to come.
EFI_STATUS BootOptionByNumber(UINT16 number, const UINT16 *order, UINTN orderCount);
// The n-th bootable entry, counted in cached "BootOrder" order when
// inBootOrder is nonzero (as the boot menus list them), else in list order.
EFI_STATUS BootNthOption(UINT32 n, UINTN inBootOrder);
EFI_STATUS BootFirmwareVolumeFile(const EFI_GUID &file);
EFI_STATUS BootFileOnAnyFileSystem(const CHAR16 *filePath);

// Boot-flow callbacks.
EFI_STATUS BootRecordedKeyOption();
EFI_STATUS RequestSpecialBootFlow();

// The image handle of the last image started.
extern EFI_HANDLE gLastStartedImage;
