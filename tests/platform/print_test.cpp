// The formatted-text language: conversions, widths, status names and the
// buffer bound.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/print.h"
#include "platform/uefi/system_table.h"

namespace {

struct PrintCase {
  const char *What;
  std::u16string Expected;
  std::function<UINTN(CHAR16 *buffer, UINTN size)> Print;
};

// The UEFI global-variable GUID in its registered text form.
constexpr EFI_GUID kGlobalVariable = gEfiGlobalVariableGuid;

const PrintCase kCases[] = {
    {"plain text and %%", u"100% sure", [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"100%% sure"); }},
    {"status name", u"EFI_NOT_FOUND", [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%r", EFI_NOT_FOUND); }},
    {"success", u"EFI_SUCCESS", [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%r", EFI_SUCCESS); }},
    {"last named error", u"EFI_END_OF_MEDIA",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%r", EFI_END_OF_MEDIA); }},
    {"undefined 30 is named", u"EFI_UNDEFINED_30",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%r", EfiError(30)); }},
    {"names stop at 30", u"Status Code(1F)",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%r", EFI_END_OF_FILE); }},
    {"error without a name", u"Status Code(64)",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%r", EfiError(100)); }},
    {"interrupt warning", u"EFI_WARN_INTERRUPT_SOURCE_QUIESCED",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%r", EFI_STATUS{0x2000000000000001ULL}); }},
    {"interrupt error", u"EFI_NOT_AVAILABLE_YET",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%r", EFI_STATUS{0xA000000000000002ULL}); }},
    {"database error", u"EFI_DBE_BOF",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%r", EFI_STATUS{0xC000000000000002ULL}); }},
    {"warning", u"EFI_WARN_BUFFER_TOO_SMALL",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%r", EFI_WARN_BUFFER_TOO_SMALL); }},
    {"warning without a name", u"Status Code(5)",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%r", EFI_STATUS{5}); }},
    {"width pads negatives with blanks", u"[  -12]",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"[%5d]", -12); }},
    {"zero flag", u"000ff", [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%05x", 255); }},
    {"zero flag after the sign", u"-0042", [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%05d", -42); }},
    {"width from the arguments", u"    42|00AB",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%*d|%0*X", 6, 42, 4, 0xAB); }},
    {"width narrower than the number", u"123456",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%2d", 123456); }},
    {"64-bit upper-case hex", u"123456789ABCDEF0",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%lX", UINT64{0x123456789ABCDEF0ULL}); }},
    {"negative 32-bit hex", u"ffffffff", [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%x", -1); }},
    {"extreme values", u"-2147483648 -9223372036854775808 ffffffffffffffff",
     [](CHAR16 *b, UINTN n) {
       return UnicodeSPrint(b, n, u"%d %ld %lx", INT32{-2147483647 - 1}, INT64{-9223372036854775807LL - 1}, ~UINT64{0});
     }},
    {"GUID in lower case", u"8be4df61-93ca-11d2-aa0d-00e098032b8c",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%g", &kGlobalVariable); }},
    {"GUID in upper case", u"8BE4DF61-93CA-11D2-AA0D-00E098032B8C",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%G", &kGlobalVariable); }},
    {"strings and characters", u"wide narrow ascii \u03a9",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%s %S %a %c", u"wide", "narrow", "ascii", u'\u03a9'); }},
    {"unknown letters print themselves and use no argument", u"q p7",
     [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"%q %05p%d", 7); }},
    {"a lone percent at the end", u"abc", [](CHAR16 *b, UINTN n) { return UnicodeSPrint(b, n, u"abc%"); }},
};

TEST(UnicodeSPrint, FormatsEachConversion) {
  for (const PrintCase &c : kCases) {
    CHAR16 buffer[128];
    const UINTN count = c.Print(buffer, 128);
    EXPECT_EQ(std::u16string(buffer), c.Expected) << c.What;
    EXPECT_EQ(count, c.Expected.size()) << c.What;
  }
}

TEST(UnicodeSPrint, SizeZeroIsUnbounded) {
  CHAR16 buffer[600];
  std::u16string expected(500, u'x');
  const UINTN count = UnicodeSPrint(buffer, 0, u"%s", expected.c_str());
  EXPECT_EQ(count, 500u);
  EXPECT_EQ(std::u16string(buffer), expected);
  EXPECT_EQ(UnicodeSPrintUnbounded(buffer, u"%d-%a", 12, "ab"), 5u);
  EXPECT_EQ(std::u16string(buffer), u"12-ab");
}

TEST(UnicodeSPrint, StopsWithOneCharacterLeftAndAlwaysTerminates) {
  struct Bound {
    UINTN Size;
    std::u16string Expected;
  };
  const Bound bounds[] = {{1, u""}, {2, u"E"}, {4, u"EFI"}, {14, u"EFI_NOT_FOUND"}, {15, u"EFI_NOT_FOUND!"}};
  for (const Bound &bound : bounds) {
    CHAR16 buffer[20];
    for (CHAR16 &c : buffer) c = u'#';
    const UINTN count = UnicodeSPrint(buffer, bound.Size, u"%r!", EFI_NOT_FOUND);
    EXPECT_EQ(std::u16string(buffer), bound.Expected) << bound.Size;
    EXPECT_EQ(count, bound.Expected.size()) << bound.Size;
    EXPECT_EQ(buffer[bound.Size], u'#') << "wrote past size " << bound.Size;
  }
  // The bound holds inside a padded number too.
  CHAR16 buffer[8];
  for (CHAR16 &c : buffer) c = u'#';
  EXPECT_EQ(UnicodeSPrint(buffer, 4, u"%08X", 0xABCDu), 3u);
  EXPECT_EQ(std::u16string(buffer), u"000");
  EXPECT_EQ(buffer[4], u'#');
}

TEST(UnicodeSPrint, RefusesMissingBufferOrFormat) {
  CHAR16 buffer[4];
  EXPECT_EQ(UnicodeSPrint(nullptr, 4, u"x"), ~UINTN{0});
  EXPECT_EQ(UnicodeSPrint(buffer, 4, nullptr), ~UINTN{0});
}

TEST(AsciiSPrint, SpeaksTheSameLanguage) {
  CHAR8 buffer[96];
  EXPECT_EQ(AsciiSPrint(buffer, sizeof(buffer), "%s=%a %r %04x %g", u"name", "value", EFI_ACCESS_DENIED, 0x1f,
                        &kGlobalVariable),
            70u);
  EXPECT_STREQ(buffer, "name=value EFI_ACCESS_DENIED 001f 8be4df61-93ca-11d2-aa0d-00e098032b8c");
  // Characters outside ASCII cannot be narrowed faithfully.
  AsciiSPrint(buffer, sizeof(buffer), "%s%c", u"caf\u00e9", u'\u4e2d');
  EXPECT_STREQ(buffer, "caf??");
  EXPECT_EQ(AsciiSPrint(buffer, 3, "%d", 12345), 2u);
  EXPECT_STREQ(buffer, "12");
}

TEST(StatusToName, GivesNullForValuesWithoutAName) {
  EXPECT_STREQ(StatusToName(EFI_INVALID_PARAMETER), "EFI_INVALID_PARAMETER");
  EXPECT_STREQ(StatusToName(EfiError(29)), "EFI_UNDEFINED_29");
  EXPECT_STREQ(StatusToName(EFI_STATUS{0xA000000000000000ULL}), "EFI_INTERRUPT_PENDING");
  EXPECT_STREQ(StatusToName(EFI_STATUS{0x2000000000000000ULL}), "EFI_WARN_INTERRUPT_SOURCE_PENDING");
  // Bit 62 does not change the interrupt class, for errors as for warnings.
  EXPECT_STREQ(StatusToName(EFI_STATUS{0xE000000000000001ULL}), "EFI_REQUEST_UNLOAD_IMAGE");
  EXPECT_STREQ(StatusToName(EFI_STATUS{0x6000000000000001ULL}), "EFI_WARN_INTERRUPT_SOURCE_QUIESCED");
  EXPECT_EQ(StatusToName(EFI_INVALID_LANGUAGE), nullptr);
  EXPECT_EQ(StatusToName(EFI_STATUS{0xA000000000000003ULL}), nullptr);
  EXPECT_EQ(StatusToName(EFI_STATUS{0xC000000000000000ULL}), nullptr);
  EXPECT_EQ(StatusToName(EFI_STATUS{0x2000000000000002ULL}), nullptr);
}

}  // namespace
