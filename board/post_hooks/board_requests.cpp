// Requests that the board's tools leave in variables across a reset: the
// tuning wizard or the firmware updater to open at the end of POST, and a
// secure erase that needs setup.
#include "engine/core/board_requests.h"

#include "engine/core/boot/handshake.h"
#include "platform/services.h"

namespace {

constexpr CHAR16 kWizardRaidFlagName[] = u"WizardRaidFlag";
constexpr EFI_GUID kWizardRaidFlagGuid = {0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
constexpr CHAR16 kEnterUpdateName[] = u"EnterLumoUpdate";
constexpr EFI_GUID kEnterUpdateGuid = {0x96569704, 0xFCF8, 0x4D11, {0x99, 0x72, 0x95, 0xC0, 0xE1, 0xFF, 0x65, 0xB7}};
constexpr UINT8 kUpdateRequested = 1;
constexpr CHAR16 kSecureEraseName[] = u"SecureErase";
constexpr EFI_GUID kSecureEraseGuid = {0x97FF3BFE, 0x6AB4, 0x47A6, {0xB6, 0x64, 0xE1, 0x59, 0x6C, 0x18, 0x1E, 0x78}};

EFI_STATUS ReadByte(const CHAR16 *name, const EFI_GUID &guid, UINT8 *value) {
  UINTN size = sizeof(*value);
  return gRT->GetVariable(name, &guid, nullptr, &size, value);
}

}  // namespace

EFI_STATUS CheckWizardOrUpdateRequest() {
  UINT8 wizard = 0;
  if (!EFI_ERROR(ReadByte(kWizardRaidFlagName, kWizardRaidFlagGuid, &wizard)) && wizard != 0)
    gBootFlow = static_cast<UINT32>(BootFlow::WizardOrUpdate);
  UINT8 update = 0;
  const EFI_STATUS status = ReadByte(kEnterUpdateName, kEnterUpdateGuid, &update);
  if (!EFI_ERROR(status) && update == kUpdateRequested) gBootFlow = static_cast<UINT32>(BootFlow::WizardOrUpdate);
  return status;
}

void ReadSecureEraseVariable() {
  UINT8 erase = 0;
  if (!EFI_ERROR(ReadByte(kSecureEraseName, kSecureEraseGuid, &erase)) && erase != 0) gEnterSetup = 1;
}
