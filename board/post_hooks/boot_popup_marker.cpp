// After a boot menu: the marker that tells the platform the boot pop-up
// menu was used on this boot (boot-service access only, so it does not
// survive a reset), then the boot of the entry chosen.
#include "engine/core/board_hooks.h"
#include "engine/core/boot/boot_selected.h"
#include "platform/services.h"

namespace {

constexpr CHAR16 kBootPopupCalledName[] = u"BbsPopupCalled";
constexpr EFI_GUID kBootPopupCalledGuid = {
    0xB540A530, 0x6978, 0x4DA7, {0x91, 0xCB, 0x72, 0x07, 0xD7, 0x64, 0xD2, 0x62}};
constexpr UINT32 kBootPopupCalledValue = 0x55AA55AA;

}  // namespace

void RecordBootPopupUse() {
  const UINT32 marker = kBootPopupCalledValue;
  gRT->SetVariable(kBootPopupCalledName, &kBootPopupCalledGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(marker),
                   &marker);
  BootSelectedThenOthers();
}
