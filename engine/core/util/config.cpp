// Configuration-header decoding and the shared Config Routing interface.
#include "engine/core/util/config.h"

#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"

namespace {
constexpr CHAR16 kElementSeparator = u'&';
constexpr CHAR16 kValueElement[] = u"&VALUE=";
constexpr UINTN kDigitsPerByte = 2;
constexpr UINTN kDigitsPerCharacter = 4;
constexpr UINTN kNodeHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);

const EFI_HII_CONFIG_ROUTING_PROTOCOL *gConfigRouting = nullptr;

int HexValue(CHAR16 c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

bool EndsElement(CHAR16 c) { return c == 0 || c == kElementSeparator; }

UINTN ElementLength(const CHAR16 *value) {
  UINTN length = 0;
  while (!EndsElement(value[length])) ++length;
  return length;
}

// Reads up to `digits` hex digits as one number; false on a non-digit.
bool ReadHex(const CHAR16 *hex, UINTN digits, UINT32 *value) {
  *value = 0;
  for (UINTN i = 0; i < digits; ++i) {
    const int digit = HexValue(hex[i]);
    if (digit < 0) return false;
    *value = (*value << 4) | static_cast<UINT32>(digit);
  }
  return true;
}

bool StartsWith(const CHAR16 *text, const CHAR16 *prefix) { return StrnCmp(text, prefix, StrLen(prefix)) == 0; }

// The first node of an acceptable path names a hardware, ACPI, messaging,
// media or BBS device, or is the end node.
bool IsAcceptableFirstNode(UINT8 type) {
  return (type >= HARDWARE_DEVICE_PATH && type <= BBS_DEVICE_PATH) || type == END_DEVICE_PATH_TYPE;
}

// The whole nodes inside size bytes, then an end node.
EFI_DEVICE_PATH_PROTOCOL *BoundedPathCopy(const UINT8 *path, UINTN size) {
  UINTN body = 0;
  while (body + kNodeHeaderSize <= size) {
    const auto *node = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(path + body);
    const UINTN length = DevicePathNodeLength(node);
    if (IsDevicePathEnd(node) || length < kNodeHeaderSize || length > size - body) break;
    body += length;
  }
  auto *copy = static_cast<UINT8 *>(AllocatePool(body + kNodeHeaderSize));
  if (copy == nullptr) return nullptr;
  CopyMem(copy, path, body);
  auto *end = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(copy + body);
  end->Type = END_DEVICE_PATH_TYPE;
  end->SubType = END_ENTIRE_DEVICE_PATH_SUBTYPE;
  end->Length[0] = static_cast<UINT8>(kNodeHeaderSize);
  end->Length[1] = 0;
  return reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(copy);
}
}  // namespace

const EFI_HII_CONFIG_ROUTING_PROTOCOL *HiiConfigRouting() {
  if (gConfigRouting == nullptr) {
    void *interface = nullptr;
    if (!EFI_ERROR(gBS->LocateProtocol(&gEfiHiiConfigRoutingProtocolGuid, nullptr, &interface)))
      gConfigRouting = static_cast<const EFI_HII_CONFIG_ROUTING_PROTOCOL *>(interface);
  }
  return gConfigRouting;
}

bool ConfigHexToGuid(const CHAR16 *hex, EFI_GUID *guid) {
  if (hex == nullptr || guid == nullptr) return false;
  UINT8 bytes[sizeof(EFI_GUID)];
  for (UINTN i = 0; i < sizeof(EFI_GUID); ++i) {
    UINT32 value = 0;
    if (!ReadHex(hex + i * kDigitsPerByte, kDigitsPerByte, &value)) return false;
    bytes[i] = static_cast<UINT8>(value);
  }
  CopyMem(guid, bytes, sizeof(bytes));
  return true;
}

bool ConfigHexToName(const CHAR16 *hex, CHAR16 *name) {
  if (hex == nullptr || name == nullptr) return false;
  const UINTN digits = ElementLength(hex);
  UINTN count = 0;
  for (UINTN at = 0; at < digits && count < kConfigNameLimit; at += kDigitsPerCharacter) {
    const UINTN group = digits - at < kDigitsPerCharacter ? digits - at : kDigitsPerCharacter;
    UINT32 value = 0;
    if (!ReadHex(hex + at, group, &value)) return false;
    name[count++] = static_cast<CHAR16>(value);
  }
  name[count] = 0;
  return true;
}

UINT8 *ConfigHexToBytes(const CHAR16 *hex, UINTN *size) {
  if (hex == nullptr || size == nullptr) return nullptr;
  const UINTN digits = ElementLength(hex);
  const UINTN count = (digits + 1) / kDigitsPerByte;
  // One byte more keeps an empty element from asking for a zero-size block.
  PoolPtr<UINT8> bytes(static_cast<UINT8 *>(AllocateZeroPool(count + 1)));
  if (!bytes) return nullptr;
  for (UINTN i = 0; i < count; ++i) {
    const UINTN at = i * kDigitsPerByte;
    const UINTN group = digits - at < kDigitsPerByte ? digits - at : kDigitsPerByte;
    UINT32 value = 0;
    if (!ReadHex(hex + at, group, &value)) return nullptr;
    bytes[i] = static_cast<UINT8>(value);
  }
  *size = count;
  return bytes.release();
}

const CHAR16 *FindConfigElement(const CHAR16 *config, const CHAR16 *name) {
  if (config == nullptr || name == nullptr) return nullptr;
  const UINTN nameLength = StrLen(name);
  for (const CHAR16 *at = config; *at != 0; ++at) {
    if (*at == kElementSeparator && StrnCmp(at + 1, name, nameLength) == 0) return at + 1 + nameLength;
  }
  return nullptr;
}

EFI_STATUS ConfigPathToHandle(const UINT8 *path, UINTN size, EFI_HANDLE *handle) {
  if (path == nullptr || handle == nullptr || size < kNodeHeaderSize) return EFI_NOT_FOUND;
  const auto *first = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL *>(path);
  if (size < DevicePathNodeLength(first) || !IsAcceptableFirstNode(first->Type)) return EFI_NOT_FOUND;
  // The decoded bytes need not end in an end node; the firmware walks to one.
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> copy(BoundedPathCopy(path, size));
  if (!copy) return EFI_OUT_OF_RESOURCES;
  EFI_DEVICE_PATH_PROTOCOL *remaining = copy.get();
  return gBS->LocateDevicePath(&gEfiDevicePathProtocolGuid, &remaining, handle);
}

void StripConfigValues(CHAR16 *config) {
  if (config == nullptr) return;
  CHAR16 *write = config;
  const CHAR16 *read = config;
  while (*read != 0) {
    if (StartsWith(read, kValueElement)) {
      ++read;
      while (!EndsElement(*read)) ++read;
      continue;
    }
    *write++ = *read++;
  }
  *write = 0;
}
