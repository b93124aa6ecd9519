// A UEFI application that takes images carrying the board's flash driver
// through the capsule unpacker as the flash page and the Internet update
// do, in the stock firmware: its decompressor, its image loader and its
// protocol database. Before each image a stand-in of the resident flash
// driver is installed; what the unpacker did is written to the debug port,
// one line an image, for the machine test to compare.
#include "platform/print.h"
#include "platform/services.h"
#include "reference_board/common/debug_report.h"
#include "update/capsule/capsule_flash.h"

extern "C" {
extern const UINT8 gLzmaImage[], gStandardImage[], gStoredImage[], gChangedImage[], gCutImage[];
extern const UINT64 gLzmaImageSize, gStandardImageSize, gStoredImageSize, gChangedImageSize, gCutImageSize;
}

namespace {

using board::Report;

const CHAR8 *Name(EFI_STATUS status) {
  const CHAR8 *name = StatusToName(status);
  return name != nullptr ? name : "EFI_UNKNOWN";
}

FLASH_DRIVER_PROTOCOL gResident{};

// The resident driver stand-in on a handle of its own, unless it is there.
void InstallResident() {
  EFI_HANDLE handle = nullptr;
  void *present = nullptr;
  if (gBS->LocateProtocol(const_cast<EFI_GUID *>(&gFlashDriverProtocolGuid), nullptr, &present) == EFI_SUCCESS &&
      present == &gResident)
    return;
  gBS->InstallProtocolInterface(&handle, const_cast<EFI_GUID *>(&gFlashDriverProtocolGuid), EFI_NATIVE_INTERFACE,
                                &gResident);
}

// "<drivers> <resident>": how many flash drivers are installed, and
// whether the stand-in is one of them.
void CountDrivers(UINTN *drivers, UINTN *resident) {
  *drivers = 0;
  *resident = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, const_cast<EFI_GUID *>(&gFlashDriverProtocolGuid), nullptr, drivers,
                                        &handles)))
    return;
  for (UINTN i = 0; i < *drivers; ++i) {
    void *interface = nullptr;
    if (gBS->HandleProtocol(handles[i], const_cast<EFI_GUID *>(&gFlashDriverProtocolGuid), &interface) == EFI_SUCCESS &&
        interface == &gResident)
      ++*resident;
  }
  gBS->FreePool(handles);
}

void Try(const CHAR8 *name, const UINT8 *image, UINT64 size, bool downloaded) {
  InstallResident();
  void *bytes = const_cast<UINT8 *>(image);
  const EFI_STATUS loaded = LoadFlashDriver(bytes, size, downloaded);
  UINTN drivers = 0, resident = 0;
  CountDrivers(&drivers, &resident);
  CHAR16 errorText[kFlashErrorTextSize] = {};
  const EFI_STATUS checked = loaded == EFI_SUCCESS ? CheckFlashImage(bytes, size, errorText) : EFI_NOT_STARTED;
  FlashImageInfo info;
  const bool described = checked == EFI_SUCCESS && GetFlashImageInfo(&info) == EFI_SUCCESS && info.Model != nullptr;
  Report("capsule probe: %a %a load %a drivers %d resident %d check %a model %a", name,
         downloaded ? "downloaded" : "picked", Name(loaded), static_cast<INT32>(drivers), static_cast<INT32>(resident),
         Name(checked), described ? info.Model : "-");
}

}  // namespace

EFI_STATUS EFIAPI CapsuleProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *) {
  Try("changed", gChangedImage, gChangedImageSize, true);
  Try("lzma", gLzmaImage, gLzmaImageSize, true);
  Try("standard", gStandardImage, gStandardImageSize, false);
  Try("stored", gStoredImage, gStoredImageSize, false);
  Try("cut", gCutImage, gCutImageSize, false);
  Try("changed", gChangedImage, gChangedImageSize, false);
  Report("capsule probe: done");
  return EFI_SUCCESS;
}
