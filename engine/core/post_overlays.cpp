#include "engine/core/post_overlays.h"

#include "engine/core/engine_setup_variable.h"
#include "engine/core/gop_modes.h"
#include "engine/core/post_cpu_info.h"
#include "engine/core/post_logo.h"
#include "engine/core/util/variables.h"
#include "platform/byte_reader.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_policy.h"

namespace {

constexpr EFI_GUID kOverclockSettingsGuid = {
    0xC05FBA7D, 0x7A92, 0x49E0, {0xBC, 0xEE, 0x23, 0x3B, 0x14, 0xDC, 0xA8, 0x03}};
constexpr CHAR16 kOverclockSettingsName[] = u"VARSTORE_OCMR_SETTINGS_NAME";
constexpr UINTN kOverclockSettingsSize = 6305;
constexpr UINTN kOverclockEnabledOffset = 54;
constexpr UINTN kClockScaleOffset = 2;

enum class BoardRegister : UINT16 {
  OverlaySuppress = kBoardRegisterNoOverclockOverlay,
  ReferenceDivisor = 0x8328,
  ReferenceMultiplier = 0x8330,
};
constexpr UINT8 kOverlaySuppressed = 1;

constexpr EFI_GUID kOverclockBadgeFile = {0x214CF916, 0xE34D, 0x4A0A, {0xA6, 0x7D, 0x98, 0x25, 0x09, 0x78, 0x3C, 0x14}};
constexpr EFI_GUID kDigitFiles[10] = {
    {0x5B201283, 0x4CD5, 0x4DD6, {0xB3, 0x00, 0x8F, 0x39, 0xEE, 0x82, 0xB6, 0x6D}},
    {0xC515A6B9, 0x69D3, 0x4019, {0xBC, 0x1B, 0x1E, 0x39, 0x46, 0xBF, 0xAD, 0xDA}},
    {0x86ED18E3, 0xAFBE, 0x4AA8, {0x9B, 0x48, 0x22, 0xB5, 0x13, 0xE3, 0x9B, 0x31}},
    {0x73984CDE, 0xE166, 0xAAA3, {0x41, 0x39, 0x02, 0x56, 0x59, 0xB4, 0x80, 0xD5}},
    {0x2729DA2E, 0x6D75, 0x42C0, {0xB1, 0xB3, 0x97, 0x4B, 0xC0, 0x70, 0xC3, 0xC8}},
    {0x74D09D73, 0xEA28, 0x4C3B, {0x98, 0xF7, 0x7D, 0x63, 0x87, 0xF0, 0x3A, 0xD5}},
    {0xE137C6D3, 0x4F2B, 0xB718, {0xA6, 0x7D, 0x62, 0xDC, 0xBD, 0x60, 0xE0, 0x41}},
    {0x8ED397B7, 0x4555, 0x4E5D, {0xA3, 0xF6, 0x5E, 0x2E, 0xF7, 0xE7, 0x07, 0xEC}},
    {0xF86BDB9F, 0x9701, 0x419B, {0x95, 0xF4, 0x2C, 0xDF, 0xBE, 0xEB, 0x8E, 0x08}},
    {0x7D18864E, 0xA967, 0x4647, {0x96, 0x6F, 0x3C, 0xF2, 0x07, 0x7C, 0x66, 0x77}},
};
constexpr EFI_GUID kPercentMarkFile = {0x64319970, 0x9EDB, 0x49BC, {0xA7, 0xD0, 0xF0, 0x8C, 0x60, 0x56, 0xA3, 0xB2}};
constexpr EFI_GUID kHighResolutionBadgeFile = {
    0x88EAB212, 0xC64F, 0x4DE0, {0xB8, 0x3C, 0x0D, 0xBE, 0x61, 0x4E, 0xEA, 0xCC}};

constexpr UINTN kOverlayRowWidth = 285;
constexpr INT64 kSlotOffsets[] = {0, 206, 231, 256};
constexpr INT64 kScaledRowLift = 40;
constexpr INT64 kPlainRowLift = 100;
constexpr UINT64 kScaledPercent = 40;
constexpr UINT64 kGoldenPerMille = 382;
constexpr UINTN kHighResolutionWidth = 3840;
constexpr UINTN kHighResolutionHeight = 2160;

enum class OverlaySlot : UINTN { Badge = 0, Tens = 1, Units = 2, Mark = 3 };

BOARD_REGISTER_PROTOCOL *LocateBoardHardwareAccess() {
  void *interface = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gBoardRegisterProtocolGuid, nullptr, &interface))) return nullptr;
  return static_cast<BOARD_REGISTER_PROTOCOL *>(interface);
}

UINT8 ReadBoardRegister(BOARD_REGISTER_PROTOCOL *board, BoardRegister reg) {
  UINT8 value = 0;
  if (EFI_ERROR(board->ReadRegister(board, static_cast<UINT16>(reg), &value))) return 0;
  return value;
}

// The percentage when every condition for the overlays holds; else 0.
UINT32 OverlayPercent() {
  BOARD_REGISTER_PROTOCOL *board = LocateBoardHardwareAccess();
  if (board == nullptr || ReadBoardRegister(board, BoardRegister::OverlaySuppress) == kOverlaySuppressed) return 0;
  PoolPtr<UINT8> settings = PoolPtr<UINT8>::AllocateZero(kOverclockSettingsSize);
  if (!settings) return 0;
  UINTN size = kOverclockSettingsSize;
  if (EFI_ERROR(gRT->GetVariable(kOverclockSettingsName, &kOverclockSettingsGuid, nullptr, &size, settings.get())) ||
      size <= kOverclockEnabledOffset || settings[kOverclockEnabledOffset] == 0)
    return 0;
  return ReadOverclockPercent(settings.get(), size);
}

void DrawOverlayPicture(const EFI_GUID &file, OverlaySlot slot) {
  UINTN screenW = 0;
  UINTN screenH = 0;
  GetScreenSize(&screenW, &screenH);
  const std::optional<EngineSetupVariable> variable = ReadEngineSetupVariable();
  const bool scaled = variable && variable->QuietBoot == static_cast<UINT8>(QuietBootMode::ScaledLogo);
  OverlayPosition position;
  if (!OverlayPositionFor(static_cast<UINTN>(slot), screenW, screenH, scaled, &position)) return;
  void *picture = nullptr;
  UINTN size = 0;
  if (EFI_ERROR(ReadPictureFile(file, &picture, &size))) return;
  PoolPtr<UINT8> owned(static_cast<UINT8 *>(picture));
  gLogoScaledMode = 0;
  gLogoBoxCounter = 1;
  UINTN width = 0;
  UINTN height = 0;
  DisplayImageAt(owned.get(), size, static_cast<UINT32>(ImageAlignment::Offset), position.X, position.Y, false, &width,
                 &height);
  gLogoBoxCounter = 0;
}

}  // namespace

UINT64 ReferenceClock(const OverclockInputs &in) {
  if (in.Kind == 1) return (UINT64{in.Multiplier} + 16) * 100 / (UINT64{1} << (in.Divisor & 31));
  if (in.Kind >= 2 && in.Kind <= 4 && in.Divisor != 0) return UINT64{in.Multiplier} * 200 / in.Divisor;
  return 0;
}

UINT32 ComputeOverclockPercent(const OverclockInputs &in) {
  const UINT64 reference = ReferenceClock(in);
  if (reference == 0) return 0;
  const UINT64 base = reference * 10000;
  if (in.CurrentClock <= base) return 0;
  return static_cast<UINT32>((in.CurrentClock - base) * 100 / base);
}

UINT32 ReadOverclockPercent(const UINT8 *settings, UINTN settingsSize) {
  BOARD_REGISTER_PROTOCOL *board = LocateBoardHardwareAccess();
  if (board == nullptr) return 0;
  if (!SetUpCpuInfoOps(&gCpuInfoOps) || gCpuInfoOps.GetP0CoreFrequency == nullptr) return 0;
  OverclockInputs inputs;
  inputs.Kind = static_cast<UINT8>(gCpuInfoOps.Kind);
  inputs.Divisor = ReadBoardRegister(board, BoardRegister::ReferenceDivisor);
  inputs.Multiplier = ReadBoardRegister(board, BoardRegister::ReferenceMultiplier);
  // Nothing to compare with: the processor need not be asked.
  if (ReferenceClock(inputs) == 0) return 0;
  ByteReader in(std::span<const UINT8>(settings, settingsSize));
  in.Seek(kClockScaleOffset);
  const UINT32 scale = in.U32();
  const UINT64 divisor = (in.Ok() && scale != 0) ? 100 : 10000;
  inputs.CurrentClock = gCpuInfoOps.GetP0CoreFrequency() * (in.Ok() ? scale : 0) / divisor;
  return ComputeOverclockPercent(inputs);
}

bool OverlayPositionFor(UINTN slot, UINTN screenWidth, UINTN screenHeight, bool scaledLogo, OverlayPosition *out) {
  if (slot >= sizeof(kSlotOffsets) / sizeof(kSlotOffsets[0]) || gLogoWidth == 0) return false;
  out->X = (static_cast<INT64>(screenWidth) - static_cast<INT64>(kOverlayRowWidth)) / 2 + kSlotOffsets[slot];
  if (scaledLogo) {
    const UINT64 byHeight = screenHeight * kScaledPercent / 100;
    const UINT64 byWidth = screenWidth * kScaledPercent / 100 * gLogoHeight / gLogoWidth;
    const UINT64 scaled = byHeight < byWidth ? byHeight : byWidth;
    out->Y = static_cast<INT64>(screenHeight * kGoldenPerMille / 1000 + scaled / 2) - kScaledRowLift;
  } else {
    out->Y = static_cast<INT64>(gLogoHeight + (screenHeight - gLogoHeight) / 2) - kPlainRowLift;
  }
  return true;
}

void DrawPostOverlayBadge() {
  if (OverlayPercent() == 0) return;
  DrawOverlayPicture(kOverclockBadgeFile, OverlaySlot::Badge);
}

void DrawPostOverlayDigit1() {
  const UINT32 percent = OverlayPercent();
  if (percent == 0 || percent >= 100) return;
  DrawOverlayPicture(kDigitFiles[percent / 10], OverlaySlot::Tens);
}

void DrawPostOverlayDigit2() {
  const UINT32 percent = OverlayPercent();
  if (percent == 0) return;
  DrawOverlayPicture(kDigitFiles[percent % 10], OverlaySlot::Units);
}

void DrawPostOverlayMark() {
  if (OverlayPercent() == 0) return;
  DrawOverlayPicture(kPercentMarkFile, OverlaySlot::Mark);
}

void DrawHighResolutionBadge() {
  UINTN screenW = 0;
  UINTN screenH = 0;
  GetScreenSize(&screenW, &screenH);
  if (screenW < kHighResolutionWidth && screenH < kHighResolutionHeight) return;
  void *picture = nullptr;
  UINTN size = 0;
  if (EFI_ERROR(ReadPictureFile(kHighResolutionBadgeFile, &picture, &size))) return;
  PoolPtr<UINT8> owned(static_cast<UINT8 *>(picture));
  UINTN width = 0;
  UINTN height = 0;
  DisplayImageAt(owned.get(), size, static_cast<UINT32>(ImageAlignment::BottomCentre), 0, 0, false, &width, &height);
}
