// Whether POST asks for the boot password: always when the platform says
// nothing, else unless the platform waives it, with the platform's and the
// board's own variable able to insist.
#include "board/post_hooks/post_status.h"
#include "engine/core/board_hooks.h"
#include "engine/core/boot_password.h"
#include "platform/services.h"

namespace {

constexpr CHAR16 kCheckUserPasswordName[] = u"CheckUserPSW";
constexpr EFI_GUID kCheckUserPasswordGuid = {
    0xEF08280A, 0xBC68, 0x491B, {0xAB, 0x3B, 0x59, 0x25, 0x62, 0xDA, 0xE5, 0x83}};

bool PlatformWaivesPassword() {
  return gPlatformSecurityState != nullptr && gPlatformSecurityState->BootPasswordWaived != 0 &&
         gPlatformSecurityState->PasswordRequired != kPlatformPasswordRequired;
}

}  // namespace

UINTN CheckUserPasswordHook() {
  UINT8 askAnyway = 0;
  UINTN size = sizeof(askAnyway);
  if (EFI_ERROR(gRT->GetVariable(kCheckUserPasswordName, &kCheckUserPasswordGuid, nullptr, &size, &askAnyway)))
    askAnyway = 0;
  if (askAnyway != 0 || !PlatformWaivesPassword()) return CheckPasswordOnBoot();
  return 0;
}
