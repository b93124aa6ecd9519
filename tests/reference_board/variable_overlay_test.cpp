// The board's overlay of variables the firmware write-protects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "reference_board/variable_overlay/variable_overlay.h"
#include "tests/firmware/firmware_test.h"

namespace {

// The length is given because the value ends in a NUL of its own: eleven characters and the NUL
// make 12. Built from the pointer alone, the string would stop before the NUL and compare one byte
// short.
const std::string kFirmwareLanguages("en-US;fr-FR\0", 12);
// Seven codes of 5 characters and two of 7 make 49, eight semicolons bring it to 57 and the
// closing NUL to 58. The number has to follow any change to the list.
const std::string kBoardLanguages("en-US;fr-FR;zh-Hant;zh-Hans;ja-JP;de-DE;es-ES;ru-RU;ko-KR\0", 58);
constexpr UINT32 kVolatile = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr UINT32 kStored = EFI_VARIABLE_NON_VOLATILE | kVolatile;

// Two views are compared here: Read and Write go through the runtime services, where the overlay
// answers, while GetStore shows what the firmware itself holds.
class VariableOverlay : public FirmwareTest {
 protected:
  void SetUp() override {
    Machine().GetStore()->Set(u"PlatformLangCodes", gEfiGlobalVariableGuid, kVolatile,
                              {kFirmwareLanguages.begin(), kFirmwareLanguages.end()});
    const UINT32 support = 0x3;
    Machine().GetStore()->Set(
        u"BootOptionSupport", gEfiGlobalVariableGuid, kVolatile,
        {reinterpret_cast<const UINT8 *>(&support), reinterpret_cast<const UINT8 *>(&support) + sizeof(support)});
    // "OsIndicationsSupported" is protected without having been given a value, so the tests also
    // cover a protected name the firmware does not have.
    for (const char16_t *name : {u"PlatformLangCodes", u"OsIndicationsSupported", u"BootOptionSupport"})
      Machine().WriteProtectVariable(name, gEfiGlobalVariableGuid);
    ASSERT_EQ(Machine().StartImage(nullptr, VariableOverlayEntry), EFI_SUCCESS);
  }

  // Asks twice: with size 0 the service has to answer EFI_BUFFER_TOO_SMALL and report the size
  // needed, then the second call fills a buffer of that size. Any other first answer, such as the
  // one for a missing variable, becomes nullopt.
  std::optional<std::vector<UINT8>> Read(const CHAR16 *name, const EFI_GUID &guid = gEfiGlobalVariableGuid) {
    UINTN size = 0;
    if (RT()->GetVariable(name, &guid, nullptr, &size, nullptr) != EFI_BUFFER_TOO_SMALL) return std::nullopt;
    std::vector<UINT8> data(size);
    UINT32 attributes = 0;
    if (RT()->GetVariable(name, &guid, &attributes, &size, data.data()) != EFI_SUCCESS) return std::nullopt;
    return data;
  }

  EFI_STATUS Write(const CHAR16 *name, const std::vector<UINT8> &data, UINT32 attributes = kVolatile) {
    return RT()->SetVariable(name, &gEfiGlobalVariableGuid, attributes, data.size(), data.data());
  }

  // An empty name starts the walk. After that, name and guid carry the position from one call to
  // the next, while size is set anew each time because the call overwrites it.
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    CHAR16 name[128] = {};
    EFI_GUID guid{};
    for (;;) {
      UINTN size = sizeof(name);
      if (RT()->GetNextVariableName(&size, name, &guid) != EFI_SUCCESS) break;
      names.emplace_back(name);
    }
    return names;
  }

  static std::vector<UINT8> Bytes(const std::string &text) { return {text.begin(), text.end()}; }
};

TEST_F(VariableOverlay, ServesTheBoardsLanguages) {
  EXPECT_EQ(Read(u"PlatformLangCodes"), Bytes(kBoardLanguages));
  // The firmware's copy is untouched.
  const sim::StoredVariable *stored = Machine().GetStore()->Find(u"PlatformLangCodes", gEfiGlobalVariableGuid);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Data, Bytes(kFirmwareLanguages));
}

TEST_F(VariableOverlay, ProtectedVariablesAreWrittenToTheBoardsCopy) {
  const std::vector<UINT8> indications = {0x41, 0, 0, 0, 0, 0, 0, 0};
  // The write succeeds and reads back although the firmware refuses this name; the store still
  // lacking it shows that the bytes stayed with the overlay.
  EXPECT_EQ(Write(u"OsIndicationsSupported", indications), EFI_SUCCESS);
  EXPECT_EQ(Read(u"OsIndicationsSupported"), indications);
  EXPECT_EQ(Machine().GetStore()->Find(u"OsIndicationsSupported", gEfiGlobalVariableGuid), nullptr);

  EXPECT_EQ(Write(u"PlatformLangCodes", Bytes(std::string("de-DE\0", 6))), EFI_SUCCESS);
  EXPECT_EQ(Read(u"PlatformLangCodes"), Bytes(std::string("de-DE\0", 6)));

  // The firmware's value of what it has is the starting point.
  EXPECT_EQ(Read(u"BootOptionSupport"), (std::vector<UINT8>{0x3, 0, 0, 0}));
  // Size 0 deletes. The read after it must not fall through to the firmware's value, or the
  // deleted variable would reappear with its 3.
  EXPECT_EQ(RT()->SetVariable(u"BootOptionSupport", &gEfiGlobalVariableGuid, 0, 0, nullptr), EFI_SUCCESS);
  EXPECT_EQ(Read(u"BootOptionSupport"), std::nullopt);
}

TEST_F(VariableOverlay, OtherVariablesReachTheFirmware) {
  const std::vector<UINT8> timeout = {5, 0};
  EXPECT_EQ(Write(u"Timeout", timeout, kStored), EFI_SUCCESS);
  const sim::StoredVariable *stored = Machine().GetStore()->Find(u"Timeout", gEfiGlobalVariableGuid);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Data, timeout);
  EXPECT_EQ(Read(u"Timeout"), timeout);

  // Same name, another vendor: not the board's.
  const EFI_GUID vendor = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  // The overlay has to match name and GUID together. Matched by name alone, this write would end
  // in the board's copy and the lookup below would find nothing.
  EXPECT_EQ(RT()->SetVariable(u"PlatformLangCodes", &vendor, kVolatile, 2, "x"), EFI_SUCCESS);
  EXPECT_NE(Machine().GetStore()->Find(u"PlatformLangCodes", vendor), nullptr);
}

TEST_F(VariableOverlay, NamesAreWalkedOnceEachWithoutDeletedOnes) {
  Write(u"Timeout", {5, 0}, kStored);
  EXPECT_EQ(RT()->SetVariable(u"BootOptionSupport", &gEfiGlobalVariableGuid, 0, 0, nullptr), EFI_SUCCESS);
  const std::vector<std::u16string> names = Names();
  // "PlatformLangCodes" has a value in the store and another in the overlay,
  // "OsIndicationsSupported" was never put in the store, and "Timeout" was passed on to it. A
  // count of 1 for each shows the two sets joined without gaps or repeats.
  for (const std::u16string name : {u"PlatformLangCodes", u"OsIndicationsSupported", u"Timeout"})
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << std::string(name.begin(), name.end());
  EXPECT_EQ(std::count(names.begin(), names.end(), u"BootOptionSupport"), 0);
}

TEST_F(VariableOverlay, RuntimeTableChecksumStaysValid) {
  // The CRC is computed with its own field taken as zero, so the field is cleared in a copy and
  // the live table keeps the value to compare with. Replacing a service in the table without
  // recomputing the CRC would fail here.
  EFI_RUNTIME_SERVICES copy = *RT();
  copy.Hdr.CRC32 = 0;
  UINT32 crc = 0;
  ASSERT_EQ(BS()->CalculateCrc32(&copy, copy.Hdr.HeaderSize, &crc), EFI_SUCCESS);
  EXPECT_EQ(crc, RT()->Hdr.CRC32);
}

// The platform's boot manager writes its own "Timeout" before the board
// starts; the board puts back what setup last wrote.
class BoardTimeout : public FirmwareTest {
 protected:
  void Start(std::optional<std::vector<UINT8>> kept) {
    Machine().GetStore()->Set(u"Timeout", gEfiGlobalVariableGuid, kStored, {0, 0});
    if (kept) Machine().GetStore()->Set(board::kBoardTimeoutName, board::kBoardTimeoutGuid, kStored, *kept);
    ASSERT_EQ(Machine().StartImage(nullptr, VariableOverlayEntry), EFI_SUCCESS);
  }
  // Looks in the store directly, so the tests see what the firmware holds and not an answer made
  // up by the overlay.
  std::optional<std::vector<UINT8>> Stored(const CHAR16 *name, const EFI_GUID &guid) {
    const sim::StoredVariable *stored = Machine().GetStore()->Find(name, guid);
    if (stored == nullptr) return std::nullopt;
    return stored->Data;
  }
  std::optional<std::vector<UINT8>> Timeout() { return Stored(u"Timeout", gEfiGlobalVariableGuid); }
  std::optional<std::vector<UINT8>> Kept() { return Stored(board::kBoardTimeoutName, board::kBoardTimeoutGuid); }
};

TEST_F(BoardTimeout, TheKeptValueReplacesThePlatformsOne) {
  Start(std::vector<UINT8>{5, 0});
  EXPECT_EQ(Timeout(), (std::vector<UINT8>{5, 0}));
}

TEST_F(BoardTimeout, WritesAreKeptAndDeletionsForgotten) {
  Start(std::nullopt);
  // Nothing kept yet: the platform's value stands.
  EXPECT_EQ(Timeout(), (std::vector<UINT8>{0, 0}));
  const UINT8 seconds[] = {7, 0};
  EXPECT_EQ(RT()->SetVariable(u"Timeout", &gEfiGlobalVariableGuid, kStored, sizeof(seconds), seconds), EFI_SUCCESS);
  EXPECT_EQ(Timeout(), (std::vector<UINT8>{7, 0}));
  EXPECT_EQ(Kept(), (std::vector<UINT8>{7, 0}));
  // A malformed value reaches the firmware's variable but is not kept.
  const UINT8 odd[] = {1, 2, 3};
  // Three bytes where the valid values have two. It follows a good write, so the 7 still kept
  // shows that it neither replaced nor erased the copy.
  EXPECT_EQ(RT()->SetVariable(u"Timeout", &gEfiGlobalVariableGuid, kStored, sizeof(odd), odd), EFI_SUCCESS);
  EXPECT_EQ(Kept(), (std::vector<UINT8>{7, 0}));
  // Deleting has to drop the kept copy as well; left behind, it would be put back over the
  // platform's value at the next start.
  EXPECT_EQ(RT()->SetVariable(u"Timeout", &gEfiGlobalVariableGuid, kStored, 0, nullptr), EFI_SUCCESS);
  EXPECT_EQ(Timeout(), std::nullopt);
  EXPECT_EQ(Kept(), std::nullopt);
}

// The platform puts "PlatformLang" back to a language of its own at every
// start and may refuse the board's codes; the board keeps setup's choice.
class BoardLanguage : public FirmwareTest {
 protected:
  static constexpr UINT32 kKept = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
  // Protection comes after the store is filled and before the image starts, so with
  // platformRefuses the overlay meets an "en" it cannot change.
  void Start(std::optional<std::string> kept, bool platformRefuses) {
    Machine().GetStore()->Set(u"PlatformLang", gEfiGlobalVariableGuid, kStored, Bytes("en"));
    if (kept) Machine().GetStore()->Set(board::kBoardLanguageName, board::kBoardTimeoutGuid, kKept, Bytes(*kept));
    if (platformRefuses) Machine().WriteProtectVariable(u"PlatformLang", gEfiGlobalVariableGuid);
    ASSERT_EQ(Machine().StartImage(nullptr, VariableOverlayEntry), EFI_SUCCESS);
  }
  // Codes with their NUL, as "PlatformLang" holds them.
  static std::vector<UINT8> Bytes(const std::string &code) { return {code.c_str(), code.c_str() + code.size() + 1}; }
  // One call with 32 bytes, more than any code used here needs, then a cut to the size reported.
  // Without the cut, trailing zeros would break the comparisons.
  std::optional<std::vector<UINT8>> Read() {
    std::vector<UINT8> data(32);
    UINTN size = data.size();
    if (RT()->GetVariable(u"PlatformLang", &gEfiGlobalVariableGuid, nullptr, &size, data.data()) != EFI_SUCCESS)
      return std::nullopt;
    data.resize(size);
    return data;
  }
  EFI_STATUS Write(const std::string &code, UINT32 attributes = kStored) {
    const std::vector<UINT8> data = Bytes(code);
    return RT()->SetVariable(u"PlatformLang", &gEfiGlobalVariableGuid, attributes, data.size(), data.data());
  }
  std::optional<std::vector<UINT8>> Kept() {
    const sim::StoredVariable *stored = Machine().GetStore()->Find(board::kBoardLanguageName, board::kBoardTimeoutGuid);
    if (stored == nullptr) return std::nullopt;
    return stored->Data;
  }
  std::optional<std::vector<UINT8>> Platforms() {
    const sim::StoredVariable *stored = Machine().GetStore()->Find(u"PlatformLang", gEfiGlobalVariableGuid);
    if (stored == nullptr) return std::nullopt;
    return stored->Data;
  }
};

TEST_F(BoardLanguage, TheKeptChoiceOutlivesThePlatformsReset) {
  Start("ja-JP", false);
  EXPECT_EQ(Read(), Bytes("ja-JP"));
  EXPECT_EQ(Platforms(), Bytes("ja-JP"));
}

TEST_F(BoardLanguage, AChoiceThePlatformRefusesIsKeptAndServed) {
  Start(std::nullopt, true);
  EXPECT_EQ(Read(), Bytes("en"));
  // The caller is told of success even though the firmware refuses the write; the last check shows
  // its variable still at "en".
  EXPECT_EQ(Write("ru-RU"), EFI_SUCCESS);
  EXPECT_EQ(Read(), Bytes("ru-RU"));
  EXPECT_EQ(Kept(), Bytes("ru-RU"));
  EXPECT_EQ(Platforms(), Bytes("en"));
}

TEST_F(BoardLanguage, OnlyStoredBoardLanguagesAreKept) {
  Start("de-DE", false);
  // "zh" would pass a plain text search, being the start of "zh-Hant", and "en-USA" begins with a
  // listed code, so only a whole entry may match. "fr-FR" is listed but lacks the non-volatile
  // attribute.
  struct Case {
    const char *Label;
    std::string Code;
    UINT32 Attributes;
  };
  // A code the board lacks, a prefix of one it has, or a value that dies
  // with the boot is the platform's alone: the kept choice stands.
  for (const Case &c : {Case{"unknown", "xx-XX", kStored}, Case{"prefix", "zh", kStored},
                        Case{"longer", "en-USA", kStored}, Case{"volatile", "fr-FR", kVolatile}}) {
    Write(c.Code, c.Attributes);
    EXPECT_EQ(Kept(), Bytes("de-DE")) << c.Label;
    EXPECT_EQ(Read(), Bytes("de-DE")) << c.Label;
  }
  EXPECT_EQ(Write("ko-KR"), EFI_SUCCESS);
  EXPECT_EQ(Kept(), Bytes("ko-KR"));
  // Deleting forgets the choice; the platform's value shows again.
  EXPECT_EQ(RT()->SetVariable(u"PlatformLang", &gEfiGlobalVariableGuid, kStored, 0, nullptr), EFI_SUCCESS);
  EXPECT_EQ(Kept(), std::nullopt);
  // Nothing is left to show here: this platform accepts writes, so the deletion took its own
  // variable as well.
  EXPECT_EQ(Read(), std::nullopt);
}

TEST_F(BoardLanguage, AMalformedKeptValueIsIgnored) {
  // Stored by hand, as Bytes would add the NUL whose absence is the point. Start gets nullopt and
  // so leaves the value alone.
  Machine().GetStore()->Set(board::kBoardLanguageName, board::kBoardTimeoutGuid, kKept, {'j', 'a', '-', 'J', 'P'});
  Start(std::nullopt, false);
  EXPECT_EQ(Read(), Bytes("en"));
}

}  // namespace
