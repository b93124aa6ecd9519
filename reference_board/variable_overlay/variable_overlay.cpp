#include "reference_board/variable_overlay/variable_overlay.h"

#include <span>

#include "platform/memory.h"
#include "platform/services.h"
#include "platform/strings.h"

namespace board {
namespace {

inline constexpr UINT32 kVolatileAttributes = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr UINTN kOverlaidCapacity = 128;
inline constexpr UINT32 kBoardTimeoutAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr UINTN kTimeoutSize = sizeof(UINT16);
inline constexpr UINT32 kPlatformLangAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr UINT32 kBoardLanguageAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
// Room for any code of kPlatformLanguageCodes and its NUL.
inline constexpr UINTN kLanguageCapacity = 16;

// What the firmware offers when it has no value of its own.
inline constexpr UINT64 kOsIndicationBootToFirmwareUi = 0x0000000000000001;
inline constexpr UINT32 kBootOptionSupportKey = 0x00000001;
inline constexpr UINT32 kBootOptionSupportApp = 0x00000002;

struct OverlaidVariable {
  const CHAR16 *Name = nullptr;
  UINT32 Attributes = kVolatileAttributes;
  UINTN Size = 0;
  bool Present = false;
  // Whether the firmware's own store holds the variable too: its walk of
  // the names then meets it there.
  bool InFirmwareStore = false;
  UINT8 Data[kOverlaidCapacity] = {};
};

enum class Overlaid : UINTN { PlatformLangCodes, OsIndicationsSupported, BootOptionSupport, Count };
inline constexpr UINTN kOverlaidCount = static_cast<UINTN>(Overlaid::Count);

struct FirmwareCalls {
  decltype(EFI_RUNTIME_SERVICES::GetVariable) GetVariable = nullptr;
  decltype(EFI_RUNTIME_SERVICES::GetNextVariableName) GetNextVariableName = nullptr;
  decltype(EFI_RUNTIME_SERVICES::SetVariable) SetVariable = nullptr;
  UINT32 Crc32 = 0;
};

struct KeptLanguage {
  bool Present = false;
  UINTN Size = 0;  // with the NUL
  CHAR8 Code[kLanguageCapacity] = {};
};

OverlaidVariable gVariables[kOverlaidCount];
KeptLanguage gLanguage;
FirmwareCalls gFirmware;
EFI_EVENT gExitBootServices = nullptr;

OverlaidVariable &Variable(Overlaid which) { return gVariables[static_cast<UINTN>(which)]; }

OverlaidVariable *Find(const CHAR16 *name, const EFI_GUID *guid) {
  if (name == nullptr || guid == nullptr || !(*guid == gEfiGlobalVariableGuid)) return nullptr;
  for (OverlaidVariable &variable : gVariables)
    if (StrCmp(variable.Name, name) == 0) return &variable;
  return nullptr;
}

void Store(OverlaidVariable &variable, UINT32 attributes, const void *data, UINTN size) {
  CopyMem(variable.Data, data, size);
  variable.Size = size;
  variable.Attributes = attributes;
  variable.Present = true;
}

// Starts a copy from the firmware's value when it has one that fits.
void Load(Overlaid which, const CHAR16 *name) {
  OverlaidVariable &variable = Variable(which);
  variable.Name = name;
  UINT32 attributes = 0;
  UINTN size = sizeof(variable.Data);
  const EFI_STATUS status = gFirmware.GetVariable(name, &gEfiGlobalVariableGuid, &attributes, &size, variable.Data);
  variable.InFirmwareStore = status == EFI_SUCCESS || status == EFI_BUFFER_TOO_SMALL;
  if (status != EFI_SUCCESS) return;
  variable.Size = size;
  variable.Attributes = attributes;
  variable.Present = true;
}

void LoadCopies() {
  Load(Overlaid::PlatformLangCodes, u"PlatformLangCodes");
  Load(Overlaid::OsIndicationsSupported, u"OsIndicationsSupported");
  Load(Overlaid::BootOptionSupport, u"BootOptionSupport");

  // The board's languages replace the firmware's list.
  Store(Variable(Overlaid::PlatformLangCodes), kVolatileAttributes, kPlatformLanguageCodes,
        sizeof(kPlatformLanguageCodes));
  if (!Variable(Overlaid::OsIndicationsSupported).Present) {
    const UINT64 indications = kOsIndicationBootToFirmwareUi;
    Store(Variable(Overlaid::OsIndicationsSupported), kVolatileAttributes, &indications, sizeof(indications));
  }
  if (!Variable(Overlaid::BootOptionSupport).Present) {
    const UINT32 support = kBootOptionSupportKey | kBootOptionSupportApp;
    Store(Variable(Overlaid::BootOptionSupport), kVolatileAttributes, &support, sizeof(support));
  }
}

bool IsPlatformLang(const CHAR16 *name, const EFI_GUID *guid) {
  return name != nullptr && guid != nullptr && *guid == gEfiGlobalVariableGuid && StrCmp(name, u"PlatformLang") == 0;
}

// Whether size bytes at code are one of the board's language codes and its NUL.
bool IsBoardLanguage(const void *code, UINTN size) {
  if (code == nullptr || size < 2 || size > kLanguageCapacity) return false;
  const CHAR8 *text = static_cast<const CHAR8 *>(code);
  const UINTN length = size - 1;
  if (text[length] != '\0') return false;
  for (const CHAR8 *entry = kPlatformLanguageCodes; *entry != '\0';) {
    const CHAR8 *end = entry;
    while (*end != '\0' && *end != ';') ++end;
    if (static_cast<UINTN>(end - entry) == length && CompareMem(entry, text, length) == 0) return true;
    entry = *end == ';' ? end + 1 : end;
  }
  return false;
}

void Keep(const void *code, UINTN size) {
  CopyMem(gLanguage.Code, code, size);
  gLanguage.Size = size;
  gLanguage.Present = true;
}

// Takes up the language setup last chose, and offers it to the platform's
// own variable too, which is what the operating system reads later.
void RestoreLanguage() {
  CHAR8 code[kLanguageCapacity] = {};
  UINTN size = sizeof(code);
  if (gFirmware.GetVariable(kBoardLanguageName, &kBoardTimeoutGuid, nullptr, &size, code) != EFI_SUCCESS ||
      !IsBoardLanguage(code, size))
    return;
  Keep(code, size);
  gFirmware.SetVariable(u"PlatformLang", &gEfiGlobalVariableGuid, kPlatformLangAttributes, size, code);
}

// A board language written to "PlatformLang" is kept even when the platform
// refuses a code it does not know; anything else is the platform's to judge.
EFI_STATUS SetLanguage(const CHAR16 *name, const EFI_GUID *guid, UINT32 attributes, UINTN dataSize, const void *data) {
  const EFI_STATUS status = gFirmware.SetVariable(name, guid, attributes, dataSize, data);
  if ((attributes & EFI_VARIABLE_APPEND_WRITE) != 0) return status;
  if (dataSize == 0) {
    if (!gLanguage.Present) return status;
    gLanguage = {};
    gFirmware.SetVariable(kBoardLanguageName, &kBoardTimeoutGuid, 0, 0, nullptr);
    return EFI_SUCCESS;
  }
  if ((attributes & EFI_VARIABLE_NON_VOLATILE) == 0 || !IsBoardLanguage(data, dataSize)) return status;
  if (EFI_ERROR(
          gFirmware.SetVariable(kBoardLanguageName, &kBoardTimeoutGuid, kBoardLanguageAttributes, dataSize, data)))
    return status;
  Keep(data, dataSize);
  return EFI_SUCCESS;
}

EFI_STATUS GetKeptLanguage(UINT32 *attributes, UINTN *dataSize, void *data) {
  if (dataSize == nullptr) return EFI_INVALID_PARAMETER;
  if (*dataSize < gLanguage.Size) {
    *dataSize = gLanguage.Size;
    return EFI_BUFFER_TOO_SMALL;
  }
  if (data == nullptr) return EFI_INVALID_PARAMETER;
  CopyMem(data, gLanguage.Code, gLanguage.Size);
  *dataSize = gLanguage.Size;
  if (attributes != nullptr) *attributes = kPlatformLangAttributes;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetVariable(const CHAR16 *name, const EFI_GUID *guid, UINT32 *attributes, UINTN *dataSize,
                              void *data) {
  if (gLanguage.Present && IsPlatformLang(name, guid)) return GetKeptLanguage(attributes, dataSize, data);
  OverlaidVariable *variable = Find(name, guid);
  if (variable == nullptr) return gFirmware.GetVariable(name, guid, attributes, dataSize, data);
  if (dataSize == nullptr) return EFI_INVALID_PARAMETER;
  if (!variable->Present) return EFI_NOT_FOUND;
  if (*dataSize < variable->Size) {
    *dataSize = variable->Size;
    return EFI_BUFFER_TOO_SMALL;
  }
  if (data == nullptr) return EFI_INVALID_PARAMETER;
  CopyMem(data, variable->Data, variable->Size);
  *dataSize = variable->Size;
  if (attributes != nullptr) *attributes = variable->Attributes;
  return EFI_SUCCESS;
}

bool IsTimeout(const CHAR16 *name, const EFI_GUID *guid) {
  return name != nullptr && guid != nullptr && *guid == gEfiGlobalVariableGuid && StrCmp(name, u"Timeout") == 0;
}

// What is written to "Timeout" is kept in the board's own copy too; a
// deleted timeout deletes the copy.
EFI_STATUS SetTimeout(const CHAR16 *name, const EFI_GUID *guid, UINT32 attributes, UINTN dataSize, const void *data) {
  const EFI_STATUS status = gFirmware.SetVariable(name, guid, attributes, dataSize, data);
  if (EFI_ERROR(status) || (attributes & EFI_VARIABLE_APPEND_WRITE) != 0) return status;
  if (dataSize == 0 || (attributes & EFI_VARIABLE_NON_VOLATILE) == 0) {
    gFirmware.SetVariable(kBoardTimeoutName, &kBoardTimeoutGuid, 0, 0, nullptr);
  } else if (dataSize == kTimeoutSize) {
    gFirmware.SetVariable(kBoardTimeoutName, &kBoardTimeoutGuid, kBoardTimeoutAttributes, dataSize, data);
  }
  return status;
}

// Puts the board's timeout back into "Timeout" when the platform changed it.
void RestoreTimeout() {
  UINT16 kept = 0;
  UINTN size = sizeof(kept);
  if (gFirmware.GetVariable(kBoardTimeoutName, &kBoardTimeoutGuid, nullptr, &size, &kept) != EFI_SUCCESS ||
      size != kTimeoutSize)
    return;
  UINT16 current = 0;
  size = sizeof(current);
  UINT32 attributes = 0;
  const EFI_STATUS status = gFirmware.GetVariable(u"Timeout", &gEfiGlobalVariableGuid, &attributes, &size, &current);
  if (status == EFI_SUCCESS && size == kTimeoutSize && current == kept) return;
  gFirmware.SetVariable(u"Timeout", &gEfiGlobalVariableGuid,
                        EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS,
                        kTimeoutSize, &kept);
}

EFI_STATUS EFIAPI SetVariable(const CHAR16 *name, const EFI_GUID *guid, UINT32 attributes, UINTN dataSize,
                              const void *data) {
  if (IsTimeout(name, guid)) return SetTimeout(name, guid, attributes, dataSize, data);
  if (IsPlatformLang(name, guid)) return SetLanguage(name, guid, attributes, dataSize, data);
  OverlaidVariable *variable = Find(name, guid);
  if (variable == nullptr) return gFirmware.SetVariable(name, guid, attributes, dataSize, data);
  const bool append = (attributes & EFI_VARIABLE_APPEND_WRITE) != 0;
  attributes &= ~EFI_VARIABLE_APPEND_WRITE;
  if (dataSize == 0 && !append) {
    if (!variable->Present) return EFI_NOT_FOUND;
    variable->Present = false;
    variable->Size = 0;
    return EFI_SUCCESS;
  }
  if (dataSize > 0 && data == nullptr) return EFI_INVALID_PARAMETER;
  if ((attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS) == 0) return EFI_INVALID_PARAMETER;
  const UINTN offset = append && variable->Present ? variable->Size : 0;
  if (dataSize > kOverlaidCapacity - offset) return EFI_OUT_OF_RESOURCES;
  CopyMem(variable->Data + offset, data, dataSize);
  variable->Size = offset + dataSize;
  variable->Attributes = attributes;
  variable->Present = true;
  return EFI_SUCCESS;
}

// Overlaid variables the firmware's walk does not meet come after its last
// name, in table order.
EFI_STATUS NextOwnName(UINTN from, UINTN capacity, UINTN *nameSize, CHAR16 *name, EFI_GUID *guid) {
  for (UINTN i = from; i < kOverlaidCount; ++i) {
    const OverlaidVariable &variable = gVariables[i];
    if (variable.InFirmwareStore || !variable.Present) continue;
    const UINTN size = StrSize(variable.Name);
    *nameSize = size;
    if (capacity < size) return EFI_BUFFER_TOO_SMALL;
    CopyMem(name, variable.Name, size);
    *guid = gEfiGlobalVariableGuid;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI GetNextVariableName(UINTN *nameSize, CHAR16 *name, EFI_GUID *guid) {
  if (nameSize == nullptr || name == nullptr || guid == nullptr) return EFI_INVALID_PARAMETER;
  const UINTN capacity = *nameSize;
  for (;;) {
    if (const OverlaidVariable *own = Find(name, guid); own != nullptr && !own->InFirmwareStore)
      return NextOwnName(static_cast<UINTN>(own - gVariables) + 1, capacity, nameSize, name, guid);
    *nameSize = capacity;
    const EFI_STATUS status = gFirmware.GetNextVariableName(nameSize, name, guid);
    if (status == EFI_NOT_FOUND) return NextOwnName(0, capacity, nameSize, name, guid);
    if (EFI_ERROR(status)) return status;
    const OverlaidVariable *overlaid = Find(name, guid);
    if (overlaid == nullptr || overlaid->Present) return EFI_SUCCESS;
    // Deleted from the board's copy: step over the firmware's one.
  }
}

void UpdateCrc() {
  gRT->Hdr.CRC32 = 0;
  UINT32 crc = 0;
  gBS->CalculateCrc32(gRT, gRT->Hdr.HeaderSize, &crc);
  gRT->Hdr.CRC32 = crc;
}

// The board's code is boot-services memory: the operating system must
// find the firmware's own calls again.
void EFIAPI OnExitBootServices(EFI_EVENT event, void *context) {
  gRT->GetVariable = gFirmware.GetVariable;
  gRT->GetNextVariableName = gFirmware.GetNextVariableName;
  gRT->SetVariable = gFirmware.SetVariable;
  gRT->Hdr.CRC32 = gFirmware.Crc32;
}

}  // namespace

EFI_STATUS InstallVariableOverlay() {
  if (gFirmware.GetVariable != nullptr) return EFI_ALREADY_STARTED;
  const EFI_STATUS status =
      gBS->CreateEvent(EVT_SIGNAL_EXIT_BOOT_SERVICES, TPL_NOTIFY, OnExitBootServices, nullptr, &gExitBootServices);
  if (EFI_ERROR(status)) return status;

  gFirmware.GetVariable = gRT->GetVariable;
  gFirmware.GetNextVariableName = gRT->GetNextVariableName;
  gFirmware.SetVariable = gRT->SetVariable;
  gFirmware.Crc32 = gRT->Hdr.CRC32;
  LoadCopies();
  RestoreTimeout();
  RestoreLanguage();

  const EFI_TPL old = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gRT->GetVariable = GetVariable;
  gRT->GetNextVariableName = GetNextVariableName;
  gRT->SetVariable = SetVariable;
  UpdateCrc();
  gBS->RestoreTPL(old);
  return EFI_SUCCESS;
}

}  // namespace board

EFI_STATUS EFIAPI VariableOverlayEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  return board::InstallVariableOverlay();
}
