#include "engine/forms/boot_hot_keys.h"

#include "engine/core/util/variables.h"
#include "platform/byte_reader.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/console.h"

BootKeyOptionTable gBootKeyOptions;

namespace {

constexpr CHAR16 kBootOptionSupportName[] = u"BootOptionSupport";
constexpr UINT32 kBootOptionSupportKey = 0x1;
constexpr UINT32 kVolatileAttributes = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr UINTN kTableGrowth = 10;
constexpr UINTN kKeyOptionNameLength = 7;  // "Key" and four hex digits
constexpr UINTN kNameBufferStart = 64;
constexpr UINTN kBootNameCapacity = 9;  // "Boot" and four hex digits

// Key data of a Key#### variable.
constexpr UINT32 kInputKeyCountShift = 30;
struct ModifierBit {
  UINT32 KeyDataBit;
  UINT32 ShiftState;
};
constexpr ModifierBit kModifiers[] = {
    {1u << 8, EFI_RIGHT_SHIFT_PRESSED | EFI_LEFT_SHIFT_PRESSED},
    {1u << 9, EFI_RIGHT_CONTROL_PRESSED | EFI_LEFT_CONTROL_PRESSED},
    {1u << 10, EFI_RIGHT_ALT_PRESSED | EFI_LEFT_ALT_PRESSED},
    {1u << 11, EFI_RIGHT_LOGO_PRESSED | EFI_LEFT_LOGO_PRESSED},
    {1u << 12, EFI_MENU_KEY_PRESSED},
    {1u << 13, EFI_SYS_REQ_PRESSED},
};

bool IsHexDigit(CHAR16 c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

bool IsKeyOptionName(const CHAR16 *name) {
  if (StrLen(name) != kKeyOptionNameLength) return false;
  if (CharToUpper(name[0]) != u'K' || CharToUpper(name[1]) != u'E' || CharToUpper(name[2]) != u'Y') return false;
  for (UINTN i = 3; i < kKeyOptionNameLength; ++i)
    if (!IsHexDigit(name[i])) return false;
  return true;
}

void MarkHotKeysSupported() {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> value(
      static_cast<UINT8 *>(ReadVariableAlloc(kBootOptionSupportName, &gEfiGlobalVariableGuid, &attributes, &size)));
  UINT32 support = 0;
  if (value && size >= sizeof(UINT32)) {
    ByteReader in(value.get(), size);
    support = in.U32();
  } else {
    attributes = kVolatileAttributes;
  }
  support |= kBootOptionSupportKey;
  gRT->SetVariable(kBootOptionSupportName, &gEfiGlobalVariableGuid, attributes, sizeof(support), &support);
}

bool GrowTable() {
  const UINTN capacity = gBootKeyOptions.Capacity + kTableGrowth;
  void *grown = ReallocatePoolCopy(gBootKeyOptions.Records, gBootKeyOptions.Capacity * sizeof(BootKeyOption),
                                   capacity * sizeof(BootKeyOption));
  if (grown == nullptr) return false;
  gBootKeyOptions.Records = static_cast<BootKeyOption *>(grown);
  gBootKeyOptions.Capacity = capacity;
  return true;
}

void ShrinkTable() {
  if (gBootKeyOptions.Count == gBootKeyOptions.Capacity) return;
  if (gBootKeyOptions.Count == 0) {
    FreeBootKeyOptions();
    return;
  }
  void *shrunk = ReallocatePoolCopy(gBootKeyOptions.Records, gBootKeyOptions.Count * sizeof(BootKeyOption),
                                    gBootKeyOptions.Count * sizeof(BootKeyOption));
  if (shrunk == nullptr) return;
  gBootKeyOptions.Records = static_cast<BootKeyOption *>(shrunk);
  gBootKeyOptions.Capacity = gBootKeyOptions.Count;
}

bool BootOptionCrcMatches(UINT16 option, UINT32 expected) {
  CHAR16 name[kBootNameCapacity] = {};
  UnicodeSPrint(name, kBootNameCapacity, u"Boot%04X", option);
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> value(static_cast<UINT8 *>(ReadVariableAlloc(name, &gEfiGlobalVariableGuid, &attributes, &size)));
  if (!value) return false;
  UINT32 crc = 0;
  return !EFI_ERROR(gBS->CalculateCrc32(value.get(), size, &crc)) && crc == expected;
}

}  // namespace

void ParseKeyOptionVariable(const CHAR16 *name) {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> value(static_cast<UINT8 *>(ReadVariableAlloc(name, &gEfiGlobalVariableGuid, &attributes, &size)));
  if (!value) return;
  ByteReader in(value.get(), size);
  const UINT32 keyData = in.U32();
  const UINT32 crc = in.U32();
  const UINT16 option = in.U16();
  const UINT32 keyCount = keyData >> kInputKeyCountShift;
  // A record holds one key: a sequence of several can never be matched by
  // a single key press, and an option without keys names none.
  if (!in.Ok() || keyCount != 1) return;
  const UINT16 scanCode = in.U16();
  const UINT16 character = in.U16();
  if (!in.Ok()) return;
  if (!BootOptionCrcMatches(option, crc)) return;
  if (gBootKeyOptions.Count == gBootKeyOptions.Capacity && !GrowTable()) return;

  BootKeyOption &record = gBootKeyOptions.Records[gBootKeyOptions.Count++];
  record = {};
  record.ShiftState = EFI_SHIFT_STATE_VALID;
  for (const ModifierBit &modifier : kModifiers)
    if ((keyData & modifier.KeyDataBit) != 0) record.ShiftState |= modifier.ShiftState;
  record.ScanCode = scanCode;
  record.Character = character;
  record.BootOption = option;
  record.BootOptionCrc = crc;
}

void LoadBootOptionHotKeys() {
  MarkHotKeysSupported();
  gBootKeyOptions.Count = 0;
  UINTN capacity = kNameBufferStart;
  PoolPtr<CHAR16> name = PoolPtr<CHAR16>::AllocateZero(capacity);
  if (!name) return;
  EFI_GUID guid{};
  for (;;) {
    UINTN size = capacity;
    EFI_STATUS status = gRT->GetNextVariableName(&size, name.get(), &guid);
    if (status == EFI_BUFFER_TOO_SMALL) {
      auto *grown = static_cast<CHAR16 *>(ReallocatePoolCopy(name.get(), capacity, size));
      if (grown == nullptr) break;
      name.release();
      name.reset(grown);
      capacity = size;
      continue;
    }
    if (EFI_ERROR(status)) break;
    if (guid == gEfiGlobalVariableGuid && IsKeyOptionName(name.get())) ParseKeyOptionVariable(name.get());
  }
  ShrinkTable();
}

void FreeBootKeyOptions() {
  FreePoolAndNull(gBootKeyOptions.Records);
  gBootKeyOptions.Count = 0;
  gBootKeyOptions.Capacity = 0;
}
