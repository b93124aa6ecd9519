#include "engine/forms/quiet_boot_mode.h"

#include "engine/core/engine_setup_variable.h"
#include "engine/core/gop_modes.h"
#include "engine/core/post_screen.h"
#include "engine/core/util/variables.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/graphics.h"

namespace {

// The base block every EDID opens with; less is no usable EDID.
constexpr UINTN kEdidBaseBlockSize = 128;
constexpr Resolution kFallback = {1024, 768};

EFI_HANDLE FirstConsoleGraphicsHandle() {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiGraphicsOutputProtocolGuid, nullptr, &count, handles.out())))
    return nullptr;
  for (UINTN i = 0; i < count; ++i) {
    void *path = nullptr;
    if (!EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiDevicePathProtocolGuid, &path))) return handles[i];
  }
  return nullptr;
}

bool ScaledLogoSelected() {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> value(
      static_cast<UINT8 *>(ReadVariableAlloc(kEngineSetupVariableName, &kEngineSetupVariableGuid, &attributes, &size)));
  return value && size >= kEngineSetupVariableSize &&
         value[kQuietBootOffset] == static_cast<UINT8>(QuietBootMode::ScaledLogo);
}

// The preferred resolution exactly, else the last mode of its shape, else
// 1024 x 768; without a preferred resolution only 1024 x 768.
std::optional<UINT32> FindMode(EFI_GRAPHICS_OUTPUT_PROTOCOL *gop, std::optional<Resolution> preferred) {
  const Resolution wanted = preferred.value_or(kFallback);
  std::optional<UINT32> exact;
  std::optional<UINT32> sameAspect;
  std::optional<UINT32> fallback;
  for (UINT32 mode = 0; mode < gop->Mode->MaxMode; ++mode) {
    UINTN size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION *info = nullptr;
    if (EFI_ERROR(gop->QueryMode(gop, mode, &size, &info)) || info == nullptr) continue;
    const UINT64 width = info->HorizontalResolution;
    const UINT64 height = info->VerticalResolution;
    FreePool(info);
    if (width == wanted.Width && height == wanted.Height && !exact) exact = mode;
    if (preferred && UINT64{wanted.Width} * height == UINT64{wanted.Height} * width) sameAspect = mode;
    if (width == kFallback.Width && height == kFallback.Height && !fallback) fallback = mode;
  }
  if (exact) return exact;
  if (sameAspect) return sameAspect;
  return fallback;
}

}  // namespace

std::optional<Resolution> EdidPreferredResolution(std::span<const UINT8> edid) {
  if (edid.size() < kEdidBaseBlockSize) return std::nullopt;
  const EdidPreference preference = ReadEdidPreference(edid);
  if (!preference.HasData || !preference.PreferredMode) return std::nullopt;
  // A blank timing would match the shape of every mode.
  if (preference.Width == 0 || preference.Height == 0) return std::nullopt;
  return Resolution{static_cast<UINT32>(preference.Width), static_cast<UINT32>(preference.Height)};
}

void SelectGopModeForQuietBoot() {
  EFI_HANDLE handle = FirstConsoleGraphicsHandle();
  if (handle == nullptr) return;
  EFI_GRAPHICS_OUTPUT_PROTOCOL *gop = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handle, &gEfiGraphicsOutputProtocolGuid, reinterpret_cast<void **>(&gop))) ||
      gop->Mode == nullptr)
    return;

  std::optional<Resolution> preferred;
  EFI_EDID_ACTIVE_PROTOCOL *edid = nullptr;
  if (!EFI_ERROR(gBS->HandleProtocol(handle, &gEfiEdidActiveProtocolGuid, reinterpret_cast<void **>(&edid)))) {
    if (!ScaledLogoSelected()) return;
    const std::span<const UINT8> bytes =
        edid->Edid != nullptr ? std::span<const UINT8>(edid->Edid, edid->SizeOfEdid) : std::span<const UINT8>();
    preferred = EdidPreferredResolution(bytes);
  }
  const std::optional<UINT32> mode = FindMode(gop, preferred);
  if (!mode) return;
  if (EFI_ERROR(gop->SetMode(gop, *mode))) return;
  ClearGraphicsScreen();
}
