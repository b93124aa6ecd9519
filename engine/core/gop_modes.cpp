#include "engine/core/gop_modes.h"

#include "engine/core/console_notify.h"
#include "platform/byte_reader.h"
#include "platform/pool.h"
#include "platform/services.h"

namespace {

constexpr UINTN kEdidFeatureOffset = 24;
constexpr UINT8 kEdidPreferredTimingMode = 0x02;
constexpr UINTN kEdidFirstTimingOffset = 54;
constexpr UINTN kStandardWidth = 1024;
constexpr UINTN kStandardHeight = 768;
constexpr UINTN kSmallWidth = 800;
constexpr UINTN kSmallHeight = 600;

UINTN Distance(UINTN a, UINTN b) { return a > b ? a - b : b - a; }

}  // namespace

void GetScreenSize(UINTN *width, UINTN *height) {
  *width = 0;
  *height = 0;
  if (gGop == nullptr || gGop->Mode == nullptr || gGop->Mode->Info == nullptr) return;
  *width = gGop->Mode->Info->HorizontalResolution;
  *height = gGop->Mode->Info->VerticalResolution;
}

EFI_STATUS SetNearestGopMode(UINTN width, UINTN height) {
  if (gGop == nullptr || gGop->Mode == nullptr) return EFI_UNSUPPORTED;
  UINT32 chosen = 0;
  UINTN best = ~UINTN{0};
  for (UINT32 mode = 0; mode < gGop->Mode->MaxMode; ++mode) {
    UINTN size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION *info = nullptr;
    if (EFI_ERROR(gGop->QueryMode(gGop, mode, &size, &info)) || info == nullptr) continue;
    const UINTN distance = Distance(width, info->HorizontalResolution) + Distance(height, info->VerticalResolution);
    FreePool(info);
    if (distance <= best) {
      best = distance;
      chosen = mode;
    }
  }
  gGop->SetMode(gGop, chosen);
  return EFI_SUCCESS;
}

EFI_STATUS SetGopModeExact(UINTN width, UINTN height) {
  if (gGop == nullptr || gGop->Mode == nullptr) return EFI_NOT_FOUND;
  for (UINT32 mode = 0; mode < gGop->Mode->MaxMode; ++mode) {
    UINTN size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION *info = nullptr;
    if (EFI_ERROR(gGop->QueryMode(gGop, mode, &size, &info)) || info == nullptr) continue;
    const bool match = info->HorizontalResolution == width && info->VerticalResolution == height;
    FreePool(info);
    if (!match) continue;
    if (gGop->Mode->Mode == mode || !EFI_ERROR(gGop->SetMode(gGop, mode))) return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

EdidPreference ReadEdidPreference(std::span<const UINT8> edid) {
  ByteReader in(edid);
  in.Seek(kEdidFeatureOffset);
  const UINT8 features = in.U8();
  in.Seek(kEdidFirstTimingOffset + 2);
  const UINT8 widthLow = in.U8();
  in.Skip(1);
  const UINT8 widthHigh = in.U8();
  const UINT8 heightLow = in.U8();
  in.Skip(1);
  const UINT8 heightHigh = in.U8();
  if (!in.Ok()) return {};
  return {true, (features & kEdidPreferredTimingMode) != 0, static_cast<UINTN>((widthHigh >> 4) * 256 + widthLow),
          static_cast<UINTN>((heightHigh >> 4) * 256 + heightLow)};
}

EFI_STATUS SelectPreferredGopMode() {
  EFI_EDID_ACTIVE_PROTOCOL *edid = nullptr;
  EdidPreference preference;
  if (!EFI_ERROR(gBS->LocateProtocol(&gEfiEdidActiveProtocolGuid, nullptr, reinterpret_cast<void **>(&edid))) &&
      edid != nullptr && edid->Edid != nullptr)
    preference = ReadEdidPreference(std::span<const UINT8>(edid->Edid, edid->SizeOfEdid));
  if (!preference.HasData) return SetGopModeExact(kStandardWidth, kStandardHeight);
  if (!preference.PreferredMode) return EFI_UNSUPPORTED;
  if (!EFI_ERROR(SetGopModeExact(preference.Width, preference.Height))) return EFI_SUCCESS;
  if (!EFI_ERROR(SetGopModeExact(kStandardWidth, kStandardHeight))) return EFI_SUCCESS;
  return SetGopModeExact(kSmallWidth, kSmallHeight);
}
