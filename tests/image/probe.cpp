// An application that checks, from inside the firmware, what the image
// pipeline promises: constructors run before the entry, relocated pointers
// point at their targets, .bss is zero, and the HII resource reaches the
// image handle. It reports on the debug console and powers the machine off.
#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/uefi/protocols/console.h"
#include "platform/uefi/protocols/hii.h"

namespace {

constexpr UINT16 kDebugPort = 0x402;
constexpr UINT32 kConstructedMarker = 0x46305945;

// The package list the build puts in this image's resource.
constexpr EFI_GUID kProbePackageListGuid = {
    0x783621C4, 0x50CE, 0x438F, {0x8D, 0x18, 0xC7, 0x0B, 0xB1, 0x56, 0x71, 0xDD}};

struct Constructed {
  Constructed() : Marker(kConstructedMarker) {}
  UINT32 Marker = 0;
};
Constructed gConstructed;

const char kRelocatedText[] = "relocated";
// Pointers in data: each needs a base relocation to hold the right address.
const char *const kTexts[] = {kRelocatedText, kRelocatedText + 2};

UINT8 gZeroed[4096];

void Report(const char *text) {
  for (; *text != '\0'; ++text) IoWrite8(kDebugPort, static_cast<UINT8>(*text));
  IoWrite8(kDebugPort, '\n');
}

bool RelocationsApplied() {
  // The code computes the text's address relative to where it runs; the
  // table, read through a pointer the compiler cannot see through, holds
  // what the loader wrote.
  const char *const *volatile table = kTexts;
  return table[0] == kRelocatedText && table[1] == kRelocatedText + 2 && table[1][0] == 'l';
}

bool BssZeroed() {
  for (UINT8 byte : gZeroed)
    if (byte != 0) return false;
  return true;
}

bool HiiResourceInstalled(EFI_HANDLE image) {
  void *interface = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(image, &gEfiHiiPackageListProtocolGuid, &interface))) return false;
  const auto *header = static_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(interface);
  return header->PackageListGuid == kProbePackageListGuid;
}

}  // namespace

EFI_STATUS EFIAPI ImageProbeEntry(EFI_HANDLE ImageHandle, EFI_SYSTEM_TABLE *SystemTable) {
  Report("image probe: entry");
  struct Check {
    const char *Failure;
    bool Passed;
  };
  const Check checks[] = {
      {"image probe: failed: constructors", gConstructed.Marker == kConstructedMarker},
      {"image probe: failed: relocations", RelocationsApplied()},
      {"image probe: failed: bss", BssZeroed()},
      {"image probe: failed: hii resource", HiiResourceInstalled(ImageHandle)},
  };
  bool passed = true;
  for (const Check &check : checks) {
    if (check.Passed) continue;
    Report(check.Failure);
    passed = false;
  }
  Report(passed ? "image probe: passed" : "image probe: done");
  SystemTable->ConOut->OutputString(SystemTable->ConOut,
                                    passed ? u"image probe: passed\r\n" : u"image probe: failed\r\n");
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}
