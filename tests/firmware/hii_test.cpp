// The simulated HII: string packages built here byte by byte after the
// UEFI layout, the Database and String protocols over them, the stand-in
// font, and the configuration-string conversions.
#include <gmock/gmock.h>

#include <cstring>

#include "platform/uefi/protocols/hii.h"
#include "tests/firmware/firmware_test.h"

namespace {

using ::testing::ElementsAre;

constexpr EFI_GUID kListGuid = {0x0BADF00D, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr EFI_GUID kOtherListGuid = {0x0BADF00D, 0x1111, 0x2222, {8, 7, 6, 5, 4, 3, 2, 1}};

// Little-endian byte writer for hand-made packages.
struct Bytes {
  // The package bytes in order. PatchU32 goes back into them for lengths that are known only once
  // the contents are in place.
  std::vector<UINT8> Data;
  Bytes &U8(UINT8 v) {
    Data.push_back(v);
    return *this;
  }
  // Low byte first: 0x1234 is stored as 34 12.
  Bytes &U16(UINT16 v) { return U8(v & 0xFF).U8(v >> 8); }
  // The low half goes first, so 0x11223344 is stored as 44 33 22 11.
  Bytes &U32(UINT32 v) { return U16(v & 0xFFFF).U16(v >> 16); }
  // Two bytes per code unit plus a two-byte terminator, so u"One" takes 8 bytes.
  Bytes &Ucs2(std::u16string_view text) {
    for (CHAR16 c : text) U16(c);
    return U16(0);
  }
  // One byte per character plus a zero byte, so "en-US" takes 6.
  Bytes &Ascii(std::string_view text) {
    for (char c : text) U8(static_cast<UINT8>(c));
    return U8(0);
  }
  Bytes &Append(const std::vector<UINT8> &more) {
    Data.insert(Data.end(), more.begin(), more.end());
    return *this;
  }
  // Overwrites four bytes that must already be there; it does not grow Data. The value is copied
  // in the host's byte order, so it matches U32 on a little-endian host.
  void PatchU32(size_t at, UINT32 v) { std::memcpy(Data.data() + at, &v, 4); }
};

// A string package: the fixed header, the language, then the blocks.
std::vector<UINT8> StringPackage(std::string_view language, const std::vector<UINT8> &blocks) {
  Bytes b;
  // The fixed part is three UINT32 fields, sixteen UINT16 and one more UINT16: 12 + 32 + 2 = 46
  // bytes. The language and its terminator follow, so "en-US" gives 46 + 5 + 1 = 52.
  const UINT32 headerSize = 46 + static_cast<UINT32>(language.size()) + 1;
  // The first field is a placeholder for length and type, patched below. The header size is
  // written twice because the second copy is the offset of the string blocks, which start right
  // after the header.
  b.U32(0).U32(headerSize).U32(headerSize);
  for (int i = 0; i < 16; ++i) b.U16(0);
  b.U16(0).Ascii(language).Append(blocks);
  // The type sits in the top byte and the length in the low 24 bits. The French package is 52
  // header bytes and 8 block bytes, 60 in all, which gives 0x0400003C.
  b.PatchU32(0, (0x04u << 24) | static_cast<UINT32>(b.Data.size()));
  return b.Data;
}

// Lays out a list as GUID, total length, the packages and a closing end package. With no packages
// it is still a well-formed list of 20 + 4 = 24 bytes.
std::vector<UINT8> PackageList(const EFI_GUID &guid, const std::vector<std::vector<UINT8>> &packages) {
  Bytes b;
  // Room for the 16-byte GUID and the 4-byte length, filled in separately from the appended
  // packages.
  b.Data.resize(20);
  std::memcpy(b.Data.data(), &guid, 16);
  for (const auto &package : packages) b.Append(package);
  // The end package is nothing but its own 4-byte header.
  b.U32((0xDFu << 24) | 4);
  // The length covers the list header and the end package too, so it can be written only after
  // both are in place.
  b.PatchU32(16, static_cast<UINT32>(b.Data.size()));
  return b.Data;
}

// No block stores an id. Ids follow from position, counting from 1, so adding or removing a block
// here shifts the strings after it and the expectations of the tests below.
std::vector<UINT8> EnglishBlocks() {
  Bytes b;
  b.U8(0x14).Ucs2(u"One");                        // 1
  // A skip block with a one-byte count. It uses up ids without giving them strings.
  b.U8(0x22).U8(2);                               // 2, 3 skipped
  // One block can carry several strings: a 16-bit count, then the strings back to back, each
  // taking its own id.
  b.U8(0x16).U16(2).Ucs2(u"Four").Ucs2(u"Five");  // 4, 5
  b.U8(0x20).U16(1);                              // 6 duplicates 1
  // The same kind of skip as above, but with a 16-bit count.
  b.U8(0x21).U16(1);                              // 7 skipped
  // The third byte is the length of the whole block, its first three bytes included: 30 99 05 EE
  // EE is 5 bytes. The parser needs it to step over a block it does not interpret, and no id is
  // used up.
  b.U8(0x30).U8(0x99).U8(5).U8(0xEE).U8(0xEE);    // an extension block: ignored
  b.U8(0x14).Ucs2(u"Eight");                      // 8
  // The end block. A package without one is refused, as MalformedOrDuplicateListsAreRefused
  // checks.
  b.U8(0x00);
  return b.Data;
}

// Defines id 1 only, so a lookup of a higher id shows that each language is searched by itself.
// Other tests reuse these blocks under "de-DE".
std::vector<UINT8> FrenchBlocks() {
  Bytes b;
  b.U8(0x14).Ucs2(u"Un").U8(0x00);
  return b.Data;
}

// Fixture that looks up the four HII protocols through boot services, as a driver would, and
// offers helpers to register lists and read strings back.
class Hii : public FirmwareTest {
 protected:
  // A failed ASSERT inside Locate leaves only Locate, so SetUp goes on to the next protocol and
  // the missing one stays null.
  void SetUp() override {
    Locate(gEfiHiiDatabaseProtocolGuid, database_);
    Locate(gEfiHiiStringProtocolGuid, string_);
    Locate(gEfiHiiFontProtocolGuid, font_);
    Locate(gEfiHiiConfigRoutingProtocolGuid, routing_);
  }
  // Hands the result back through a reference because ASSERT_EQ can be used only in a function
  // that returns void.
  template <typename T>
  void Locate(const EFI_GUID &guid, T *&out) {
    void *interface = nullptr;
    ASSERT_EQ(BS()->LocateProtocol(&guid, nullptr, &interface), EFI_SUCCESS);
    out = static_cast<T *>(interface);
  }
  // Uses EXPECT because the function has to return a value. Callers may pass a temporary list that
  // is gone after the call, so later lookups rely on the database holding its own copy of the
  // bytes.
  EFI_HII_HANDLE Register(const std::vector<UINT8> &list) {
    EFI_HII_HANDLE handle = nullptr;
    EXPECT_EQ(database_->NewPackageList(database_, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(list.data()),
                                        nullptr, &handle),
              EFI_SUCCESS);
    return handle;
  }
  EFI_HII_HANDLE RegisterBoth() {
    return Register(
        PackageList(kListGuid, {StringPackage("en-US", EnglishBlocks()), StringPackage("fr-FR", FrenchBlocks())}));
  }
  // The string, or the error status as text.
  std::u16string Get(EFI_HII_HANDLE handle, const char *language, EFI_STRING_ID id) {
    CHAR16 text[64];
    // A size in bytes, 128 here, not in characters. A string of more than 63 characters does not
    // fit and would come back as "<error>".
    UINTN size = sizeof text;
    const EFI_STATUS status = string_->GetString(string_, language, handle, id, text, &size, nullptr);
    // The two named errors are kept apart on purpose: this one means the language exists but has
    // no string at that id, the next that the list has no such language.
    if (status == EFI_NOT_FOUND) return u"<not found>";
    if (status == EFI_INVALID_LANGUAGE) return u"<invalid language>";
    if (status != EFI_SUCCESS) return u"<error>";
    return text;
  }

  // Filled by SetUp for each test; the fixture does not free them.
  EFI_HII_DATABASE_PROTOCOL *database_ = nullptr;
  EFI_HII_STRING_PROTOCOL *string_ = nullptr;
  EFI_HII_FONT_PROTOCOL *font_ = nullptr;
  EFI_HII_CONFIG_ROUTING_PROTOCOL *routing_ = nullptr;
};

// Both packages count ids from 1 on their own, so id 1 is "One" in one and "Un" in the other. Id 9
// lies just past the last English string.
TEST_F(Hii, StringBlocksGiveTheirIds) {
  EFI_HII_HANDLE handle = RegisterBoth();
  struct Case {
    const char *Language;
    EFI_STRING_ID Id;
    std::u16string Expected;
  } cases[] = {
      {"en-US", 1, u"One"},
      {"en-US", 2, u"<not found>"},
      {"en-US", 3, u"<not found>"},
      {"en-US", 4, u"Four"},
      {"en-US", 5, u"Five"},
      {"en-US", 6, u"One"},
      {"en-US", 7, u"<not found>"},
      {"en-US", 8, u"Eight"},
      {"en-US", 9, u"<not found>"},
      {"fr-FR", 1, u"Un"},
      {"fr-FR", 4, u"<not found>"},
      {"de-DE", 1, u"<invalid language>"},
      {"en", 1, u"<invalid language>"},  // no prefix matching: exact languages only
  };
  // EXPECT lets the remaining cases run after a mismatch, and the streamed language and id tell
  // which one failed.
  for (const Case &c : cases) EXPECT_EQ(Get(handle, c.Language, c.Id), c.Expected) << c.Language << " " << c.Id;
}

TEST_F(Hii, GetStringAndGetLanguagesReportTheSizeTheyNeed) {
  EFI_HII_HANDLE handle = RegisterBoth();
  // Two characters are 4 bytes, while "Eight" with its terminator needs 6 * 2 = 12.
  CHAR16 small[2];
  UINTN size = sizeof small;
  EXPECT_EQ(string_->GetString(string_, "en-US", handle, 8, small, &size, nullptr), EFI_BUFFER_TOO_SMALL);
  // The needed size is in bytes and includes the terminator, which sizeof of the literal counts as
  // well.
  EXPECT_EQ(size, sizeof(u"Eight"));
  char languages[32];
  size = 4;
  EXPECT_EQ(string_->GetLanguages(string_, handle, languages, &size), EFI_BUFFER_TOO_SMALL);
  // One list separated by semicolons with a single terminator: 11 + 1 = 12 bytes.
  EXPECT_EQ(size, sizeof("en-US;fr-FR"));
  // Passes on the size the failed call has just reported, which shows that exactly this many bytes
  // are enough.
  ASSERT_EQ(string_->GetLanguages(string_, handle, languages, &size), EFI_SUCCESS);
  EXPECT_STREQ(languages, "en-US;fr-FR");
}

TEST_F(Hii, NewStringTakesTheNextIdInEveryLanguage) {
  EFI_HII_HANDLE handle = RegisterBoth();
  EFI_STRING_ID id = 0;
  ASSERT_EQ(string_->NewString(string_, handle, &id, "en-US", nullptr, u"Nine", nullptr), EFI_SUCCESS);
  // The English package used ids 1 to 8, the skipped ones included, so the next free id is 9. Gaps
  // such as 2 and 3 are not filled.
  EXPECT_EQ(id, 9);
  EXPECT_EQ(Get(handle, "en-US", 9), u"Nine");
  // The other language gets an empty string under the new id, not a gap. That keeps the ids in
  // step and lets SetString below find an entry to replace.
  EXPECT_EQ(Get(handle, "fr-FR", 9), u"");
  ASSERT_EQ(string_->SetString(string_, handle, 9, "fr-FR", u"Neuf", nullptr), EFI_SUCCESS);
  EXPECT_EQ(Get(handle, "fr-FR", 9), u"Neuf");
  // Id 2 was skipped and has no string. SetString replaces strings and does not create them.
  EXPECT_EQ(string_->SetString(string_, handle, 2, "en-US", u"x", nullptr), EFI_NOT_FOUND);
}

TEST_F(Hii, ExportedListRegistersAgainWithTheSameStrings) {
  EFI_HII_HANDLE handle = RegisterBoth();
  UINTN size = 0;
  // A size of 0 with no buffer asks for the length only.
  ASSERT_EQ(database_->ExportPackageLists(database_, handle, &size, nullptr), EFI_BUFFER_TOO_SMALL);
  std::vector<UINT8> exported(size);
  ASSERT_EQ(database_->ExportPackageLists(database_, handle, &size,
                                          reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER *>(exported.data())),
            EFI_SUCCESS);
  // The GUID is the first field of the list. It has to change because a second list with a
  // registered GUID is refused.
  std::memcpy(exported.data(), &kOtherListGuid, sizeof kOtherListGuid);
  EFI_HII_HANDLE copy = Register(exported);
  // The range takes in the skipped ids and one past the end, so Get's error texts are compared as
  // well. If the export dropped a skip block, the later strings would move to lower ids and fail
  // here.
  for (EFI_STRING_ID id = 1; id <= 9; ++id) EXPECT_EQ(Get(copy, "en-US", id), Get(handle, "en-US", id)) << id;
  EXPECT_EQ(Get(copy, "fr-FR", 1), u"Un");
}

TEST_F(Hii, MalformedOrDuplicateListsAreRefused) {
  // Registers kListGuid first, which makes the first list below a duplicate.
  RegisterBoth();
  Bytes unknownBlock;
  // Block type 0x77 is unknown and, unlike the 0x30 extension block, gives no length the parser
  // could use to step over it.
  unknownBlock.U8(0x14).Ucs2(u"A").U8(0x77).U8(0x00);
  Bytes noEnd;
  // The package ends right after the string's terminator, with no 0x00 block.
  noEnd.U8(0x14).Ucs2(u"A");
  const std::vector<std::vector<UINT8>> lists = {
      PackageList(kListGuid, {StringPackage("de-DE", FrenchBlocks())}),  // GUID already registered
      PackageList(kOtherListGuid, {StringPackage("de-DE", unknownBlock.Data)}),
      PackageList(kOtherListGuid, {StringPackage("de-DE", noEnd.Data)}),
  };
  for (const auto &list : lists) {
    EFI_HII_HANDLE handle = nullptr;
    EXPECT_EQ(database_->NewPackageList(database_, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(list.data()),
                                        nullptr, &handle),
              EFI_INVALID_PARAMETER);
  }
  // Only the list from the start of the test is left, so a refused list leaves nothing behind.
  EXPECT_EQ(Machine().HiiPackageLists(), 1u);
}

// The notifications in the order they arrive. It is a global because RecordNotify is a plain
// function and gets no context pointer.
std::vector<std::pair<UINT8, EFI_HII_DATABASE_NOTIFY_TYPE>> gNotified;

EFI_STATUS EFIAPI RecordNotify(UINT8 type, const EFI_GUID *, const EFI_HII_PACKAGE_HEADER *package, EFI_HII_HANDLE,
                               EFI_HII_DATABASE_NOTIFY_TYPE kind) {
  // The type passed as an argument has to agree with the one in the package's own header.
  EXPECT_EQ(package->Type(), type);
  gNotified.emplace_back(type, kind);
  return EFI_SUCCESS;
}

TEST_F(Hii, PackageNotificationsFollowNewUpdateAndRemove) {
  // The global outlives a test, so entries of an earlier run in the same process must go first.
  gNotified.clear();
  EFI_HANDLE notify = nullptr;
  // One registration covers three kinds of event, joined as bits in the mask.
  ASSERT_EQ(database_->RegisterPackageNotify(database_, EFI_HII_PACKAGE_STRINGS, nullptr, RecordNotify,
                                             EFI_HII_DATABASE_NOTIFY_NEW_PACK | EFI_HII_DATABASE_NOTIFY_ADD_PACK |
                                                 EFI_HII_DATABASE_NOTIFY_REMOVE_PACK,
                                             &notify),
            EFI_SUCCESS);
  // The list holds two string packages and each is announced by itself, which gives two NEW_PACK
  // entries.
  EFI_HII_HANDLE handle = RegisterBoth();
  // An update carries only the new packages. The two old string packages are reported as removed
  // and then the German one as added.
  const auto update = PackageList(kListGuid, {StringPackage("de-DE", FrenchBlocks())});
  ASSERT_EQ(database_->UpdatePackageList(database_, handle,
                                         reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(update.data())),
            EFI_SUCCESS);
  EXPECT_EQ(Get(handle, "de-DE", 1), u"Un");
  EXPECT_EQ(Get(handle, "en-US", 1), u"<invalid language>");  // string packages were replaced
  // Has to come before the unregistering below, or the last REMOVE_PACK for the German package
  // would not be recorded.
  ASSERT_EQ(database_->RemovePackageList(database_, handle), EFI_SUCCESS);
  ASSERT_EQ(database_->UnregisterPackageNotify(database_, notify), EFI_SUCCESS);
  // The handle is used up by the first call, so a second one finds nothing.
  EXPECT_EQ(database_->UnregisterPackageNotify(database_, notify), EFI_NOT_FOUND);
  // Typed as UINT8 so that the expected pairs begin with the same type as the entries of
  // gNotified.
  constexpr UINT8 S = EFI_HII_PACKAGE_STRINGS;
  EXPECT_THAT(
      gNotified,
      ElementsAre(std::pair(S, EFI_HII_DATABASE_NOTIFY_NEW_PACK), std::pair(S, EFI_HII_DATABASE_NOTIFY_NEW_PACK),
                  std::pair(S, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK), std::pair(S, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK),
                  std::pair(S, EFI_HII_DATABASE_NOTIFY_ADD_PACK), std::pair(S, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK)));
  EXPECT_EQ(Machine().HiiPackageLists(), 0u);
}

TEST_F(Hii, ListPackageListsUsesTheSizeProtocol) {
  EFI_HII_HANDLE first = RegisterBoth();
  // A list without packages. It counts when listing all types but not when filtering by strings.
  EFI_HII_HANDLE second = Register(PackageList(kOtherListGuid, {}));
  UINTN size = 0;
  EXPECT_EQ(database_->ListPackageLists(database_, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, nullptr),
            EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 2 * sizeof(EFI_HII_HANDLE));
  EFI_HII_HANDLE handles[2] = {};
  // The size still holds two handles from the query above, more than the one that matches.
  ASSERT_EQ(database_->ListPackageLists(database_, EFI_HII_PACKAGE_STRINGS, nullptr, &size, handles), EFI_SUCCESS);
  // On success the size shrinks to the bytes really written.
  EXPECT_EQ(size, sizeof(EFI_HII_HANDLE));
  EXPECT_EQ(handles[0], first);
  // The size is both input and output and was just cut to one handle, so it is set again.
  // Otherwise the next call would start from the wrong size.
  size = sizeof handles;
  // When no list has a package of the type, the answer is EFI_NOT_FOUND and not success with a
  // size of 0.
  EXPECT_EQ(database_->ListPackageLists(database_, EFI_HII_PACKAGE_FORMS, nullptr, &size, handles), EFI_NOT_FOUND);
  (void)second;
}

TEST_F(Hii, GlyphsAreNarrowOrWideAndMissingOnesWarn) {
  // Has to come before the glyph is asked for in the loop below.
  Machine().MarkGlyphMissing(u'\x263A');
  struct Case {
    CHAR16 Character;
    UINT16 Width;
    EFI_STATUS Status;
  } cases[] = {
      {u'A', 8, EFI_SUCCESS},
      {u'\x00E9', 8, EFI_SUCCESS},
      {u'\x4E2D', 16, EFI_SUCCESS},  // CJK
      {u'\xAC00', 16, EFI_SUCCESS},
      {u'\xFF21', 16, EFI_SUCCESS},  // Hangul, fullwidth
      {u'\x263A', 8, EFI_WARN_UNKNOWN_GLYPH},
  };
  for (const Case &c : cases) {
    // A null image asks the font to allocate one, which the test then owns and frees.
    EFI_IMAGE_OUTPUT *image = nullptr;
    EXPECT_EQ(font_->GetGlyph(font_, c.Character, nullptr, &image, nullptr), c.Status);
    // An image is expected even with the warning status. This is an ASSERT because the next lines
    // read through the pointer.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width, c.Width) << static_cast<int>(c.Character);
    EXPECT_EQ(image->Height, 19);
    // The bitmap goes first because its pointer is stored inside the image that is freed next.
    BS()->FreePool(image->Image.Bitmap);
    BS()->FreePool(image);
  }
  EFI_IMAGE_OUTPUT *line = nullptr;
  // The literal is split after 4E2D because a hex escape takes in every hex digit that follows,
  // and the "b" would become part of it.
  ASSERT_EQ(font_->StringToImage(font_, 0,
                                 u"A\x4E2D"
                                 u"b",
                                 nullptr, &line, 0, 0, nullptr, nullptr, nullptr),
            EFI_SUCCESS);
  // A line is as wide as its glyphs together: narrow, wide, narrow gives 32.
  EXPECT_EQ(line->Width, 8 + 16 + 8);
  EXPECT_EQ(line->Height, 19);
  BS()->FreePool(line->Image.Bitmap);
  BS()->FreePool(line);
}

// --- Configuration strings ---------------------------------------------

constexpr const CHAR16 *kHeader = u"GUID=0af2ccb32bf2db4f8e1b54f1b4a95d40&NAME=0053006500740075007000&PATH=7fff0400";

// Puts the elements behind the common header, so tests can compare Progress with the elements
// alone.
std::u16string Request(std::u16string_view elements) { return std::u16string(kHeader) + std::u16string(elements); }

TEST_F(Hii, BlockToConfigWritesEachValueHighByteFirst) {
  const UINT8 block[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
  // The elements are out of order and overlap on purpose: the last one covers bytes 1 to 4, part
  // of which the first two cover as well.
  const std::u16string request = Request(u"&OFFSET=0&WIDTH=2&OFFSET=2&WIDTH=1&OFFSET=1&WIDTH=4");
  EFI_STRING config = nullptr, progress = nullptr;
  ASSERT_EQ(routing_->BlockToConfig(routing_, request.c_str(), block, sizeof block, &config, &progress), EFI_SUCCESS);
  // The response keeps the order of the request and puts a VALUE behind each element. Bytes 34 56
  // 78 9A at offset 1 read from the last to the first as 9a785634, in lower case.
  EXPECT_EQ(std::u16string(config),
            Request(u"&OFFSET=0&WIDTH=2&VALUE=3412&OFFSET=2&WIDTH=1&VALUE=56&OFFSET=1&WIDTH=4&VALUE=9a785634"));
  // After success Progress points at the terminator of the request.
  EXPECT_EQ(*progress, 0);

  // And back: the bytes land where they came from.
  UINT8 back[5] = {};
  UINTN size = sizeof back;
  ASSERT_EQ(routing_->ConfigToBlock(routing_, config, back, &size, &progress), EFI_SUCCESS);
  // Overlapping elements write the same bytes twice with equal values, so their order does not
  // matter here.
  EXPECT_THAT(back, ElementsAre(0x12, 0x34, 0x56, 0x78, 0x9A));
  // The last element ends at 1 + 4 - 1 = 4. This is an index, one less than the five bytes
  // covered.
  EXPECT_EQ(size, 4u);  // the largest index written
  // Freed only now because ConfigToBlock reads it and leaves Progress pointing into it.
  BS()->FreePool(config);
}

TEST_F(Hii, ConfigErrorsPointAtTheFaultyElement) {
  // Four bytes, so an element at offset 3 with width 2 would need index 4, one past the end.
  const UINT8 block[4] = {};
  EFI_STRING config = nullptr, progress = nullptr;
  struct Case {
    std::u16string Elements;
    EFI_STATUS Status;
    std::u16string ProgressAt;  // the text from Progress on
  } cases[] = {
      {u"&OFFSET=0&WIDTH=2&OFFSET=3&WIDTH=2", EFI_DEVICE_ERROR, u"&OFFSET=3&WIDTH=2"},  // block too small
      {u"&OFFSET=0&WIDTH=2&OFFSET=z&WIDTH=2", EFI_INVALID_PARAMETER, u"&OFFSET=z&WIDTH=2"},
      {u"&OFFSET=0&WIDTH=0", EFI_INVALID_PARAMETER, u"&OFFSET=0&WIDTH=0"},
  };
  for (const Case &c : cases) {
    // Kept in a variable because Progress points into this text and is read after the call.
    const std::u16string request = Request(c.Elements);
    EXPECT_EQ(routing_->BlockToConfig(routing_, request.c_str(), block, sizeof block, &config, &progress), c.Status);
    // Progress stands at the ampersand that opens the faulty OFFSET, behind the elements already
    // accepted.
    EXPECT_EQ(std::u16string(progress), c.ProgressAt);
  }
  const std::u16string noHeader = u"&OFFSET=0&WIDTH=2";
  EXPECT_EQ(routing_->BlockToConfig(routing_, noHeader.c_str(), block, sizeof block, &config, &progress),
            EFI_INVALID_PARAMETER);
  // Compares addresses, not text: without a header nothing is accepted, so Progress is the start
  // of the request itself.
  EXPECT_EQ(progress, noHeader.c_str());

  // A block too small for the response: the size it needs comes back.
  const std::u16string response = Request(u"&OFFSET=0&WIDTH=2&VALUE=0102&OFFSET=6&WIDTH=2&VALUE=0304");
  UINT8 small[4] = {};
  UINTN size = sizeof small;
  EXPECT_EQ(routing_->ConfigToBlock(routing_, response.c_str(), small, &size, &progress), EFI_DEVICE_ERROR);
  // On this failure the size is a byte count, 6 + 2 = 8, whereas success reports the last index
  // written.
  EXPECT_EQ(size, 8u);
}

EFI_STATUS EFIAPI AnswerExtract(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *request, EFI_STRING *progress,
                                EFI_STRING *results) {
  *progress = const_cast<CHAR16 *>(request) + std::char_traits<char16_t>::length(request);
  const std::u16string answer = std::u16string(request) + u"&VALUE=00";
  void *copy = nullptr;
  // The answer comes from the machine's pool because the tests release it with FreePool. The size
  // counts the terminator and two bytes per character.
  sim::Machine::Current()->BootServices()->AllocatePool(EfiBootServicesData, (answer.size() + 1) * 2, &copy);
  std::memcpy(copy, answer.c_str(), (answer.size() + 1) * 2);
  *results = static_cast<CHAR16 *>(copy);
  return EFI_SUCCESS;
}

TEST_F(Hii, ExtractConfigReachesTheHandleThePathNames) {
  const UINT8 endOnly[4] = {0x7F, 0xFF, 0x04, 0x00};  // what PATH=7fff0400 spells
  // Only the extract member is set. The object is a local that the handle refers to, so it has to
  // live as long as requests may reach it.
  EFI_HII_CONFIG_ACCESS_PROTOCOL access{AnswerExtract, nullptr, nullptr};
  EFI_HANDLE handle = nullptr;
  // The null handle asks for a new one. Path and access protocol must sit on the same handle,
  // since the path in a request is what leads to the driver.
  ASSERT_EQ(BS()->InstallMultipleProtocolInterfaces(&handle, &gEfiDevicePathProtocolGuid, endOnly,
                                                    &gEfiHiiConfigAccessProtocolGuid, &access, nullptr),
            EFI_SUCCESS);
  const std::u16string request = Request(u"&OFFSET=0&WIDTH=1");
  EFI_STRING progress = nullptr, results = nullptr;
  ASSERT_EQ(routing_->ExtractConfig(routing_, request.c_str(), &progress, &results), EFI_SUCCESS);
  // The echoed request shows that the answer came from AnswerExtract.
  EXPECT_EQ(std::u16string(results), request + u"&VALUE=00");
  BS()->FreePool(results);
  const std::u16string elsewhere = u"GUID=00&NAME=00&PATH=7f01040000&OFFSET=0&WIDTH=1";
  // No handle carries this path, so there is no driver to ask.
  EXPECT_EQ(routing_->ExtractConfig(routing_, elsewhere.c_str(), &progress, &results), EFI_NOT_FOUND);
}

// A name/value storage is unnamed: its request names each value after the
// header, whose NAME is empty. One whose header carries a NAME is refused
// before any driver sees it, for reads and for writes alike.
TEST_F(Hii, NameValueRequestsReachTheDriverOnlyWithAnEmptyName) {
  const UINT8 endOnly[4] = {0x7F, 0xFF, 0x04, 0x00};
  EFI_HII_CONFIG_ACCESS_PROTOCOL access{AnswerExtract, nullptr, nullptr};
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(BS()->InstallMultipleProtocolInterfaces(&handle, &gEfiDevicePathProtocolGuid, endOnly,
                                                    &gEfiHiiConfigAccessProtocolGuid, &access, nullptr),
            EFI_SUCCESS);
  EFI_STRING progress = nullptr, results = nullptr;
  const std::u16string unnamed = u"GUID=0af2ccb32bf2db4f8e1b54f1b4a95d40&NAME=&PATH=7fff0400&mtu&ip";
  ASSERT_EQ(routing_->ExtractConfig(routing_, unnamed.c_str(), &progress, &results), EFI_SUCCESS);
  // The driver adds its one value behind the whole request. The test needs only the proof that the
  // driver was reached, not a value for each name.
  EXPECT_EQ(std::u16string(results), unnamed + u"&VALUE=00");
  BS()->FreePool(results);

  const std::u16string named = u"GUID=0af2ccb32bf2db4f8e1b54f1b4a95d40&NAME=006d00740075&PATH=7fff0400&mtu";
  EXPECT_EQ(routing_->ExtractConfig(routing_, named.c_str(), &progress, &results), EFI_INVALID_PARAMETER);
  // Progress stands at the first element after the header, so the header itself was read to its
  // end.
  EXPECT_EQ(std::u16string(progress), u"&mtu");
  const std::u16string namedWrite = named + u"=0031&";
  // The route member of access is null, so this write has to be refused before the driver would be
  // called.
  EXPECT_EQ(routing_->RouteConfig(routing_, namedWrite.c_str(), &progress), EFI_INVALID_PARAMETER);
  EXPECT_EQ(std::u16string(progress), u"&mtu=0031&");
  // Block requests keep their store's name.
  const std::u16string block = Request(u"&OFFSET=0&WIDTH=1");
  // The same kind of header with a NAME passes here, since its elements are OFFSET and WIDTH and
  // not names.
  ASSERT_EQ(routing_->ExtractConfig(routing_, block.c_str(), &progress, &results), EFI_SUCCESS);
  BS()->FreePool(results);
}

}  // namespace
