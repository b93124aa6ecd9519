#include "engine/forms/config_routing.h"

#include "engine/core/setup_data.h"
#include "engine/core/util/config.h"
#include "engine/forms/callback_context.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/device_path.h"

namespace {

// A driver keeps this store's region as it needs it; the engine never
// writes it back.
constexpr EFI_GUID kUndiStoreGuid = {0xA31ABB16, 0xC627, 0x475B, {0x98, 0x8E, 0x7E, 0xE0, 0x77, 0x67, 0x40, 0xF3}};
constexpr CHAR16 kUndiStoreName[] = u"UndiNVData";

constexpr UINTN kNameCharacters = sizeof(VariableInfo::Name) / sizeof(CHAR16);
constexpr UINTN kDigitsPerByte = 2;
constexpr UINTN kDigitsPerCharacter = 4;
constexpr UINTN kMaxNumberDigits = 16;
constexpr UINT64 kMaxNumberWidth = 8;
constexpr CHAR16 kLowerDigits[] = u"0123456789abcdef";
constexpr CHAR16 kUpperDigits[] = u"0123456789ABCDEF";
// The long form of ACTION carries its QuestionConfig string id after the
// question header.
constexpr UINTN kActionQuestionConfigAt = 13;

// A pool CHAR16 text that grows as it is appended to.
class ConfigText {
 public:
  bool Append(const CHAR16 *text) {
    for (; *text != 0; ++text)
      if (!AppendChar(*text)) return false;
    return true;
  }
  bool AppendChar(CHAR16 c) {
    if (!Reserve(length_ + 2)) return false;
    text_.get()[length_++] = c;
    text_.get()[length_] = 0;
    return true;
  }
  bool AppendHex(UINT64 value, UINTN digits, const CHAR16 *alphabet) {
    for (UINTN i = digits; i-- > 0;)
      if (!AppendChar(alphabet[(value >> (4 * i)) & 0xF])) return false;
    return true;
  }
  // The value in hex without leading zeros, as "%x" prints it.
  bool AppendNumber(UINT64 value) {
    UINTN digits = 1;
    while (digits < kMaxNumberDigits && (value >> (4 * digits)) != 0) ++digits;
    return AppendHex(value, digits, kLowerDigits);
  }
  // Adopts a pool string.
  void Adopt(CHAR16 *text) {
    text_.reset(text);
    length_ = text != nullptr ? StrLen(text) : 0;
    capacity_ = length_ + 1;
  }
  CHAR16 *Release() { return text_.release(); }
  UINTN Size() const { return (length_ + 1) * sizeof(CHAR16); }
  const CHAR16 *Text() const { return text_.get(); }

 private:
  bool Reserve(UINTN characters) {
    if (characters <= capacity_) return true;
    UINTN grown = capacity_ < 64 ? 64 : capacity_ * 2;
    if (grown < characters) grown = characters;
    void *bigger = ReallocatePoolCopy(text_.get(), capacity_ * sizeof(CHAR16), grown * sizeof(CHAR16));
    if (bigger == nullptr) return false;
    text_.release();
    text_.reset(static_cast<CHAR16 *>(bigger));
    capacity_ = grown;
    return true;
  }

  PoolPtr<CHAR16> text_;
  UINTN length_ = 0;
  UINTN capacity_ = 0;
};

int HexValue(CHAR16 c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

UINTN ElementLength(const CHAR16 *text) {
  UINTN length = 0;
  while (text[length] != 0 && text[length] != u'&') ++length;
  return length;
}

bool ReadNumber(const CHAR16 *text, UINT64 *value) {
  const UINTN digits = ElementLength(text);
  if (digits == 0 || digits > kMaxNumberDigits) return false;
  *value = 0;
  for (UINTN i = 0; i < digits; ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0) return false;
    *value = (*value << 4) | static_cast<UINT64>(digit);
  }
  return true;
}

// Hex number digits into bytes, byte 0 from the last two digits; at most
// size bytes are written.
bool DecodeReversedHex(const CHAR16 *text, UINT8 *bytes, UINT64 size) {
  const UINTN digits = ElementLength(text);
  for (UINTN i = 0; i < digits; ++i)
    if (HexValue(text[i]) < 0) return false;
  for (UINT64 byte = 0; byte < size && byte * kDigitsPerByte < digits; ++byte) {
    const UINTN low = digits - 1 - byte * kDigitsPerByte;
    UINT8 value = static_cast<UINT8>(HexValue(text[low]));
    if (low > 0) value = static_cast<UINT8>(value | (HexValue(text[low - 1]) << 4));
    bytes[byte] = value;
  }
  return true;
}

void StoreName(const VariableInfo &store, CHAR16 (&name)[kNameCharacters + 1]) {
  CopyMem(name, store.Name, sizeof(store.Name));
  name[kNameCharacters] = 0;
}

bool IsNameValue(const VariableInfo &store) { return (store.Flags & variable_flags::kNameValue) != 0; }

EFI_STATUS DriverHandleOf(const VariableInfo &store, EFI_HANDLE *driver) {
  EFI_HII_DATABASE_PROTOCOL *database = nullptr;
  EFI_STATUS status = gBS->LocateProtocol(&gEfiHiiDatabaseProtocolGuid, nullptr, reinterpret_cast<void **>(&database));
  if (EFI_ERROR(status)) return status;
  return database->GetPackageListHandle(database, reinterpret_cast<EFI_HII_HANDLE>(store.HiiHandle), driver);
}

const EFI_HII_CONFIG_ROUTING_PROTOCOL *LocateRouting() {
  void *routing = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gEfiHiiConfigRoutingProtocolGuid, nullptr, &routing))) return nullptr;
  return static_cast<const EFI_HII_CONFIG_ROUTING_PROTOCOL *>(routing);
}

// The first configuration of a results text: up to the "&GUID=" that opens
// the next one. Drivers append their alternative (default) configurations
// after the current one, and those blocks are not the store's bytes.
bool CopyFirstConfiguration(const CHAR16 *results, ConfigText *first) {
  for (const CHAR16 *at = results; *at != 0; ++at) {
    if (at != results && *at == u'&' && StrnCmp(at + 1, u"GUID=", 5) == 0) break;
    if (!first->AppendChar(*at)) return false;
  }
  return true;
}

// Whether the configuration opening at text (its "GUID=") is the current
// one of a store of that GUID, and whether it carries that name.
bool ConfigurationOf(const CHAR16 *text, const EFI_GUID &guid, const CHAR16 *name, bool *named) {
  EFI_GUID found{};
  if (StrnCmp(text, u"GUID=", 5) != 0 || !ConfigHexToGuid(text + 5, &found) || !(found == guid)) return false;
  ConfigText configuration;
  if (!CopyFirstConfiguration(text, &configuration)) return false;
  if (FindConfigElement(configuration.Text(), u"ALTCFG=") != nullptr) return false;
  const CHAR16 *nameHex = FindConfigElement(configuration.Text(), u"NAME=");
  CHAR16 exported[kConfigNameLimit + 1];
  *named = nameHex != nullptr && ConfigHexToName(nameHex, exported) && StrCmp(exported, name) == 0;
  return true;
}

struct BlockWindow {
  UINT32 Offset = 0;
  UINT64 Width = 0;
  UINT8 *Bytes = nullptr;
};

// Copies every OFFSET/WIDTH/VALUE block of the results that overlaps the
// window into it, each at its own offset.
bool PlaceBlocks(const CHAR16 *allResults, const BlockWindow &window) {
  ConfigText current;
  if (!CopyFirstConfiguration(allResults, &current)) return false;
  const CHAR16 *results = current.Text();
  if (results == nullptr) return false;
  PoolPtr<UINT8> block;
  for (const CHAR16 *at = FindConfigElement(results, u"OFFSET="); at != nullptr;
       at = FindConfigElement(at, u"OFFSET=")) {
    UINT64 offset = 0;
    UINT64 width = 0;
    if (!ReadNumber(at, &offset)) return false;
    const CHAR16 *widthText = FindConfigElement(at, u"WIDTH=");
    if (widthText == nullptr || !ReadNumber(widthText, &width)) return false;
    const CHAR16 *value = FindConfigElement(widthText, u"VALUE=");
    if (value == nullptr) return false;
    at = value;
    const UINT64 windowEnd = UINT64{window.Offset} + window.Width;
    if (width == 0 || offset >= windowEnd || offset + width <= window.Offset || offset + width < offset) continue;
    const UINT64 first = offset > window.Offset ? offset : window.Offset;
    const UINT64 end = offset + width < windowEnd ? offset + width : windowEnd;
    block.reset(static_cast<UINT8 *>(AllocateZeroPool(end - offset)));
    if (!block || !DecodeReversedHex(value, block.get(), end - offset)) return false;
    CopyMem(window.Bytes + (first - window.Offset), block.get() + (first - offset), end - first);
  }
  return true;
}

EFI_STATUS DriverAccessOf(const VariableInfo &store, EFI_HII_CONFIG_ACCESS_PROTOCOL **access) {
  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = DriverHandleOf(store, &driver);
  if (EFI_ERROR(status)) return status;
  return gBS->HandleProtocol(driver, &gEfiHiiConfigAccessProtocolGuid, reinterpret_cast<void **>(access));
}

EFI_STATUS Extract(UINT32 index, const VariableInfo &store, const CHAR16 *request, CHAR16 **results) {
  EFI_STRING progress = nullptr;
  EFI_STATUS status = EFI_NOT_FOUND;
  if (!PushCallbackContext(reinterpret_cast<EFI_HII_HANDLE>(store.HiiHandle), index)) return EFI_OUT_OF_RESOURCES;
  {
    InFormCallbackScope inCallback;
    if (IsNameValue(store)) {
      EFI_HII_CONFIG_ACCESS_PROTOCOL *access = nullptr;
      status = DriverAccessOf(store, &access);
      if (!EFI_ERROR(status)) status = access->ExtractConfig(access, request, &progress, results);
    } else if (const EFI_HII_CONFIG_ROUTING_PROTOCOL *routing = LocateRouting()) {
      status = routing->ExtractConfig(routing, request, &progress, results);
    }
  }
  PopCallbackContext();
  return status;
}

// A driver may refuse a request for the name its forms give a store and
// still hand the store out, under a name of its own, when asked for all of
// its configuration. The store's configuration there is the one of its GUID
// and name, or else the only one of its GUID.
EFI_STATUS ExtractFromDriverExport(UINT32 index, const VariableInfo &store, ConfigText *configuration) {
  EFI_HII_CONFIG_ACCESS_PROTOCOL *access = nullptr;
  EFI_STATUS status = DriverAccessOf(store, &access);
  if (EFI_ERROR(status)) return status;
  CHAR16 *rawAll = nullptr;
  EFI_STRING progress = nullptr;
  if (!PushCallbackContext(reinterpret_cast<EFI_HII_HANDLE>(store.HiiHandle), index)) return EFI_OUT_OF_RESOURCES;
  {
    InFormCallbackScope inCallback;
    status = access->ExtractConfig(access, nullptr, &progress, &rawAll);
  }
  PopCallbackContext();
  PoolPtr<CHAR16> all(rawAll);
  if (EFI_ERROR(status)) return status;
  if (!all) return EFI_NOT_FOUND;

  CHAR16 name[kNameCharacters + 1];
  StoreName(store, name);
  const CHAR16 *namedAt = nullptr;
  const CHAR16 *onlyAt = nullptr;
  UINTN ofGuid = 0;
  for (const CHAR16 *at = all.get(); *at != 0; ++at) {
    if (at != all.get() && !(*at == u'&' && StrnCmp(at + 1, u"GUID=", 5) == 0)) continue;
    const CHAR16 *text = at == all.get() ? at : at + 1;
    bool named = false;
    if (!ConfigurationOf(text, store.VendorGuid, name, &named)) continue;
    ++ofGuid;
    onlyAt = text;
    if (named && namedAt == nullptr) namedAt = text;
  }
  const CHAR16 *chosen = namedAt != nullptr ? namedAt : (ofGuid == 1 ? onlyAt : nullptr);
  if (chosen == nullptr) return EFI_NOT_FOUND;
  return CopyFirstConfiguration(chosen, configuration) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// Sends the store's size bytes under the given header through the routing.
EFI_STATUS RouteStoreBytes(const VariableInfo &store, const CHAR16 *header, const UINT8 *data, UINT64 size) {
  CHAR16 name[kNameCharacters + 1];
  StoreName(store, name);
  ConfigText config;
  if (!config.Append(header)) return EFI_OUT_OF_RESOURCES;
  bool ok = true;
  if (IsNameValue(store)) {
    ok = config.AppendChar(u'&') && config.Append(name) && config.AppendChar(u'=');
  } else {
    CHAR16 *text = config.Release();
    UINTN textSize = 0;
    const EFI_STATUS status = AppendOffsetWidth(&text, &textSize, 0, size);
    config.Adopt(text);
    if (EFI_ERROR(status)) return status;
    ok = config.Append(u"&VALUE=");
  }
  // Peers receive the value as one number: upper-case, byte 0 last.
  for (UINT64 i = size; ok && i-- > 0;) ok = config.AppendHex(data[i], kDigitsPerByte, kUpperDigits);
  if (ok && IsNameValue(store)) ok = config.AppendChar(u'&');
  if (!ok) return EFI_OUT_OF_RESOURCES;

  const EFI_HII_CONFIG_ROUTING_PROTOCOL *routing = LocateRouting();
  if (routing == nullptr) return EFI_NOT_FOUND;
  InFormCallbackScope inCallback;
  EFI_STRING progress = nullptr;
  return routing->RouteConfig(routing, config.Text(), &progress);
}

}  // namespace

EFI_STATUS BuildConfigHeader(const VariableInfo &store, CHAR16 **header, UINTN *size) {
  if (header == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  EFI_HANDLE driver = nullptr;
  EFI_DEVICE_PATH_PROTOCOL *path = nullptr;
  EFI_STATUS status = DriverHandleOf(store, &driver);
  if (!EFI_ERROR(status))
    status = gBS->HandleProtocol(driver, &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&path));
  if (EFI_ERROR(status)) return status;

  ConfigText text;
  bool ok = text.Append(u"GUID=");
  const auto *guid = reinterpret_cast<const UINT8 *>(&store.VendorGuid);
  for (UINTN i = 0; i < sizeof(EFI_GUID); ++i) ok = ok && text.AppendHex(guid[i], kDigitsPerByte, kLowerDigits);
  ok = ok && text.Append(u"&NAME=");
  // A name/value store has no name of its own (its values are named in the
  // elements that follow), so its NAME is empty; routing refuses one that
  // carries a value's name.
  CHAR16 name[kNameCharacters + 1];
  StoreName(store, name);
  if (IsNameValue(store)) name[0] = 0;
  for (const CHAR16 *c = name; *c != 0; ++c) ok = ok && text.AppendHex(*c, kDigitsPerCharacter, kLowerDigits);
  ok = ok && text.Append(u"&PATH=");
  const auto *pathBytes = reinterpret_cast<const UINT8 *>(path);
  const UINTN pathSize = GetDevicePathSize(path);
  for (UINTN i = 0; i < pathSize; ++i) ok = ok && text.AppendHex(pathBytes[i], kDigitsPerByte, kLowerDigits);
  if (!ok) return EFI_OUT_OF_RESOURCES;
  *size = text.Size();
  *header = text.Release();
  return EFI_SUCCESS;
}

EFI_STATUS AppendOffsetWidth(CHAR16 **config, UINTN *size, UINT32 offset, UINT64 width) {
  if (config == nullptr || size == nullptr || *config == nullptr) return EFI_INVALID_PARAMETER;
  ConfigText text;
  text.Adopt(*config);
  *config = nullptr;
  const bool ok =
      text.Append(u"&OFFSET=") && text.AppendNumber(offset) && text.Append(u"&WIDTH=") && text.AppendNumber(width);
  *size = text.Size();
  *config = text.Release();
  return ok ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS ValidateConfigResults(const CHAR16 *results, bool nameValue) {
  if (results == nullptr || StrnCmp(results, u"GUID=", 5) != 0) return EFI_NOT_FOUND;
  static constexpr const CHAR16 *kBufferElements[] = {u"NAME=", u"PATH=", u"OFFSET=", u"WIDTH=", u"VALUE="};
  const UINTN count = nameValue ? 2 : sizeof(kBufferElements) / sizeof(kBufferElements[0]);
  const CHAR16 *at = results;
  for (UINTN i = 0; i < count; ++i) {
    at = FindConfigElement(at, kBufferElements[i]);
    if (at == nullptr) return EFI_NOT_FOUND;
  }
  return EFI_SUCCESS;
}

EFI_STATUS HexStringToBufAlloc(UINT8 **buffer, const CHAR16 *text, UINT64 width) {
  if (buffer == nullptr || text == nullptr || width == 0) return EFI_INVALID_PARAMETER;
  PoolPtr<UINT8> bytes(static_cast<UINT8 *>(AllocateZeroPool(width)));
  if (!bytes) return EFI_OUT_OF_RESOURCES;
  if (!DecodeReversedHex(text, bytes.get(), width)) return EFI_INVALID_PARAMETER;
  FreePool(*buffer);
  *buffer = bytes.release();
  return EFI_SUCCESS;
}

EFI_STATUS ConfigStringToBufAlloc(UINT8 **buffer, const CHAR16 *text, UINT64 width) {
  if (buffer == nullptr || text == nullptr || width == 0) return EFI_INVALID_PARAMETER;
  if (width <= kMaxNumberWidth) return HexStringToBufAlloc(buffer, text, width);
  const UINTN characters = (ElementLength(text) + kDigitsPerCharacter - 1) / kDigitsPerCharacter;
  const UINT64 size = characters * sizeof(CHAR16) > width ? characters * sizeof(CHAR16) : width;
  PoolPtr<UINT8> bytes(static_cast<UINT8 *>(AllocateZeroPool(size)));
  if (!bytes) return EFI_OUT_OF_RESOURCES;
  const UINTN digits = ElementLength(text);
  for (UINTN i = 0; i < characters; ++i) {
    UINT16 value = 0;
    for (UINTN d = i * kDigitsPerCharacter; d < digits && d < (i + 1) * kDigitsPerCharacter; ++d) {
      const int digit = HexValue(text[d]);
      if (digit < 0) return EFI_INVALID_PARAMETER;
      value = static_cast<UINT16>((value << 4) | digit);
    }
    CopyMem(bytes.get() + i * sizeof(CHAR16), &value, sizeof(value));
  }
  FreePool(*buffer);
  *buffer = bytes.release();
  return EFI_SUCCESS;
}

EFI_STATUS ReadBufferStorage(UINT32 index, UINT8 **buffer, UINT32 offset, UINT64 width) {
  VariableInfo *store = SetupVariableInfo(index);
  if (store == nullptr || buffer == nullptr || width == 0) return EFI_INVALID_PARAMETER;
  CHAR16 *header = nullptr;
  UINTN size = 0;
  EFI_STATUS status = BuildConfigHeader(*store, &header, &size);
  if (EFI_ERROR(status)) return status;
  ConfigText request;
  request.Adopt(header);
  CHAR16 name[kNameCharacters + 1];
  StoreName(*store, name);
  const bool nameValue = IsNameValue(*store);
  if (nameValue) {
    if (!request.AppendChar(u'&') || !request.Append(name)) return EFI_OUT_OF_RESOURCES;
  } else {
    CHAR16 *text = request.Release();
    status = AppendOffsetWidth(&text, &size, offset, width);
    request.Adopt(text);
    if (EFI_ERROR(status)) return status;
  }

  CHAR16 *rawResults = nullptr;
  status = Extract(index, *store, request.Text(), &rawResults);
  PoolPtr<CHAR16> results(rawResults);
  if (nameValue && status == EFI_UNSUPPORTED) {
    // The driver does not hand out this value through configuration
    // strings: the question starts from its empty value, which is never
    // written back over whatever the driver keeps.
    PoolPtr<UINT8> empty(static_cast<UINT8 *>(AllocateZeroPool(width)));
    if (!empty) return EFI_OUT_OF_RESOURCES;
    store->Flags |= variable_flags::kNeverWritten;
    *buffer = empty.release();
    return EFI_SUCCESS;
  }
  if (!nameValue && status == EFI_NOT_FOUND) {
    ConfigText exported;
    status = ExtractFromDriverExport(index, *store, &exported);
    if (EFI_ERROR(status)) return EFI_NOT_FOUND;
    results.reset(exported.Release());
  }
  if (EFI_ERROR(status)) return status;
  status = ValidateConfigResults(results.get(), nameValue);
  if (EFI_ERROR(status)) return status;

  if (nameValue) {
    ConfigText element;
    if (!element.Append(name) || !element.AppendChar(u'=')) return EFI_OUT_OF_RESOURCES;
    const CHAR16 *value = FindConfigElement(results.get(), element.Text());
    if (value == nullptr) return EFI_NOT_FOUND;
    *buffer = nullptr;
    return ConfigStringToBufAlloc(buffer, value, width);
  }
  PoolPtr<UINT8> bytes(static_cast<UINT8 *>(AllocateZeroPool(width)));
  if (!bytes) return EFI_OUT_OF_RESOURCES;
  if (!PlaceBlocks(results.get(), {offset, width, bytes.get()})) return EFI_NOT_FOUND;
  *buffer = bytes.release();
  return EFI_SUCCESS;
}

EFI_STATUS WriteBufferStorage(UINT32 index, const UINT8 *data, UINT64 size) {
  const VariableInfo *store = SetupVariableInfo(index);
  if (store == nullptr || data == nullptr) return EFI_INVALID_PARAMETER;
  CHAR16 name[kNameCharacters + 1];
  StoreName(*store, name);
  if (store->VendorGuid == kUndiStoreGuid && StrCmp(name, kUndiStoreName) == 0) return EFI_SUCCESS;

  CHAR16 *rawHeader = nullptr;
  UINTN headerSize = 0;
  EFI_STATUS status = BuildConfigHeader(*store, &rawHeader, &headerSize);
  if (EFI_ERROR(status)) return status;
  const PoolPtr<CHAR16> header(rawHeader);
  status = RouteStoreBytes(*store, header.get(), data, size);
  if (status != EFI_NOT_FOUND || IsNameValue(*store)) return status;
  // The driver may keep the store under a name of its own: write it there.
  ConfigText exported;
  if (EFI_ERROR(ExtractFromDriverExport(index, *store, &exported))) return status;
  ConfigText exportedHeader;
  for (const CHAR16 *at = exported.Text(); *at != 0 && StrnCmp(at, u"&OFFSET=", 8) != 0; ++at)
    if (!exportedHeader.AppendChar(*at)) return EFI_OUT_OF_RESOURCES;
  return RouteStoreBytes(*store, exportedHeader.Text(), data, size);
}

EFI_STATUS RouteActionQuestionConfig(const ControlInfo *control) {
  if (control == nullptr) return EFI_UNSUPPORTED;
  const IfrOpcode opcode = QuestionOf(*control);
  if (!opcode.Valid()) return EFI_UNSUPPORTED;
  if (opcode.Op() != IfrOp::Action || !opcode.Has(kActionQuestionConfigAt, sizeof(EFI_STRING_ID))) return EFI_SUCCESS;
  const EFI_STRING_ID id = opcode.U16(kActionQuestionConfigAt);
  if (id == 0) return EFI_SUCCESS;
  const PoolPtr<CHAR16> config(GetHiiStringCopy(control->Handle(), id, nullptr));
  if (!config || config[0] == 0) return EFI_SUCCESS;
  const EFI_HII_CONFIG_ROUTING_PROTOCOL *routing = LocateRouting();
  if (routing == nullptr) return EFI_NOT_FOUND;
  InFormCallbackScope inCallback;
  EFI_STRING progress = nullptr;
  return routing->RouteConfig(routing, config.get(), &progress);
}
