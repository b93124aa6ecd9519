/*
 * Maps a boot-flow value to its rule: a page, flags for what follows, and for some values a
 * callback that does the flow's own work. The rules sit in a constant table closed by an end
 * record, and a lookup walks it from the top. Callbacks take the record but ignore it, working on
 * shared boot and setup state instead.
 */
#include "engine/core/boot/boot_flow_table.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_launch.h"
#include "engine/core/boot/handshake.h"
#include "engine/core/boot_password.h"
#include "engine/core/post_state.h"
#include "engine/forms/platform_picture.h"

namespace {

constexpr UINT16 kMainPageClass = 1;
constexpr UINT16 kMainPageForm = 10003;
constexpr UINT16 kShellPageClass = 0xF00C;
constexpr UINT16 kSecurityPageClass = 0x40;
constexpr UINT16 kToolsPageClass = 0x79;
constexpr UINT16 kFirstForm = 1;

EFI_STATUS KeyOptionCallback(const BootFlowRecord &) { return BootRecordedKeyOption(); }
EFI_STATUS SpecialFlowCallback(const BootFlowRecord &) { return RequestSpecialBootFlow(); }
// The picture is a sight only: the boot goes on whatever it shows.
EFI_STATUS PictureCallback(const BootFlowRecord &) {
  ShowPlatformPicture();
  return EFI_SUCCESS;
}

// The boot menu opens in setup, except for a user who may not enter it.
EFI_STATUS BootMenuCallback(const BootFlowRecord &) {
  const UINT8 passwords = PasswordState();
  // With just the user password set, the access level is not looked at; with both set, only a
  // session at user level is turned away.
  const bool userOnly = passwords == kUserPasswordInstalled;
  const bool bothAtUserLevel = passwords == (kUserPasswordInstalled | kAdministratorPasswordInstalled) &&
                               gAccessLevel == static_cast<UINT32>(AccessLevel::User);
  // A refusal also returns success, so the caller can't tell it from an opened menu by the status.
  if (userOnly || bothAtUserLevel) return EFI_SUCCESS;
  gPostState = PostState::BootMenuRequested;
  gEnterSetup = 1;
  return EFI_SUCCESS;
}

// Flags left out of a record's braces are 0. Those named must follow the order of declaration
// here, or the code does not compile.
struct Flags {
  UINT8 GotoPage = 0;
  UINT8 Proceed = 0;
  UINT8 RetryForever = 0;
  UINT8 LaunchShell = 0;
  UINT8 SkipWait = 0;
};

// Fills the fields by position, so the list must follow the order in BootFlowRecord. The zeros
// include the message token and its seconds: no rule made here shows a message.
constexpr BootFlowRecord Record(BootFlow value, UINT16 pageClass, UINT16 formId, Flags flags,
                                EFI_STATUS (*callback)(const BootFlowRecord &) = nullptr) {
  return {static_cast<UINT32>(value),
          pageClass,
          0,
          formId,
          {},
          0,
          0,
          flags.GotoPage,
          flags.Proceed,
          flags.RetryForever,
          flags.LaunchShell,
          flags.SkipWait,
          {},
          callback};
}
// For values that BootFlow does not name; the cast keeps them whole because the enum is a UINT32
// underneath.
constexpr BootFlowRecord Record(UINT32 value, UINT16 pageClass, UINT16 formId, Flags flags) {
  return Record(static_cast<BootFlow>(value), pageClass, formId, flags);
}

constexpr UINT32 kSecondWizardRequest = 0xA002;
constexpr UINT32 kSecurityFlow = 2;
constexpr UINT32 kToolsFlow = 9;
constexpr UINT32 kMainPageFlow = 4;

// The end record must stay last, as a rule after it would never be found. ShellOnly is the one
// real flow without Proceed: it forbids booting and still asks for the shell.
const BootFlowRecord kBootFlowTable[] = {
    Record(BootFlow::None, 0, 0, {.Proceed = 1}),
    Record(BootFlow::WizardOrUpdate, kMainPageClass, kMainPageForm, {.GotoPage = 1, .Proceed = 1}),
    Record(kSecondWizardRequest, kMainPageClass, kMainPageForm, {.GotoPage = 1, .Proceed = 1}),
    Record(BootFlow::ShellOnly, kShellPageClass, kFirstForm, {.GotoPage = 1, .LaunchShell = 1}),
    Record(kSecurityFlow, kSecurityPageClass, kFirstForm, {.GotoPage = 1, .Proceed = 1, .LaunchShell = 1}),
    Record(kToolsFlow, kToolsPageClass, kFirstForm, {.GotoPage = 1, .Proceed = 1, .LaunchShell = 1}),
    Record(kMainPageFlow, kMainPageClass, kMainPageForm, {.GotoPage = 1, .Proceed = 1, .LaunchShell = 1}),
    Record(BootFlow::Picture, 0, 0, {.Proceed = 1}, PictureCallback),
    Record(BootFlow::KeyOption, 0, 0, {.Proceed = 1}, KeyOptionCallback),
    Record(BootFlow::BootMenu, 0, 0, {.Proceed = 1}, BootMenuCallback),
    Record(BootFlow::PlatformKey, 0, 0, {.Proceed = 1}),
    Record(BootFlow::RetryForever, 0, 0, {.Proceed = 1, .RetryForever = 1, .SkipWait = 1}),
    Record(BootFlow::Special, 0, 0, {.Proceed = 1, .LaunchShell = 1, .SkipWait = 1}, SpecialFlowCallback),
    Record(kBootFlowTableEnd, 0, 0, {}),
};

}  // namespace

// Value 0 finds the rule for None, while an unknown value gives null, which callers must check
// for.
const BootFlowRecord *FindBootFlowRecord(UINT32 value) {
  for (const BootFlowRecord &record : kBootFlowTable) {
    // Tested before the match, so that asking for 0xFFFFFFFF gives null and not the end record.
    if (record.Value == kBootFlowTableEnd) return nullptr;
    if (record.Value == value) return &record;
  }
  return nullptr;
}
