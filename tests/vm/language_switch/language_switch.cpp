// A UEFI application for the machine tests: it reports the language that
// setup shows ("PlatformLang"), writes the next code of the board's list
// ("PlatformLangCodes") as setup's language question does, and restarts
// the machine, so that the next start reports whether the choice was kept.
// At the list's last language it makes no choice and returns.
#include "platform/hardware.h"
#include "platform/memory.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"

namespace {

constexpr UINT16 kDebugPort = 0x402;
constexpr UINTN kCodesCapacity = 128;
constexpr UINTN kCodeCapacity = 16;
constexpr UINTN kLineCapacity = 96;

constexpr UINT32 kLanguageAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

void Report(const CHAR8 *line) {
  for (const CHAR8 *c = line; *c != '\0'; ++c) IoWrite8(kDebugPort, static_cast<UINT8>(*c));
  IoWrite8(kDebugPort, '\n');
}

// Reads an ASCII variable into text (NUL-terminated); false when absent.
bool ReadText(const CHAR16 *name, CHAR8 *text, UINTN capacity) {
  UINTN size = capacity - 1;
  if (EFI_ERROR(gRT->GetVariable(name, &gEfiGlobalVariableGuid, nullptr, &size, text))) return false;
  text[size] = '\0';
  return true;
}

// The code after current in the ';'-separated list: the first one when
// current is not listed, none (empty) after the last.
void NextCode(const CHAR8 *codes, const CHAR8 *current, CHAR8 *next, UINTN capacity) {
  next[0] = '\0';
  const UINTN currentLength = AsciiStrLen(current);
  bool first = true;
  bool afterCurrent = false;
  for (const CHAR8 *entry = codes; *entry != '\0';) {
    const CHAR8 *end = entry;
    while (*end != '\0' && *end != ';') ++end;
    const UINTN length = static_cast<UINTN>(end - entry);
    if ((first || afterCurrent) && length < capacity) {
      CopyMem(next, entry, length);
      next[length] = '\0';
    }
    if (afterCurrent) return;
    first = false;
    afterCurrent = length == currentLength && CompareMem(entry, current, length) == 0;
    entry = *end == ';' ? end + 1 : end;
  }
  if (afterCurrent) next[0] = '\0';
}

}  // namespace

EFI_STATUS EFIAPI LanguageSwitchEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *) {
  CHAR8 codes[kCodesCapacity] = {};
  CHAR8 current[kCodeCapacity] = {};
  CHAR8 next[kCodeCapacity] = {};
  CHAR8 line[kLineCapacity] = {};
  ReadText(u"PlatformLangCodes", codes, sizeof(codes));
  if (!ReadText(u"PlatformLang", current, sizeof(current))) AsciiStrCpyS(current, sizeof(current), "none");
  AsciiSPrint(line, sizeof(line), "Foyer language test: found %a", current);
  Report(line);
  NextCode(codes, current, next, sizeof(next));
  if (next[0] == '\0') {
    Report("Foyer language test: last language, returning");
    return EFI_SUCCESS;
  }
  const EFI_STATUS status =
      gRT->SetVariable(u"PlatformLang", &gEfiGlobalVariableGuid, kLanguageAttributes, AsciiStrLen(next) + 1, next);
  AsciiSPrint(line, sizeof(line), "Foyer language test: chose %a: %r", next, status);
  Report(line);
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}
