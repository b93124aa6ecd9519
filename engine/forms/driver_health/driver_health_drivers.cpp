#include "engine/forms/driver_health/driver_health_drivers.h"

#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"

namespace {

constexpr UINTN kStatusTextCharacters = 23;
// Indexed by EFI_DRIVER_HEALTH_STATUS.
constexpr CHAR16 kStatusTexts[][kStatusTextCharacters] = {
    u"Healthy", u"Repair Required", u"Configuration Required", u"Failed", u"Reconnect Required", u"Reboot Required",
};
constexpr UINT32 kStatusCount = sizeof(kStatusTexts) / sizeof(kStatusTexts[0]);
constexpr CHAR8 kLanguageSeparator = ';';
constexpr CHAR16 kNameStatusFormat[] = u"%s     %s";
constexpr UINTN kNameStatusExtraBytes = 14;  // the five blanks and the terminator, with room to spare

}  // namespace

std::optional<DriverHealthDriver> FindDriverHealthDriver(UINT16 n) {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiDriverHealthProtocolGuid, nullptr, &count, handles.out())) ||
      count == 0)
    return std::nullopt;
  UINT16 seen = 0;
  for (UINTN i = 0; i < count; ++i) {
    if (handles[i] == nullptr) continue;
    EFI_DRIVER_HEALTH_PROTOCOL *protocol = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiDriverHealthProtocolGuid, reinterpret_cast<void **>(&protocol))))
      continue;
    if (seen++ == n) return DriverHealthDriver{handles[i], protocol};
  }
  return std::nullopt;
}

UINT16 CountDriverHealthDrivers() {
  UINT16 count = 0;
  while (count != 0xFFFF && FindDriverHealthDriver(count)) ++count;
  return count;
}

const CHAR16 *DriverHealthStatusText(UINT32 status) { return status < kStatusCount ? kStatusTexts[status] : nullptr; }

PoolPtr<CHAR8> FirstSupportedLanguage(const EFI_COMPONENT_NAME2_PROTOCOL &names) {
  const CHAR8 *list = names.SupportedLanguages != nullptr ? names.SupportedLanguages : "";
  PoolPtr<CHAR8> language(AsciiStrDuplicate(list));
  if (!language) return PoolPtr<CHAR8>(static_cast<CHAR8 *>(AllocateZeroPool(1)));
  for (CHAR8 *c = language.get(); *c != 0; ++c) {
    if (*c == kLanguageSeparator) {
      *c = 0;
      break;
    }
  }
  return language;
}

CHAR16 *JoinNameAndStatus(const CHAR16 *name, const CHAR16 *status) {
  const UINTN bytes = 2 * (StrLen(name) + StrLen(status)) + kNameStatusExtraBytes;
  auto *text = static_cast<CHAR16 *>(AllocatePool(bytes));
  if (text != nullptr) UnicodeSPrint(text, bytes / sizeof(CHAR16), kNameStatusFormat, name, status);
  return text;
}
