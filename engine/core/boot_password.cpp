#include "engine/core/boot_password.h"

#include "engine/core/engine_setup_variable.h"
#include "engine/core/hook_table.h"
#include "engine/core/password_prompt.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/core/util/named_event.h"
#include "engine/forms/companion_context.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/key_input.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text_measure.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "resources/engine_strings.h"

UINT32 gAccessLevel = static_cast<UINT32>(AccessLevel::None);
UINT8 gPasswordPromptSeen = 0;

namespace {

constexpr EFI_GUID kPromptStartEvent = {0x073E7E01, 0x2611, 0x4E85, {0xB8, 0x96, 0xA3, 0xB6, 0x76, 0x7C, 0xBA, 0x00}};
constexpr EFI_GUID kAdministratorAcceptedEvent = {
    0x541D5A75, 0x95EE, 0x43C7, {0x9E, 0x5D, 0x23, 0x94, 0xDC, 0x86, 0x24, 0x49}};
constexpr EFI_GUID kUserAcceptedEvent = {0xAB1404CA, 0x4801, 0x4208, {0x98, 0xBF, 0x30, 0xD5, 0x21, 0xDA, 0xD4, 0xD3}};
constexpr EFI_GUID kRefusedEvent = {0xD69240C0, 0xDD40, 0x4F2D, {0x98, 0x63, 0x48, 0x48, 0xDA, 0x6E, 0x61, 0x5F}};
constexpr EFI_GUID kPromptEndEvent = {0xB9B038B0, 0xE2B6, 0x4AAB, {0x94, 0x35, 0x41, 0x65, 0xEC, 0xFE, 0xD0, 0x32}};

constexpr EFI_STATUS_CODE_TYPE kProgressCode = 0x00000001;
constexpr EFI_STATUS_CODE_TYPE kMajorErrorCode = 0x80000002;
constexpr EFI_STATUS_CODE_VALUE kPromptStartValue = 0x03051006;
constexpr EFI_STATUS_CODE_VALUE kPasswordRefusedValue = 0x03051001;

constexpr UINTN kTries = 3;
constexpr UINTN kKeyboardPollMicroseconds = 100000;
constexpr UINT32 kBootServiceAccess = EFI_VARIABLE_BOOTSERVICE_ACCESS;

bool AllZero(const CHAR16 (&field)[kPasswordCharacters]) {
  for (CHAR16 c : field)
    if (c != 0) return false;
  return true;
}

enum class PromptKind : UINTN { AtBoot = 0, AtSetupEntry = 1 };

// Which field the typed text matches, before the installed check.
UINT32 MatchPassword(const CHAR16 (&typed)[kPasswordCharacters + 1]) {
  std::optional<EngineSetupVariable> stored = ReadEngineSetupVariable();
  if (!stored) return 0;
  CHAR16 upper[kPasswordCharacters] = {};
  CHAR16 encoded[kPasswordCharacters] = {};
  CopyMem(encoded, typed, kPasswordBytes);
  for (UINTN i = 0; i < kPasswordCharacters; ++i)
    upper[i] = (typed[i] >= u'a' && typed[i] <= u'z') ? static_cast<CHAR16>(typed[i] - u'a' + u'A') : typed[i];
  HookEncodePassword(encoded, kPasswordBytes);
  auto equals = [&](const CHAR16(&field)[kPasswordCharacters]) {
    return CompareMem(upper, field, kPasswordBytes) == 0 || CompareMem(encoded, field, kPasswordBytes) == 0;
  };
  UINT32 match = 0;
  if (equals(stored->AdminPassword))
    match = static_cast<UINT32>(AccessLevel::Administrator);
  else if (equals(stored->UserPassword))
    match = static_cast<UINT32>(AccessLevel::User);
  SetMem(upper, sizeof(upper), 0);
  SetMem(encoded, sizeof(encoded), 0);
  SetMem(&*stored, sizeof(EngineSetupVariable), 0);
  return match;
}

// A refused password stops the machine until it is reset.
[[noreturn]] void HaltForever() {
  for (;;) {
    KeyRecord key{};
    WaitAndReadKey(&key);
  }
}

// A prompt due before any keyboard is there waits for one: asked with no
// key to read, it would spend every try at once and stop a machine whose
// keyboard was only late.
void AwaitKeyboard() {
  while (ConsoleKeyCode() == nullptr) gBS->Stall(kKeyboardPollMicroseconds);
}

AccessLevel Prompt(PromptKind kind) {
  if (!EFI_ERROR(ShareEngineContext()))
    return static_cast<AccessLevel>(gCompanionInterface->PasswordPrompt(static_cast<UINTN>(kind), kTries, 0));
  AwaitKeyboard();
  // The keyboard's arrival completes the console, which asks at POST itself.
  if (CurrentAccessLevel() != AccessLevel::None) return CurrentAccessLevel();
  UINTN tries = kTries;
  return CheckPasswordAtBoot(0, &tries);
}

}  // namespace

UINT8 PasswordState() {
  std::optional<EngineSetupVariable> variable = ReadEngineSetupVariable();
  if (!variable) return 0;
  UINT8 state = 0;
  if (!AllZero(variable->UserPassword)) state |= kUserPasswordInstalled;
  if (!AllZero(variable->AdminPassword)) state |= kAdministratorPasswordInstalled;
  SetMem(&*variable, sizeof(EngineSetupVariable), 0);
  return state;
}

EFI_STATUS SetSystemAccess(AccessLevel level) {
  gAccessLevel = static_cast<UINT32>(level);
  if (level == AccessLevel::None) return EFI_SUCCESS;
  UINT8 value = level == AccessLevel::User ? 1 : 0;
  return gRT->SetVariable(kSystemAccessName, &kSystemAccessGuid, kBootServiceAccess, sizeof(value), &value);
}

AccessLevel CheckPasswordAtBoot(UINTN, UINTN *tries) {
  SignalNamedEvent(kPromptStartEvent);
  ReportStatusCode(kProgressCode, kPromptStartValue);
  HookCheckPostKeys();
  if (gST->ConIn != nullptr) gST->ConIn->Reset(gST->ConIn, FALSE);
  TextScreenBuffer *saved = SaveTextScreen();

  const PasswordBoxLayout box = DrawPasswordBox(static_cast<EFI_STRING_ID>(EngineString::EnterPassword));
  DebugTrace(0, "Foyer: password prompt\n");

  const UINT32 installed = PasswordState();
  UINT32 match = 0;
  CHAR16 typed[kPasswordCharacters + 1] = {};
  while (*tries != 0) {
    if (ReadPasswordEntry(typed, kPasswordCharacters, box) == EFI_ABORTED) continue;
    match = MatchPassword(typed) & installed;
    SetMem(typed, sizeof(typed), 0);
    if (match != 0) break;
    ShowInvalidPassword(box, *tries > 1);
    --*tries;
  }

  AccessLevel level = AccessLevel::None;
  if (match != 0) {
    ClearTextScreenBuffer(*gTextScreen, kPlainTextAttribute);
    MarkRowsDirty(0, gScreenRows - 1);
    FlushScreenBuffer();
    level = (installed & kAdministratorPasswordInstalled) != 0 ? static_cast<AccessLevel>(match)
                                                               : AccessLevel::Administrator;
    SetSystemAccess(level);
    SignalNamedEvent(level == AccessLevel::Administrator ? kAdministratorAcceptedEvent : kUserAcceptedEvent);
  } else {
    SignalNamedEvent(kRefusedEvent);
    ReportStatusCode(kMajorErrorCode, kPasswordRefusedValue);
    ShowInvalidPassword(box, false);
    FreePoolAndNull(saved);
    return AccessLevel::None;
  }
  SignalNamedEvent(kPromptEndEvent);
  RestoreTextScreen(saved);
  return level;
}

UINTN CheckPasswordOnBoot() {
  gPasswordPromptSeen = 1;
  if (CurrentAccessLevel() != AccessLevel::None) return 0;
  if ((PasswordState() & kUserPasswordInstalled) == 0) return 0;
  gAccessLevel = static_cast<UINT32>(Prompt(PromptKind::AtBoot));
  if (CurrentAccessLevel() == AccessLevel::None) HaltForever();
  return kPasswordRedrawNeeded;
}

void CheckPasswordOnSetupEntry() {
  if (CurrentAccessLevel() != AccessLevel::None) return;
  if ((PasswordState() & kAdministratorPasswordInstalled) == 0) {
    SetSystemAccess(AccessLevel::Administrator);
    return;
  }
  gAccessLevel = static_cast<UINT32>(Prompt(PromptKind::AtSetupEntry));
  if (CurrentAccessLevel() == AccessLevel::None) HaltForever();
}
