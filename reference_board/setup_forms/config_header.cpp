#include "reference_board/setup_forms/config_header.h"

#include "platform/device_path.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace board::setup_forms {
namespace {

constexpr CHAR16 kHexDigits[] = u"0123456789abcdef";

CHAR16 *PutText(CHAR16 *out, const CHAR16 *text) {
  while (*text) *out++ = *text++;
  return out;
}

CHAR16 *PutHexBytes(CHAR16 *out, const UINT8 *bytes, UINTN count) {
  for (UINTN i = 0; i < count; ++i) {
    *out++ = kHexDigits[bytes[i] >> 4];
    *out++ = kHexDigits[bytes[i] & 0xF];
  }
  return out;
}

// NAME carries each character as four hex digits, most significant first.
CHAR16 *PutHexName(CHAR16 *out, const CHAR16 *name) {
  for (; *name; ++name)
    for (int shift = 12; shift >= 0; shift -= 4) *out++ = kHexDigits[(*name >> shift) & 0xF];
  return out;
}

CHAR16 *PutHexNumber(CHAR16 *out, UINTN value) {
  CHAR16 digits[16];
  UINTN count = 0;
  do {
    digits[count++] = kHexDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

}  // namespace

CHAR16 *BuildConfigHeader(const EFI_GUID &guid, const CHAR16 *name, const EFI_DEVICE_PATH_PROTOCOL *path) {
  const UINTN pathSize = GetDevicePathSize(path);
  const UINTN chars = 5 + 2 * sizeof(EFI_GUID) + 6 + 4 * StrLen(name) + 6 + 2 * pathSize + 1;
  auto *text = static_cast<CHAR16 *>(AllocateZeroPool(chars * sizeof(CHAR16)));
  if (text == nullptr) return nullptr;
  CHAR16 *out = PutText(text, u"GUID=");
  out = PutHexBytes(out, reinterpret_cast<const UINT8 *>(&guid), sizeof(EFI_GUID));
  out = PutText(out, u"&NAME=");
  out = PutHexName(out, name);
  out = PutText(out, u"&PATH=");
  PutHexBytes(out, reinterpret_cast<const UINT8 *>(path), pathSize);
  return text;
}

CHAR16 *BuildBlockRequest(const CHAR16 *header, UINTN size) {
  const UINTN chars = StrLen(header) + 32;
  auto *text = static_cast<CHAR16 *>(AllocateZeroPool(chars * sizeof(CHAR16)));
  if (text == nullptr) return nullptr;
  CHAR16 *out = PutText(text, header);
  out = PutText(out, u"&OFFSET=0&WIDTH=");
  PutHexNumber(out, size);
  return text;
}

bool MatchConfigHeader(const CHAR16 *config, const CHAR16 *header, const CHAR16 **rest) {
  if (config == nullptr) return false;
  UINTN i = 0;
  for (; header[i] != 0; ++i)
    if (CharToUpper(config[i]) != CharToUpper(header[i])) return false;
  if (config[i] != 0 && config[i] != u'&') return false;
  if (rest) *rest = config + i;
  return true;
}

}  // namespace board::setup_forms
