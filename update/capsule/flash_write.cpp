// The running flash driver's check and write of an image, and the progress
// of the write on the flash page.
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/hii_strings.h"
#include "platform/memory.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/protocols/console.h"
#include "resources/build_settings.h"
#include "resources/engine_strings.h"
#include "ui/runtime/loop/event_loop.h"
#include "update/capsule/capsule_flash.h"
#include "update/capsule/flash_driver_load.h"

namespace {

// The bar stays on the screen this long after a good write.
constexpr UINTN kWrittenPauseMicroseconds = 500000;

FlashProgressView gProgressView{};
UINT32 *gFlashProgressCounter = nullptr;
UINT32 gFlashProgressStart = 0;

FLASH_DRIVER_PROTOCOL *RunningFlashDriver() {
  FLASH_DRIVER_PROTOCOL *driver = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(const_cast<EFI_GUID *>(&gFlashDriverProtocolGuid), nullptr,
                                    reinterpret_cast<void **>(&driver))))
    return nullptr;
  return driver;
}

void AnnounceCall(FLASH_DRIVER_PROTOCOL *driver) {
  if (driver->Data != nullptr && driver->Data->ControlWord != nullptr) *driver->Data->ControlWord = kFlashControlWord;
}

void CopyDriverText(const CHAR8 *text, CHAR16 *errorText) {
  if (errorText == nullptr) return;
  errorText[0] = 0;
  if (text != nullptr) UnicodeSPrint(errorText, kFlashErrorTextSize, u"%a", text);
}

// The image must hold all that its capsule header declares: the driver
// reads the sizes from there and is given no other.
bool ImageIsWhole(void *image, UINTN size) {
  std::span<const UINT8> volumes;
  return image != nullptr &&
         ImageVolumes(std::span<const UINT8>(static_cast<const UINT8 *>(image), size), &volumes) == EFI_SUCCESS;
}

void EFIAPI IgnoreCheckProgress() {}

void EFIAPI FlashProgressCallback() {
  if (gFlashProgressCounter == nullptr) return;
  const UINT32 done = gFlashProgressStart - *gFlashProgressCounter;
  // A counter raised above its start wraps past the start: nothing to show.
  if (done > gFlashProgressStart) return;
  if (gProgressView.Show != nullptr) gProgressView.Show(done, gFlashProgressStart);
  // Drawing only: a key or click served here could leave the page or start
  // a second write while this one runs.
  GetEventLoop()->DrawOnly();
}

void LockConsoleInput() {
  EFI_CONSOLE_CONTROL_PROTOCOL *control = nullptr;
  if (gBS->LocateProtocol(const_cast<EFI_GUID *>(&gEfiConsoleControlProtocolGuid), nullptr,
                          reinterpret_cast<void **>(&control)) == EFI_SUCCESS &&
      control != nullptr)
    control->LockStdIn(control, const_cast<CHAR16 *>(build_settings::kConsoleLockPassword));
}

}  // namespace

void SetFlashProgressView(const FlashProgressView &view) { gProgressView = view; }

EFI_STATUS CheckFlashImage(void *image, UINTN size, CHAR16 *errorText) {
  CopyDriverText(nullptr, errorText);
  FLASH_DRIVER_PROTOCOL *driver = RunningFlashDriver();
  if (driver == nullptr) return EFI_NOT_FOUND;
  if (!ImageIsWhole(image, size)) return EFI_UNSUPPORTED;
  AnnounceCall(driver);
  if (driver->Check(image, IgnoreCheckProgress, kFlashCallMode) == 0) return EFI_SUCCESS;
  if (driver->Data != nullptr) CopyDriverText(driver->Data->ErrorText, errorText);
  return EFI_UNSUPPORTED;
}

EFI_STATUS GetFlashImageInfo(FlashImageInfo *info) {
  FLASH_DRIVER_PROTOCOL *driver = RunningFlashDriver();
  if (info == nullptr) return EFI_INVALID_PARAMETER;
  if (driver == nullptr || driver->Data == nullptr) return EFI_NOT_FOUND;
  info->Model = driver->Data->Model;
  info->Version1 = driver->Data->VersionPart1;
  info->Version2 = driver->Data->VersionPart2;
  info->Date = driver->Data->Date;
  return EFI_SUCCESS;
}

EFI_STATUS FlashFirmware(void *image, UINTN size, CHAR16 *errorText) {
  CopyDriverText(nullptr, errorText);
  FLASH_DRIVER_PROTOCOL *driver = RunningFlashDriver();
  if (driver == nullptr || driver->Data == nullptr) {
    UINTN textSize = kFlashErrorTextSize * sizeof(CHAR16);
    if (errorText != nullptr)
      HiiGetString(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::FlashUpdatingFailed), &textSize,
                   errorText);
    return EFI_NOT_FOUND;
  }
  if (!ImageIsWhole(image, size)) return EFI_BAD_BUFFER_SIZE;

  LockConsoleInput();
  if (gST->ConIn != nullptr) gST->ConIn->Reset(gST->ConIn, FALSE);
  if (gProgressView.Begin != nullptr) gProgressView.Begin();
  gFlashProgressCounter = driver->Data->ProgressCounter;
  gFlashProgressStart = gFlashProgressCounter != nullptr ? *gFlashProgressCounter : 0;
  AnnounceCall(driver);
  const UINT32 result = driver->Flash(image, FlashProgressCallback, kFlashCallMode);
  gFlashProgressCounter = nullptr;
  // What was typed or clicked while the write ran is dropped, not served.
  GetEventLoop()->DiscardInput();
  if (result != 0) {
    CopyDriverText(driver->Data->ErrorText, errorText);
    return EFI_UNSUPPORTED;
  }
  gBS->Stall(kWrittenPauseMicroseconds);
  return EFI_SUCCESS;
}
