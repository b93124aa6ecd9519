// Extract and route over the routing protocol's conversions between blocks
// and configuration strings.
#include "reference_board/common/buffer_store_access.h"

#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"

namespace board {

namespace {

// "GUID=", "&NAME=" and "&PATH=", each before its hex.
constexpr UINTN kGuidLabel = 5;
constexpr UINTN kNameLabel = 6;
constexpr UINTN kPathLabel = 6;
// "&OFFSET=0&WIDTH=" and a width of up to 8 hex digits.
constexpr UINTN kBlockCharacters = 16 + 8;
// Each character of a name is a UTF-16 unit, four hex digits.
constexpr UINTN kHexPerNameCharacter = 4;

const EFI_HII_CONFIG_ROUTING_PROTOCOL *Routing() {
  void *routing = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gEfiHiiConfigRoutingProtocolGuid, nullptr, &routing))) return nullptr;
  return static_cast<const EFI_HII_CONFIG_ROUTING_PROTOCOL *>(routing);
}

bool Contains(const CHAR16 *text, const CHAR16 *part) {
  const UINTN length = StrLen(part);
  for (; *text != 0; ++text)
    if (StrnCmp(text, part, length) == 0) return true;
  return false;
}

UINTN NameLength(const char *name) {
  UINTN length = 0;
  while (name[length] != 0) ++length;
  return length;
}

// "GUID=...&NAME=...&PATH=...&OFFSET=0&WIDTH=<size>": the whole store.
CHAR16 *WholeStoreRequest(const BufferStore &store) {
  const UINTN characters = kGuidLabel + 2 * sizeof(EFI_GUID) + kNameLabel +
                           kHexPerNameCharacter * NameLength(store.Name) + kPathLabel + 2 * store.PathSize +
                           kBlockCharacters + 1;
  auto *request = static_cast<CHAR16 *>(AllocateZeroPool(characters * sizeof(CHAR16)));
  if (request == nullptr) return nullptr;
  CHAR16 *at = request;
  StrCpyS(at, kGuidLabel + 1, u"GUID=");
  at = AppendHex(at + kGuidLabel, reinterpret_cast<const UINT8 *>(store.Guid), sizeof(EFI_GUID));
  StrCpyS(at, kNameLabel + 1, u"&NAME=");
  at += kNameLabel;
  for (const char *c = store.Name; *c != 0; ++c) {
    const UINT8 character[2] = {0, static_cast<UINT8>(*c)};
    at = AppendHex(at, character, sizeof character);
  }
  StrCpyS(at, kPathLabel + 1, u"&PATH=");
  at = AppendHex(at + kPathLabel, reinterpret_cast<const UINT8 *>(store.Path), store.PathSize);
  UnicodeSPrint(at, (kBlockCharacters + 1) * sizeof(CHAR16), u"&OFFSET=0&WIDTH=%x", static_cast<UINT32>(store.Size));
  return request;
}

}  // namespace

CHAR16 *AppendHex(CHAR16 *text, const UINT8 *bytes, UINTN size) {
  static constexpr CHAR16 kDigits[] = u"0123456789abcdef";
  for (UINTN i = 0; i < size; ++i) {
    *text++ = kDigits[bytes[i] >> 4];
    *text++ = kDigits[bytes[i] & 0xF];
  }
  *text = 0;
  return text;
}

EFI_STATUS ExtractStoreConfig(const BufferStore &store, const CHAR16 *request, EFI_STRING *progress,
                              EFI_STRING *results) {
  if (progress == nullptr || results == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_HII_CONFIG_ROUTING_PROTOCOL *routing = Routing();
  if (routing == nullptr) return EFI_NOT_FOUND;
  PoolPtr<CHAR16> whole;
  const CHAR16 *asked = request;
  if (request == nullptr || !Contains(request, u"&OFFSET=")) {
    whole.reset(WholeStoreRequest(store));
    if (!whole) return EFI_OUT_OF_RESOURCES;
    asked = whole.get();
  }
  EFI_STRING blockProgress = nullptr;
  const EFI_STATUS status = routing->BlockToConfig(routing, asked, store.Bytes, store.Size, results, &blockProgress);
  if (request != nullptr) *progress = const_cast<CHAR16 *>(request + StrLen(request));
  return status;
}

EFI_STATUS RouteStoreConfig(const BufferStore &store, const CHAR16 *configuration, EFI_STRING *progress) {
  if (configuration == nullptr || progress == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_HII_CONFIG_ROUTING_PROTOCOL *routing = Routing();
  if (routing == nullptr) return EFI_NOT_FOUND;
  PoolPtr<UINT8> block(static_cast<UINT8 *>(AllocateCopyPool(store.Size, store.Bytes)));
  if (!block) return EFI_OUT_OF_RESOURCES;
  UINTN size = store.Size;
  const EFI_STATUS status = routing->ConfigToBlock(routing, configuration, block.get(), &size, progress);
  if (EFI_ERROR(status)) return status;
  CopyMem(store.Bytes, block.get(), store.Size);
  return EFI_SUCCESS;
}

}  // namespace board
