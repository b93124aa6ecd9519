// Requests that the board's tools leave in variables across a reset: the
// tuning wizard or the firmware updater to open at the end of POST, and a
// secure erase that needs setup.
#include "engine/core/board_requests.h"

#include "engine/core/boot/handshake.h"
#include "platform/services.h"
#include "resources/board/board_variables.h"

namespace {

constexpr CHAR16 kSecureEraseName[] = u"SecureErase";
constexpr EFI_GUID kSecureEraseGuid = {0x97FF3BFE, 0x6AB4, 0x47A6, {0xB6, 0x64, 0xE1, 0x59, 0x6C, 0x18, 0x1E, 0x78}};

EFI_STATUS ReadByte(const CHAR16 *name, const EFI_GUID &guid, UINT8 *value) {
  UINTN size = sizeof(*value);
  return gRT->GetVariable(name, &guid, nullptr, &size, value);
}

}  // namespace

EFI_STATUS CheckWizardOrUpdateRequest() {
  UINT8 wizard = 0;
  if (!EFI_ERROR(ReadByte(kWizardRaidFlagName, kBoardVariableGuid, &wizard)) && wizard != 0)
    gBootFlow = static_cast<UINT32>(BootFlow::WizardOrUpdate);
  UINT8 update = 0;
  const EFI_STATUS status = ReadByte(kEnterUpdateName, kEnterUpdateGuid, &update);
  if (!EFI_ERROR(status) && update == kEnterUpdateRequested) gBootFlow = static_cast<UINT32>(BootFlow::WizardOrUpdate);
  return status;
}

void ReadSecureEraseVariable() {
  UINT8 erase = 0;
  if (!EFI_ERROR(ReadByte(kSecureEraseName, kSecureEraseGuid, &erase)) && erase != 0) gEnterSetup = 1;
}
