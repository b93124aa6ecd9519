// HII Config Routing: block and configuration-string conversion in the
// OFFSET/WIDTH/VALUE syntax, and routing of requests to the Config Access
// protocol of the handle whose device path the request's PATH names, as
// strict about a name/value request's header as the firmware's own. Also
// the minimal HII Image protocol (images kept per package list).
#include <cstring>

#include "platform/uefi/protocols/hii.h"
#include "tests/firmware/hii.h"
#include "tests/firmware/machine_impl.h"

namespace sim {
namespace {

// Converts between binary blocks and configuration strings, and forwards configuration requests to
// the driver they are addressed to. The conversions copy or skip the header, then walk the
// elements with one shared parser, reporting through the progress pointer where a malformed
// element starts. Routing decodes the device path in the header and compares it with the live
// handles to find the Config Access protocol to call. The image functions keep pixel copies in the
// package list that the current HII database finds for a handle. Two fill functions at the end
// publish all of this as protocol tables.
constexpr std::u16string_view kGuidTag = u"GUID=";
constexpr std::u16string_view kOffsetTag = u"&OFFSET=";
constexpr std::u16string_view kWidthTag = u"&WIDTH=";
constexpr std::u16string_view kValueTag = u"&VALUE=";
constexpr std::u16string_view kPathTag = u"&PATH=";
constexpr std::u16string_view kNameTag = u"&NAME=";

// The text must be zero-terminated. The tags hold no zero, so a text shorter than the tag
// mismatches at its terminator and is not read beyond it.
bool StartsWith(const CHAR16 *p, std::u16string_view tag) {
  for (size_t i = 0; i < tag.size(); ++i)
    if (p[i] != tag[i]) return false;
  return true;
}

// Both letter cases are accepted; -1 marks any other character, which HexField uses to reject a
// field.
int HexDigit(CHAR16 c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The hex digits from p up to the next '&' or the end; nothing if any
// other character is among them or there are none.
std::optional<std::u16string_view> HexField(const CHAR16 *p) {
  size_t n = 0;
  while (p[n] != 0 && p[n] != u'&') {
    if (HexDigit(p[n]) < 0) return std::nullopt;
    ++n;
  }
  // An empty field is an error, so "&WIDTH=&VALUE=1" does not parse as a width of zero.
  if (n == 0) return std::nullopt;
  return std::u16string_view(p, n);
}

// Expects digits that HexField has already checked, since a -1 from HexDigit would corrupt the
// sum. For example, "1f" gives 1 and then 1 << 4 | 15 = 31.
std::optional<UINTN> HexNumber(std::u16string_view digits) {
  // Sixteen digits fill 64 bits. The limit counts leading zeros too, so a longer field is refused
  // whatever its value.
  if (digits.size() > 16) return std::nullopt;
  UINTN value = 0;
  for (CHAR16 c : digits) value = value << 4 | static_cast<UINTN>(HexDigit(c));
  return value;
}

// Where the configuration header ends: at the first "&OFFSET=" (or the
// end). Nothing when the string does not open with "GUID=".
std::optional<const CHAR16 *> HeaderEnd(const CHAR16 *text) {
  if (!StartsWith(text, kGuidTag)) return std::nullopt;
  const CHAR16 *p = text;
  while (*p != 0 && !StartsWith(p, kOffsetTag)) ++p;
  return p;
}

// Copies the text with its terminator into a block from the machine's allocator. The block passes
// to the caller; nothing here frees it.
CHAR16 *PoolString(Machine::Impl &m, const std::u16string &text) {
  auto *out = static_cast<CHAR16 *>(m.Allocate((text.size() + 1) * sizeof(CHAR16)));
  std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(CHAR16));
  return out;
}

// The text members are views into the string being parsed, so an element must not outlive that
// string. They keep the digits as written, leading zeros included, which the numbers lose.
struct Element {
  const CHAR16 *Start = nullptr;
  UINTN Offset = 0;
  UINTN Width = 0;
  std::u16string_view OffsetText, WidthText, ValueText;
};

// Reads "&OFFSET=x&WIDTH=y" (and "&VALUE=z" when wanted) at p.
std::optional<Element> ReadElement(const CHAR16 *&p, bool withValue) {
  Element element;
  element.Start = p;
  if (!StartsWith(p, kOffsetTag)) return std::nullopt;
  p += kOffsetTag.size();
  auto offset = HexField(p);
  if (!offset) return std::nullopt;
  p += offset->size();
  if (!StartsWith(p, kWidthTag)) return std::nullopt;
  p += kWidthTag.size();
  auto width = HexField(p);
  if (!width) return std::nullopt;
  p += width->size();
  auto offsetValue = HexNumber(*offset);
  auto widthValue = HexNumber(*width);
  // With a width of zero refused, an accepted element covers at least one byte.
  if (!offsetValue || !widthValue || *widthValue == 0) return std::nullopt;
  element.Offset = *offsetValue;
  element.Width = *widthValue;
  element.OffsetText = *offset;
  element.WidthText = *width;
  if (withValue) {
    if (!StartsWith(p, kValueTag)) return std::nullopt;
    p += kValueTag.size();
    auto value = HexField(p);
    if (!value) return std::nullopt;
    p += value->size();
    element.ValueText = *value;
  }
  return element;
}

// Changes only A to F, which is enough for the hex fields passed in.
std::u16string Lower(std::u16string_view text) {
  std::u16string out(text);
  for (CHAR16 &c : out)
    if (c >= u'A' && c <= u'F') c = static_cast<CHAR16>(c - u'A' + u'a');
  return out;
}

// Builds the result in a local string and allocates only after every element has parsed and fits,
// so a failed call leaves *config untouched. With bytes 34 12 in the block, "&OFFSET=0&WIDTH=2"
// becomes "&OFFSET=0&WIDTH=2&VALUE=1234".
EFI_STATUS EFIAPI BlockToConfig(const EFI_HII_CONFIG_ROUTING_PROTOCOL *, const CHAR16 *request, const UINT8 *block,
                                UINTN blockSize, EFI_STRING *config, EFI_STRING *progress) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("BlockToConfig", TPL_NOTIFY)) return *fault;
  if (request == nullptr || progress == nullptr || config == nullptr) return EFI_INVALID_PARAMETER;
  *progress = const_cast<CHAR16 *>(request);
  if (block == nullptr) return EFI_INVALID_PARAMETER;
  auto headerEnd = HeaderEnd(request);
  if (!headerEnd) return EFI_INVALID_PARAMETER;
  // The header is copied unchanged; only the offset and width digits are put in lower case.
  std::u16string out(request, *headerEnd);
  const CHAR16 *p = *headerEnd;
  // A header without elements is an error here, with progress still at the start of the request,
  // whereas ConfigToBlock accepts one.
  if (*p == 0) return EFI_INVALID_PARAMETER;
  static constexpr char kHex[] = "0123456789abcdef";
  while (*p != 0) {
    const CHAR16 *start = p;
    // Values are not expected in a request. If one is present, the parser stops before "&VALUE=",
    // and the next pass fails there because that is not an offset tag.
    auto element = ReadElement(p, false);
    if (!element) {
      *progress = const_cast<CHAR16 *>(start);
      return EFI_INVALID_PARAMETER;
    }
    if (element->Offset + element->Width > blockSize) {
      *progress = const_cast<CHAR16 *>(start);
      return EFI_DEVICE_ERROR;
    }
    out += kOffsetTag;
    out += Lower(element->OffsetText);
    out += kWidthTag;
    out += Lower(element->WidthText);
    out += kValueTag;
    // The value is the little-endian number the bytes form, highest first.
    for (UINTN i = element->Width; i-- > 0;) {
      const UINT8 byte = block[element->Offset + i];
      out.push_back(static_cast<CHAR16>(kHex[byte >> 4]));
      out.push_back(static_cast<CHAR16>(kHex[byte & 0xF]));
    }
  }
  *config = PoolString(m, out);
  *progress = const_cast<CHAR16 *>(p);
  return EFI_SUCCESS;
}

// Writes each element's value into the block as it is parsed, so elements before a malformed one
// have already been stored when the call fails.
EFI_STATUS EFIAPI ConfigToBlock(const EFI_HII_CONFIG_ROUTING_PROTOCOL *, const CHAR16 *response, UINT8 *block,
                                UINTN *blockSize, EFI_STRING *progress) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("ConfigToBlock", TPL_NOTIFY)) return *fault;
  if (response == nullptr || blockSize == nullptr || progress == nullptr) return EFI_INVALID_PARAMETER;
  *progress = const_cast<CHAR16 *>(response);
  if (block == nullptr) return EFI_INVALID_PARAMETER;
  auto headerEnd = HeaderEnd(response);
  if (!headerEnd) return EFI_INVALID_PARAMETER;
  const CHAR16 *p = *headerEnd;
  UINTN needed = 0;
  while (*p != 0) {
    const CHAR16 *start = p;
    auto element = ReadElement(p, true);
    if (!element) {
      *progress = const_cast<CHAR16 *>(start);
      return EFI_INVALID_PARAMETER;
    }
    // The largest end of any element is tracked before the fit is checked, so elements that are
    // too far out still count towards the size reported.
    needed = std::max(needed, element->Offset + element->Width);
    // Skipping instead of returning lets the scan finish. With a 2-byte block, an element at 0 of
    // width 1 is written, one at 4 of width 2 is not, and the call reports 6 bytes needed.
    if (element->Offset + element->Width > *blockSize) continue;
    // The value's last two digits are the byte at Offset; missing high
    // digits are zero.
    std::u16string_view digits = element->ValueText;
    // Takes two digits per byte from the right. For "1234" and width 2, the first pass stores 0x34
    // and the second 0x12; "5" stores 05 00. Digits beyond the width are ignored, so "abcd" with
    // width 1 stores only 0xcd.
    for (UINTN i = 0; i < element->Width; ++i) {
      int low = -1, high = 0;
      if (digits.size() >= 2 * i + 1) low = HexDigit(digits[digits.size() - 1 - 2 * i]);
      if (digits.size() >= 2 * i + 2) high = HexDigit(digits[digits.size() - 2 - 2 * i]);
      block[element->Offset + i] = low < 0 ? 0 : static_cast<UINT8>(high << 4 | low);
    }
  }
  // Progress stays at the start of the response in this case, unlike a parse error, which moves it
  // to the bad element.
  if (needed > *blockSize) {
    *blockSize = needed;
    return EFI_DEVICE_ERROR;
  }
  *blockSize = needed == 0 ? 0 : needed - 1;  // the largest index written
  *progress = const_cast<CHAR16 *>(p);
  return EFI_SUCCESS;
}

// The device path a configuration header's PATH= names, as bytes.
std::optional<std::vector<UINT8>> PathOf(const CHAR16 *header) {
  const CHAR16 *p = header;
  while (*p != 0 && !StartsWith(p, kPathTag)) ++p;
  if (*p == 0) return std::nullopt;
  p += kPathTag.size();
  auto digits = HexField(p);
  // Two digits make one byte, so an odd count cannot be a path. The digits are in memory order:
  // "0104" gives the bytes 01 04.
  if (!digits || digits->size() % 2 != 0) return std::nullopt;
  std::vector<UINT8> bytes;
  for (size_t i = 0; i < digits->size(); i += 2)
    bytes.push_back(static_cast<UINT8>(HexDigit((*digits)[i]) << 4 | HexDigit((*digits)[i + 1])));
  return bytes;
}

// Returns the first live handle's protocol whose device path equals the decoded one byte for byte.
// A missing or malformed PATH gives null just like an unmatched one, so callers report both as not
// found.
EFI_HII_CONFIG_ACCESS_PROTOCOL *AccessFor(Machine::Impl &m, const CHAR16 *header) {
  auto path = PathOf(header);
  if (!path) return nullptr;
  for (Handle *h : m.Live()) {
    ProtocolInterface *dp = h->Find(gEfiDevicePathProtocolGuid);
    ProtocolInterface *access = h->Find(gEfiHiiConfigAccessProtocolGuid);
    // A handle needs both protocols, and a path that is not null, before its path can be measured.
    if (dp == nullptr || access == nullptr || dp->Interface == nullptr) continue;
    const size_t size = DevicePathSize(static_cast<EFI_DEVICE_PATH_PROTOCOL *>(dp->Interface));
    // Comparing the sizes first keeps memcmp within both buffers and stops a path from matching
    // one that merely begins with it.
    if (size == path->size() && std::memcmp(dp->Interface, path->data(), size) == 0)
      return static_cast<EFI_HII_CONFIG_ACCESS_PROTOCOL *>(access->Interface);
  }
  return nullptr;
}

// Where a request's elements begin: after the value of its PATH.
const CHAR16 *ElementsOf(const CHAR16 *text) {
  const CHAR16 *p = text;
  while (*p != 0 && !StartsWith(p, kPathTag)) ++p;
  // The tag itself starts with '&', so it has to be stepped over or the next loop would stop at
  // once. Without a PATH the result is the terminator, meaning no elements.
  if (*p != 0) p += kPathTag.size();
  while (*p != 0 && *p != u'&') ++p;
  return p;
}

// A name/value request or write (its elements are names, not OFFSET/WIDTH
// blocks) is for an unnamed storage: the firmware's routing refuses one
// whose header carries a NAME, pointing at its first element.
const CHAR16 *NamedNameValueElements(const CHAR16 *text) {
  const CHAR16 *p = text;
  while (*p != 0 && !StartsWith(p, kNameTag)) ++p;
  if (*p == 0) return nullptr;
  // An empty NAME, followed by '&' or the end, counts as unnamed. Reading one past the tag is
  // valid because the whole tag matched, leaving at least the terminator there.
  const bool named = p[kNameTag.size()] != 0 && p[kNameTag.size()] != u'&';
  const CHAR16 *elements = ElementsOf(text);
  // Null means the request may go on: it is unnamed, has no elements, or uses offset blocks. A
  // header with "&NAME=0041" and "&Color" after its PATH is refused, and the result points at
  // "&Color".
  if (!named || *elements == 0 || StartsWith(elements, kOffsetTag)) return nullptr;
  return elements;
}

// The checks run from the form of the string to its destination, so a refused header is reported
// as invalid even when no driver matches its path.
EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ROUTING_PROTOCOL *, const CHAR16 *request, EFI_STRING *progress,
                                EFI_STRING *results) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("ExtractConfig", TPL_NOTIFY)) return *fault;
  if (request == nullptr || progress == nullptr || results == nullptr) return EFI_INVALID_PARAMETER;
  *progress = const_cast<CHAR16 *>(request);
  if (!StartsWith(request, kGuidTag)) return EFI_INVALID_PARAMETER;
  if (const CHAR16 *refused = NamedNameValueElements(request)) {
    *progress = const_cast<CHAR16 *>(refused);
    return EFI_INVALID_PARAMETER;
  }
  EFI_HII_CONFIG_ACCESS_PROTOCOL *access = AccessFor(m, request);
  if (access == nullptr) return EFI_NOT_FOUND;
  // The driver receives the whole request, header included, and from here on its status, progress
  // and results are what the caller sees.
  return access->ExtractConfig(access, request, progress, results);
}

// There is no export of all configurations; any valid call is told that nothing was found.
EFI_STATUS EFIAPI ExportConfig(const EFI_HII_CONFIG_ROUTING_PROTOCOL *, EFI_STRING *results) {
  return results == nullptr ? EFI_INVALID_PARAMETER : EFI_NOT_FOUND;
}

// Applies the same checks and lookup as ExtractConfig, but hands the driver a string to store
// instead of asking it for one.
EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ROUTING_PROTOCOL *, const CHAR16 *configuration,
                              EFI_STRING *progress) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("RouteConfig", TPL_NOTIFY)) return *fault;
  if (configuration == nullptr || progress == nullptr) return EFI_INVALID_PARAMETER;
  *progress = const_cast<CHAR16 *>(configuration);
  if (!StartsWith(configuration, kGuidTag)) return EFI_INVALID_PARAMETER;
  if (const CHAR16 *refused = NamedNameValueElements(configuration)) {
    *progress = const_cast<CHAR16 *>(refused);
    return EFI_INVALID_PARAMETER;
  }
  EFI_HII_CONFIG_ACCESS_PROTOCOL *access = AccessFor(m, configuration);
  if (access == nullptr) return EFI_NOT_FOUND;
  return access->RouteConfig(access, configuration, progress);
}

// No alternative configurations are kept, so the arguments are not examined.
EFI_STATUS EFIAPI GetAltConfig(const EFI_HII_CONFIG_ROUTING_PROTOCOL *, const CHAR16 *, const EFI_GUID *,
                               const CHAR16 *, const EFI_DEVICE_PATH_PROTOCOL *, const UINT16 *, EFI_STRING *) {
  return EFI_NOT_FOUND;
}

// --- Image --------------------------------------------------------------

EFI_STATUS EFIAPI NewImage(const EFI_HII_IMAGE_PROTOCOL *, EFI_HII_HANDLE handle, EFI_IMAGE_ID *id,
                           const EFI_IMAGE_INPUT *image) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("NewImage", TPL_NOTIFY)) return *fault;
  if (id == nullptr || image == nullptr || image->Bitmap == nullptr) return EFI_INVALID_PARAMETER;
  PackageList *list = CurrentHii().Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  // Ids start at 1 because GetImage rejects 0. Counting the entries gives an unused id as long as
  // images are only added, so erasing one would need another scheme.
  const EFI_IMAGE_ID next = static_cast<EFI_IMAGE_ID>(list->Images.size() + 1);
  // The pixels are copied, so the caller keeps its own bitmap. When the outer vector grows, the
  // inner vectors are moved with their buffers, and the Bitmap pointers stored in Images stay
  // valid.
  list->ImagePixels.emplace_back(image->Bitmap, image->Bitmap + image->Width * image->Height);
  list->Images[next] = {image->Flags, image->Width, image->Height, list->ImagePixels.back().data()};
  *id = next;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetImage(const EFI_HII_IMAGE_PROTOCOL *, EFI_HII_HANDLE handle, EFI_IMAGE_ID id,
                           EFI_IMAGE_INPUT *image) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("GetImage", TPL_NOTIFY)) return *fault;
  if (image == nullptr || id == 0) return EFI_INVALID_PARAMETER;
  PackageList *list = CurrentHii().Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  auto found = list->Images.find(id);
  if (found == list->Images.end()) return EFI_NOT_FOUND;
  const size_t bytes = sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL) * found->second.Width * found->second.Height;
  *image = found->second;
  // The structure copied above still points at the database's pixels. Replacing the pointer
  // afterwards gives the caller a separate block, so changing or freeing it leaves the stored
  // image intact.
  image->Bitmap = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(m.Allocate(bytes));
  std::memcpy(image->Bitmap, found->second.Bitmap, bytes);
  return EFI_SUCCESS;
}

// Replacing and drawing images are not simulated; this and the two drawing calls below refuse
// whatever they are given.
EFI_STATUS EFIAPI SetImage(const EFI_HII_IMAGE_PROTOCOL *, EFI_HII_HANDLE, EFI_IMAGE_ID, const EFI_IMAGE_INPUT *) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI DrawImage(const EFI_HII_IMAGE_PROTOCOL *, UINT32, const EFI_IMAGE_INPUT *, EFI_IMAGE_OUTPUT **, UINTN,
                            UINTN) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI DrawImageId(const EFI_HII_IMAGE_PROTOCOL *, UINT32, EFI_HII_HANDLE, EFI_IMAGE_ID, EFI_IMAGE_OUTPUT **,
                              UINTN, UINTN) {
  return EFI_UNSUPPORTED;
}

}  // namespace

// The entries are assigned by position, so their order must follow the member order of the
// protocol structure.
void FillConfigRouting(EFI_HII_CONFIG_ROUTING_PROTOCOL &protocol) {
  protocol = {ExtractConfig, ExportConfig, RouteConfig, BlockToConfig, ConfigToBlock, GetAltConfig};
}

// This list is positional too, and the unsupported calls are included so that callers find a
// function behind each of these entries.
void FillImageProtocol(EFI_HII_IMAGE_PROTOCOL &protocol) {
  protocol = {NewImage, GetImage, SetImage, DrawImage, DrawImageId};
}

}  // namespace sim
