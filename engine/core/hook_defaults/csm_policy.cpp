#include "engine/core/hook_defaults/csm_policy.h"

#include <iterator>

#include "engine/core/hook_defaults/platform_variables.h"
#include "engine/core/setup_interface_protocol.h"
#include "platform/services.h"

UINT8 gStoredCsmByte = static_cast<UINT8>(CsmMode::Enabled);
bool gForceCsmPresent = false;

namespace {

constexpr CHAR16 kVgaNotFoundFlagName[] = u"VgaNotFoundFlag";
constexpr CHAR16 kForceCsmEnableName[] = u"ForceCsmEnable";
constexpr CHAR16 kSecureBootSetupName[] = u"SecureBootSetup";
constexpr UINT8 kSecureBootEnabled = 1;

constexpr CHAR16 kDefaultBootOrderName[] = u"DefaultBootOrder";
constexpr EFI_GUID kDefaultBootOrderGuid = {
    0x45CF35F6, 0x0D6E, 0x4D04, {0x85, 0x6A, 0x03, 0x70, 0xA5, 0xB1, 0x6F, 0x53}};
constexpr CHAR16 kDefaultLegacyDevOrderName[] = u"DefaultLegacyDevOrder";
constexpr EFI_GUID kDefaultLegacyDevOrderGuid = {
    0x3C4EAD08, 0x45AE, 0x4315, {0x8D, 0x15, 0xA6, 0x0E, 0xAA, 0x8C, 0xAF, 0x69}};

// Bytes 599 to 603 when legacy boot follows secure boot.
constexpr UINT8 kUefiBootPolicy[setup_byte::BootPolicyLast - setup_byte::BootPolicyFirst + 1] = {0, 5, 5, 2, 5};

void DeleteVariable(const CHAR16 *name, const EFI_GUID &guid) { gRT->SetVariable(name, &guid, 0, 0, nullptr); }

}  // namespace

void ReadCsmPolicyFlags() {
  DeleteVariable(kVgaNotFoundFlagName, kSetupVariableGuid);
  gStoredCsmByte = ReadSetupByte(setup_byte::CsmMode).value_or(static_cast<UINT8>(CsmMode::Enabled));

  UINT8 force = 0;
  UINTN size = sizeof(force);
  gForceCsmPresent = !EFI_ERROR(gRT->GetVariable(kForceCsmEnableName, &kSetupVariableGuid, nullptr, &size, &force));

  EFI_EVENT event = nullptr;
  if (EFI_ERROR(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, SyncBootPolicyOnSetupReady, nullptr, &event))) return;
  void *registration = nullptr;
  if (EFI_ERROR(gBS->RegisterProtocolNotify(&kSetupSaveNotifyProtocolGuid, event, &registration)))
    gBS->CloseEvent(event);
}

void EFIAPI SyncBootPolicyOnSetupReady(EFI_EVENT event, void *context) {
  gBS->CloseEvent(event);

  SetupInterfaceProtocol *setupInterface = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gSetupInterfaceProtocolGuid, nullptr, reinterpret_cast<void **>(&setupInterface))))
    return;
  UINT8 *setup = nullptr;
  UINT64 setupSize = 0;
  if (EFI_ERROR(setupInterface->FindVariableByName(kSetupVariableName, &kSetupVariableGuid, &setup, &setupSize)) ||
      setup == nullptr || setupSize <= setup_byte::BootPolicyLast)
    return;
  UINT8 *secureBoot = nullptr;
  UINT64 secureBootSize = 0;
  const bool secureBootOn = !EFI_ERROR(setupInterface->FindVariableByName(kSecureBootSetupName, &kSecureBootSetupGuid,
                                                                          &secureBoot, &secureBootSize)) &&
                            secureBoot != nullptr && secureBootSize > 0 && secureBoot[0] == kSecureBootEnabled;

  const UINT8 request = setup[setup_byte::CsmRequest];
  if (request != 0) {
    setup[setup_byte::CsmMode] = request;
  } else {
    setup[setup_byte::CsmMode] = static_cast<UINT8>(secureBootOn ? CsmMode::Disabled : CsmMode::Enabled);
    for (UINTN i = 0; i < std::size(kUefiBootPolicy); ++i) setup[setup_byte::BootPolicyFirst + i] = kUefiBootPolicy[i];
    if (gForceCsmPresent) setup[setup_byte::CsmMode] = static_cast<UINT8>(CsmMode::Enabled);
  }

  if (gStoredCsmByte == static_cast<UINT8>(CsmMode::Disabled) &&
      setup[setup_byte::CsmMode] == static_cast<UINT8>(CsmMode::Enabled)) {
    DeleteVariable(kDefaultBootOrderName, kDefaultBootOrderGuid);
    DeleteVariable(kDefaultLegacyDevOrderName, kDefaultLegacyDevOrderGuid);
  }
}
