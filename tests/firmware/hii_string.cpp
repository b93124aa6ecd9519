// String packages: the block parser and builder, and the HII String
// protocol over the parsed strings.
#include <cstring>

#include "platform/byte_reader.h"
#include "tests/firmware/hii.h"
#include "tests/firmware/machine_impl.h"

namespace sim {
namespace {

// A string package is a header followed by a stream of blocks, where a string's id comes from its
// position and not from a stored number. The parser walks the blocks with a running id and fills a
// table from id to text; the builder walks such a table and writes skip blocks wherever ids are
// absent. The protocol functions work on these tables inside the package list that the handle
// names, so a string added or changed shows up in the next export.
constexpr UINT8 kSibtStringScsuFont = 0x11;
constexpr UINT8 kSibtStringsScsu = 0x12;
constexpr UINT8 kSibtStringsScsuFont = 0x13;
constexpr UINT8 kSibtStringUcs2Font = 0x15;
constexpr UINT8 kSibtStringsUcs2Font = 0x17;
constexpr size_t kFixedHeader = sizeof(EFI_HII_STRING_PACKAGE_HDR);

// Reads up to the terminating zero, which is consumed but not stored. When the data runs out it
// returns what it has, and the caller must test the reader to tell the two cases apart.
std::u16string ReadUcs2(ByteReader &in) {
  std::u16string text;
  for (;;) {
    const CHAR16 c = in.U16();
    if (!in.Ok() || c == 0) return text;
    text.push_back(c);
  }
}

std::u16string ReadScsu(ByteReader &in) {
  // Only the single-byte (Latin-1) subset: enough for the packages tests build.
  std::u16string text;
  for (;;) {
    const UINT8 c = in.U8();
    if (!in.Ok() || c == 0) return text;
    // Each byte becomes the character with the same number, so 0xE9 is stored as 0x00E9.
    text.push_back(c);
  }
}

// The low byte goes first whatever the host's byte order: 0x1234 is written as 34 12.
void Put16(std::vector<UINT8> &out, UINT16 value) {
  out.push_back(static_cast<UINT8>(value));
  out.push_back(static_cast<UINT8>(value >> 8));
}

void Put32(std::vector<UINT8> &out, UINT32 value) {
  Put16(out, static_cast<UINT16>(value));
  Put16(out, static_cast<UINT16>(value >> 16));
}

}  // namespace

// Returns nothing unless the whole package is well formed, so callers never see a half-filled
// table.
std::optional<StringPackage> ParseStringPackage(std::span<const UINT8> bytes) {
  ByteReader in(bytes);
  const UINT32 header = in.U32();
  const UINT32 headerSize = in.U32();
  const UINT32 stringInfo = in.U32();
  StringPackage package;
  for (CHAR16 &c : package.LanguageWindow) c = in.U16();
  package.LanguageName = in.U16();
  const std::span<const CHAR8> language = in.TerminatedString8();
  // The length in the package must equal the bytes given, the header must have room for at least
  // the language's terminator, and the blocks must start after the header but within the package.
  if (!in.Ok() || (header & 0xFFFFFF) != bytes.size() || headerSize < kFixedHeader + 1 || stringInfo < headerSize ||
      stringInfo > bytes.size())
    return std::nullopt;
  package.Language.assign(language.begin(), language.end());

  // Blocks start at the stored offset, which need not be right behind the language.
  in.Seek(stringInfo);
  // Ids start at 1, and GetString rejects 0 as an id.
  EFI_STRING_ID id = 1;
  auto add = [&](std::u16string text) { package.Strings[id++] = std::move(text); };
  for (;;) {
    const UINT8 type = in.U8();
    if (!in.Ok()) return std::nullopt;  // no end block
    switch (type) {
      case EFI_HII_SIBT_END:
        return package;
      case EFI_HII_SIBT_STRING_UCS2:
        add(ReadUcs2(in));
        break;
      case kSibtStringUcs2Font:
        // The font byte is read to keep the reader in step and then dropped, as no font is kept
        // for a string.
        in.U8();
        add(ReadUcs2(in));
        break;
      case EFI_HII_SIBT_STRINGS_UCS2:
      case kSibtStringsUcs2Font: {
        if (type == kSibtStringsUcs2Font) in.U8();
        const UINT16 count = in.U16();
        // The reader is tested on each round so that a large count on short data stops early; the
        // check after the switch then rejects the package.
        for (UINT16 i = 0; i < count && in.Ok(); ++i) add(ReadUcs2(in));
        break;
      }
      case EFI_HII_SIBT_STRING_SCSU:
        add(ReadScsu(in));
        break;
      case kSibtStringScsuFont:
        in.U8();
        add(ReadScsu(in));
        break;
      case kSibtStringsScsu:
      case kSibtStringsScsuFont: {
        if (type == kSibtStringsScsuFont) in.U8();
        const UINT16 count = in.U16();
        for (UINT16 i = 0; i < count && in.Ok(); ++i) add(ReadScsu(in));
        break;
      }
      case EFI_HII_SIBT_DUPLICATE: {
        // Refers to a string by id, which must already be defined earlier in the stream. The text
        // is copied, so later changes to one do not affect the other.
        const EFI_STRING_ID of = in.U16();
        auto original = package.Strings.find(of);
        if (original == package.Strings.end()) return std::nullopt;
        add(original->second);
        break;
      }
      case EFI_HII_SIBT_SKIP2:
        // Skipped ids get no table entry: after string 1, a skip of 3 makes the next string number
        // 5.
        id = static_cast<EFI_STRING_ID>(id + in.U16());
        break;
      case EFI_HII_SIBT_SKIP1:
        id = static_cast<EFI_STRING_ID>(id + in.U8());
        break;
      case EFI_HII_SIBT_EXT1: {
        in.U8();
        const UINT8 length = in.U8();
        // The length counts the whole block, here the type, the second type and the length byte
        // itself. Those three are already read, so a length of 10 leaves 7 to skip, and a smaller
        // value than 3 would underflow.
        if (length < 3) return std::nullopt;
        in.Skip(length - 3);
        break;
      }
      case EFI_HII_SIBT_EXT2: {
        in.U8();
        const UINT16 length = in.U16();
        // As above with a two-byte length field, so four bytes are already read.
        if (length < 4) return std::nullopt;
        in.Skip(length - 4);
        break;
      }
      case EFI_HII_SIBT_EXT4: {
        in.U8();
        const UINT32 length = in.U32();
        // As above with a four-byte length field, so six bytes are already read.
        if (length < 6) return std::nullopt;
        in.Skip(length - 6);
        break;
      }
      default:
        // Without knowing a block's size the reader cannot find the next one, so the package is
        // given up.
        return std::nullopt;
    }
    if (!in.Ok()) return std::nullopt;
  }
}

// The inverse of the parser for ids, texts and languages, though not byte for byte: every string
// is written as a single UCS-2 block, even if it came from a duplicate or a compressed one.
std::vector<UINT8> BuildStringPackage(const StringPackage &package) {
  std::vector<UINT8> out;
  const UINT32 headerSize = static_cast<UINT32>(kFixedHeader + package.Language.size() + 1);
  Put32(out, 0);  // length and type, set at the end
  // Written twice, as the header size and as the offset of the first block, because the blocks
  // follow the header directly.
  Put32(out, headerSize);
  Put32(out, headerSize);
  for (CHAR16 c : package.LanguageWindow) Put16(out, c);
  Put16(out, package.LanguageName);
  out.insert(out.end(), package.Language.begin(), package.Language.end());
  out.push_back(0);
  EFI_STRING_ID next = 1;
  for (const auto &[id, text] : package.Strings) {
    // The table is walked in rising id order, so the gap is the number of ids absent since the
    // last string. Ids 1, 2 and 5 give a gap of 2 before the last; a gap of 299 exceeds one byte
    // and takes the two-byte skip.
    for (UINT32 gap = id - next; gap > 0;) {
      if (gap <= 0xFF) {
        out.push_back(EFI_HII_SIBT_SKIP1);
        out.push_back(static_cast<UINT8>(gap));
        gap = 0;
      } else {
        const UINT16 step = static_cast<UINT16>(std::min<UINT32>(gap, 0xFFFF));
        out.push_back(EFI_HII_SIBT_SKIP2);
        Put16(out, step);
        gap -= step;
      }
    }
    out.push_back(EFI_HII_SIBT_STRING_UCS2);
    for (CHAR16 c : text) Put16(out, c);
    Put16(out, 0);
    next = static_cast<EFI_STRING_ID>(id + 1);
  }
  out.push_back(EFI_HII_SIBT_END);
  // The length is known only now, and it shares its 32 bits with the type in the top byte.
  const UINT32 lengthAndType = static_cast<UINT32>(EFI_HII_PACKAGE_STRINGS) << 24 | static_cast<UINT32>(out.size());
  std::memcpy(out.data(), &lengthAndType, sizeof lengthAndType);
  return out;
}

namespace {

EFI_STATUS EFIAPI NewString(const EFI_HII_STRING_PROTOCOL *, EFI_HII_HANDLE handle, EFI_STRING_ID *id,
                            const CHAR8 *language, const CHAR16 *languageName, const CHAR16 *string,
                            const EFI_FONT_INFO *) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("NewString", TPL_NOTIFY)) return *fault;
  if (id == nullptr || language == nullptr || string == nullptr) return EFI_INVALID_PARAMETER;
  PackageList *list = CurrentHii().Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  // One past the highest id in any language, so the new id is free in each of them. After 0xFFFF
  // the sum wraps to 0, which the next line treats as having run out.
  const EFI_STRING_ID next = static_cast<EFI_STRING_ID>(list->LastStringId() + 1);
  if (next == 0) return EFI_OUT_OF_RESOURCES;
  // A new language starts with an empty table, so strings with earlier ids are not found in it.
  // The Order entry is what makes the package appear in exports.
  if (list->Language(language) == nullptr) {
    StringPackage added;
    added.Language = language;
    list->StringPackages.push_back(std::move(added));
    list->Order.push_back({true, list->StringPackages.size() - 1});
  }
  // Every language gets the id, so that the ids stay in step.
  for (StringPackage &package : list->StringPackages)
    package.Strings[next] = package.Language == language ? std::u16string(string) : std::u16string();
  *id = next;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetString(const EFI_HII_STRING_PROTOCOL *, const CHAR8 *language, EFI_HII_HANDLE handle,
                            EFI_STRING_ID id, CHAR16 *string, UINTN *size, EFI_FONT_INFO **font) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("GetString", TPL_NOTIFY)) return *fault;
  // A null buffer is accepted with a size of zero, which is how a caller asks for the length.
  if (language == nullptr || size == nullptr || id == 0 || (string == nullptr && *size != 0))
    return EFI_INVALID_PARAMETER;
  PackageList *list = CurrentHii().Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  StringPackage *package = list->Language(language);
  if (package == nullptr) return EFI_INVALID_LANGUAGE;
  auto found = package->Strings.find(id);
  if (found == package->Strings.end()) return EFI_NOT_FOUND;
  // In bytes and with the terminator: a two-character string needs (2 + 1) * 2 = 6.
  const UINTN needed = (found->second.size() + 1) * sizeof(CHAR16);
  if (*size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  // A null buffer came with a size of zero and is too small.
  std::memcpy(string, found->second.c_str(), needed);  // NOLINT(clang-analyzer-core.NonNullParamChecker)
  *size = needed;
  // Strings carry no font information, so a caller that asks for it gets null.
  if (font != nullptr) *font = nullptr;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetString(const EFI_HII_STRING_PROTOCOL *, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                            const CHAR8 *language, const CHAR16 *string, const EFI_FONT_INFO *) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("SetString", TPL_NOTIFY)) return *fault;
  if (language == nullptr || string == nullptr) return EFI_INVALID_PARAMETER;
  PackageList *list = CurrentHii().Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  StringPackage *package = list->Language(language);
  // An unknown language gives EFI_NOT_FOUND here, where GetString gives EFI_INVALID_LANGUAGE.
  if (package == nullptr) return EFI_NOT_FOUND;
  auto found = package->Strings.find(id);
  // Changes existing strings only; new ids come from NewString. Other languages keep their text,
  // and no package notification is sent.
  if (found == package->Strings.end()) return EFI_NOT_FOUND;
  found->second = string;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetLanguages(const EFI_HII_STRING_PROTOCOL *, EFI_HII_HANDLE handle, CHAR8 *languages, UINTN *size) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("GetLanguages", TPL_NOTIFY)) return *fault;
  if (size == nullptr || (languages == nullptr && *size != 0)) return EFI_INVALID_PARAMETER;
  PackageList *list = CurrentHii().Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  // Joined with semicolons in package order: "en-US;fr-FR" needs 12 bytes with its terminator. A
  // list without strings yields an empty string, which needs one byte.
  std::string all;
  for (const StringPackage &package : list->StringPackages) {
    if (!all.empty()) all.push_back(';');
    all += package.Language;
  }
  const UINTN needed = all.size() + 1;
  if (*size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  // A null buffer came with a size of zero and is too small.
  std::memcpy(languages, all.c_str(), needed);  // NOLINT(clang-analyzer-core.NonNullParamChecker)
  *size = needed;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetSecondaryLanguages(const EFI_HII_STRING_PROTOCOL *, EFI_HII_HANDLE handle, const CHAR8 *primary,
                                        CHAR8 *, UINTN *size) {
  if (primary == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  PackageList *list = CurrentHii().Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  // Secondary languages are not kept, so a known primary language has none to report and an
  // unknown one is an error.
  return list->Language(primary) == nullptr ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
}

}  // namespace

// The order must match the members of the protocol structure. StringIdToImage also calls GetString
// through the structure filled here.
void FillStringProtocol(EFI_HII_STRING_PROTOCOL &protocol) {
  protocol = {NewString, GetString, SetString, GetLanguages, GetSecondaryLanguages};
}

}  // namespace sim
