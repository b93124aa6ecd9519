#include "engine/forms/browser_config.h"

#include "engine/core/util/config.h"
#include "engine/forms/config_routing.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace {

constexpr UINTN kDigitsPerByte = 2;
constexpr UINTN kMaxNumberDigits = 16;

int HexValue(CHAR16 c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// One "NAME=value" element of a configuration text: its name (with the
// "=") and the value's characters up to the next "&" or the end.
struct ConfigElement {
  const CHAR16 *Name = nullptr;
  UINTN NameLength = 0;
  const CHAR16 *Value = nullptr;
  UINTN ValueLength = 0;

  bool Is(const CHAR16 *name) const { return NameLength == StrLen(name) && StrnCmp(Name, name, NameLength) == 0; }
};

// Reads the element at *at and moves *at past it and its "&". False at
// the end of the text or for an element without "=".
bool NextElement(const CHAR16 **at, ConfigElement *element) {
  const CHAR16 *p = *at;
  if (*p == 0) return false;
  element->Name = p;
  while (*p != 0 && *p != u'=' && *p != u'&') ++p;
  if (*p != u'=') return false;
  ++p;
  element->NameLength = static_cast<UINTN>(p - element->Name);
  element->Value = p;
  while (*p != 0 && *p != u'&') ++p;
  element->ValueLength = static_cast<UINTN>(p - element->Value);
  if (*p == u'&') ++p;
  *at = p;
  return true;
}

bool ReadNumber(const ConfigElement &element, UINT64 *value) {
  if (element.ValueLength == 0 || element.ValueLength > kMaxNumberDigits) return false;
  *value = 0;
  for (UINTN i = 0; i < element.ValueLength; ++i) {
    const int digit = HexValue(element.Value[i]);
    if (digit < 0) return false;
    *value = (*value << 4) | static_cast<UINT64>(digit);
  }
  return true;
}

// A VALUE is the number the block's bytes form, byte 0 in its last two
// digits; fewer digits leave the upper bytes zero.
bool DecodeValue(const ConfigElement &element, UINT8 *bytes, UINT64 width) {
  const UINTN digits = element.ValueLength;
  if (digits == 0 || digits > width * kDigitsPerByte) return false;
  for (UINTN i = 0; i < digits; ++i)
    if (HexValue(element.Value[i]) < 0) return false;
  if (bytes == nullptr) return true;
  SetMem(bytes, width, 0);
  for (UINT64 byte = 0; byte * kDigitsPerByte < digits; ++byte) {
    const UINTN low = digits - 1 - byte * kDigitsPerByte;
    UINT8 value = static_cast<UINT8>(HexValue(element.Value[low]));
    if (low > 0) value = static_cast<UINT8>(value | (HexValue(element.Value[low - 1]) << 4));
    bytes[byte] = value;
  }
  return true;
}

bool IsRoutingElement(const ConfigElement &element) {
  return element.Is(u"GUID=") || element.Is(u"NAME=") || element.Is(u"PATH=");
}

// Walks the blocks of config; writes them into bytes only when apply is set.
bool WalkBlocks(UINT8 *bytes, UINT64 size, const CHAR16 *config, bool apply) {
  const CHAR16 *at = config;
  ConfigElement element;
  bool any = false;
  bool more = NextElement(&at, &element);
  while (more && !any && IsRoutingElement(element)) more = NextElement(&at, &element);
  while (more) {
    UINT64 offset = 0;
    UINT64 width = 0;
    if (!element.Is(u"OFFSET=") || !ReadNumber(element, &offset)) return false;
    if (!NextElement(&at, &element) || !element.Is(u"WIDTH=") || !ReadNumber(element, &width)) return false;
    if (!NextElement(&at, &element) || !element.Is(u"VALUE=")) return false;
    if (width == 0 || offset > size || width > size - offset) return false;
    if (!DecodeValue(element, apply ? bytes + offset : nullptr, width)) return false;
    any = true;
    more = NextElement(&at, &element);
  }
  // Text left over that is not an element, or no block at all.
  return any && *at == 0;
}

}  // namespace

EFI_STATUS ConfigFromCachedBlock(const UINT8 *bytes, UINT64 size, const CHAR16 *header, CHAR16 **config) {
  if (bytes == nullptr || header == nullptr || config == nullptr || size == 0) return EFI_INVALID_PARAMETER;
  const EFI_HII_CONFIG_ROUTING_PROTOCOL *routing = HiiConfigRouting();
  if (routing == nullptr) return EFI_NOT_FOUND;
  UINTN requestSize = StrSize(header);
  PoolPtr<CHAR16> request(static_cast<CHAR16 *>(AllocateCopyPool(requestSize, header)));
  if (!request) return EFI_OUT_OF_RESOURCES;
  CHAR16 *text = request.release();
  EFI_STATUS status = AppendOffsetWidth(&text, &requestSize, 0, size);
  request.reset(text);
  if (EFI_ERROR(status)) return status;

  PoolPtr<CHAR16> full;
  EFI_STRING progress = nullptr;
  status = routing->BlockToConfig(routing, request.get(), bytes, static_cast<UINTN>(size), full.out(), &progress);
  if (EFI_ERROR(status)) return status;
  // The answer is what follows the header and its "&".
  const CHAR16 *blocks = FindConfigElement(full.get(), u"OFFSET=");
  if (blocks == nullptr) return EFI_DEVICE_ERROR;
  blocks -= StrLen(u"OFFSET=");
  *config = static_cast<CHAR16 *>(AllocateCopyPool(StrSize(blocks), blocks));
  return *config != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS ConfigToCachedBlock(UINT8 *bytes, UINT64 size, const CHAR16 *config) {
  if (bytes == nullptr || config == nullptr) return EFI_INVALID_PARAMETER;
  if (!WalkBlocks(bytes, size, config, false)) return EFI_INVALID_PARAMETER;
  WalkBlocks(bytes, size, config, true);
  return EFI_SUCCESS;
}
