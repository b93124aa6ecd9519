#include "engine/forms/fv_section.h"

#include "platform/services.h"
#include "platform/uefi/protocols/image.h"

namespace {
constexpr UINTN kFirstInstance = 0;
}  // namespace

EFI_STATUS ReadFvFileSection(const EFI_GUID &fileName, void **buffer, UINTN *size, UINTN handleCount,
                             PoolPtr<EFI_HANDLE> handles) {
  if (buffer == nullptr || size == nullptr || !handles) return EFI_NOT_FOUND;
  for (UINTN i = 0; i < handleCount; ++i) {
    EFI_FIRMWARE_VOLUME2_PROTOCOL *volume = nullptr;
    if (EFI_ERROR(
            gBS->HandleProtocol(handles[i], &gEfiFirmwareVolume2ProtocolGuid, reinterpret_cast<void **>(&volume))))
      continue;
    UINT32 authentication = 0;
    const EFI_STATUS status =
        volume->ReadSection(volume, &fileName, EFI_SECTION_RAW, kFirstInstance, buffer, size, &authentication);
    // A truncated copy into the caller's buffer is no success either.
    if (status == EFI_BUFFER_TOO_SMALL || status == EFI_WARN_BUFFER_TOO_SMALL) return EFI_BUFFER_TOO_SMALL;
    if (status == EFI_SUCCESS) return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}
