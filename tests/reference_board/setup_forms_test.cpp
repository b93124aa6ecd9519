// The board's setup driver on the simulated machine: its formset lands in
// the HII database, and its stores answer requests and take changes that
// come through HII config routing. The configuration strings are spelled
// out here after UEFI's <ConfigHdr> rules, not taken from the driver.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/uefi/protocols/hii.h"
#include "reference_board/setup_forms/setup_forms.h"
#include "reference_board/setup_forms/setup_layout.h"
#include "tests/firmware/firmware_test.h"

namespace {

using namespace board::setup_forms;
using Bytes = std::vector<UINT8>;

// SetUp starts the driver, finds the config routing protocol and turns the driver's device path
// into hex text. Header combines that path with a store's GUID and name into the prefix by which
// routing finds the driver. The tests send requests through routing_, but seed and inspect the
// variables directly in the machine's store with Store and Stored, so what the driver reads and
// writes is checked independently of it.
constexpr UINT32 kStored = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// Writes the high digit first and in lower case, so 0xA5 becomes "a5". The case matters because
// whole result strings are compared as text.
std::u16string Hex(const UINT8 *bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::u16string out;
  for (size_t i = 0; i < count; ++i) {
    out += static_cast<char16_t>(kDigits[bytes[i] >> 4]);
    out += static_cast<char16_t>(kDigits[bytes[i] & 0xF]);
  }
  return out;
}

// OFFSET and WIDTH: four digits, most significant first.
std::u16string Hex16(UINT16 value) {
  const UINT8 both[2] = {static_cast<UINT8>(value >> 8), static_cast<UINT8>(value)};
  return Hex(both, 2);
}

class BoardSetupForms : public FirmwareTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Machine().StartImage(nullptr, SetupFormsEntry), EFI_SUCCESS);
    ASSERT_EQ(BS()->LocateProtocol(&gEfiHiiConfigRoutingProtocolGuid, nullptr, reinterpret_cast<void **>(&routing_)),
              EFI_SUCCESS);
    const auto handles = Machine().HandlesWith(gEfiHiiConfigAccessProtocolGuid);
    // With exactly one config access handle on the machine, handles[0] can only be the driver's.
    ASSERT_EQ(handles.size(), 1u);
    const auto *path = static_cast<const UINT8 *>(Machine().Interface(handles[0], gEfiDevicePathProtocolGuid));
    ASSERT_NE(path, nullptr);
    // A vendor node of 20 bytes and the end node.
    path_ = Hex(path, 24);
  }

  // GUID= the GUID's bytes, NAME= each character as four digits, PATH= the
  // device path's bytes.
  std::u16string Header(const EFI_GUID &guid, std::u16string_view name) const {
    // The GUID is written in memory order, so on a little-endian machine its first three fields
    // appear with their bytes reversed.
    std::u16string header = u"GUID=" + Hex(reinterpret_cast<const UINT8 *>(&guid), sizeof(guid)) + u"&NAME=";
    // Each character goes out as its 16-bit code, so 'S' becomes "0053".
    for (char16_t c : name) header += Hex16(c);
    return header + u"&PATH=" + path_;
  }

  void Store(const char16_t *name, const EFI_GUID &guid, const Bytes &data) {
    Machine().GetStore()->Set(name, guid, kStored, data);
  }
  Bytes Stored(const char16_t *name, const EFI_GUID &guid) {
    const sim::StoredVariable *variable = Machine().GetStore()->Find(name, guid);
    // A missing variable and an empty one both come back as empty bytes.
    return variable != nullptr ? variable->Data : Bytes{};
  }

  EFI_HII_CONFIG_ROUTING_PROTOCOL *routing_ = nullptr;
  std::u16string path_;
};

// Steps of 7 modulo 256 make neighbouring bytes differ: seed 1 gives 1, 8, 15. A read at a wrong
// offset nearby, or from a store with another seed, therefore shows up.
Bytes Pattern(size_t size, UINT8 seed) {
  Bytes data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<UINT8>(seed + 7 * i);
  return data;
}

TEST_F(BoardSetupForms, RegistersItsFormsetAndSaysSo) {
  EXPECT_NE(Machine().Hardware().DebugConsole().find("Board: setup forms registered: EFI_SUCCESS\n"),
            std::string::npos);
  EFI_HII_DATABASE_PROTOCOL *database = nullptr;
  ASSERT_EQ(BS()->LocateProtocol(&gEfiHiiDatabaseProtocolGuid, nullptr, reinterpret_cast<void **>(&database)),
            EFI_SUCCESS);
  // The package list carries the formset's GUID and holds a forms package.
  UINTN size = 0;
  // The call with a zero size only asks how much room is needed. Room for exactly one handle means
  // that a single package list holds forms.
  ASSERT_EQ(database->ListPackageLists(database, EFI_HII_PACKAGE_FORMS, nullptr, &size, nullptr), EFI_BUFFER_TOO_SMALL);
  ASSERT_EQ(size, sizeof(EFI_HII_HANDLE));
  EFI_HII_HANDLE handle = nullptr;
  ASSERT_EQ(database->ListPackageLists(database, EFI_HII_PACKAGE_FORMS, nullptr, &size, &handle), EFI_SUCCESS);
  // size still holds the handle's size from the call before and must go back to zero for the next
  // size query.
  size = 0;
  ASSERT_EQ(database->ExportPackageLists(database, handle, &size, nullptr), EFI_BUFFER_TOO_SMALL);
  Bytes list(size);
  ASSERT_EQ(database->ExportPackageLists(database, handle, &size,
                                         reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER *>(list.data())),
            EFI_SUCCESS);
  // A package list header begins with its GUID, so the first 16 exported bytes are enough to
  // compare.
  EXPECT_EQ(std::memcmp(list.data(), &kFormSetGuid, sizeof(EFI_GUID)), 0);
}

TEST_F(BoardSetupForms, ListsItsMenuActionsWithTheTextsOfTheirRows) {
  const Bytes table = Stored(kMenuActionsName, kMenuActionsGuid);
  ASSERT_GE(table.size(), 2u);
  const UINT16 count = static_cast<UINT16>(table[0] | table[1] << 8);
  // The table is a 16-bit count followed by 12-byte entries: 8 bytes of code, 2 of prompt id and 2
  // of help id. Entry 7 therefore starts at byte 2 + 12 * 7 = 86.
  ASSERT_EQ(table.size(), 2u + 12u * count);
  EFI_HII_STRING_PROTOCOL *strings = nullptr;
  ASSERT_EQ(BS()->LocateProtocol(&gEfiHiiStringProtocolGuid, nullptr, reinterpret_cast<void **>(&strings)),
            EFI_SUCCESS);
  EFI_HII_DATABASE_PROTOCOL *database = nullptr;
  ASSERT_EQ(BS()->LocateProtocol(&gEfiHiiDatabaseProtocolGuid, nullptr, reinterpret_cast<void **>(&database)),
            EFI_SUCCESS);
  EFI_HII_HANDLE handle = nullptr;
  UINTN size = sizeof(handle);
  ASSERT_EQ(database->ListPackageLists(database, EFI_HII_PACKAGE_STRINGS, nullptr, &size, &handle), EFI_SUCCESS);
  // A failed lookup gives an empty string, so an entry whose help id does not resolve fails the
  // check below.
  auto text = [&](EFI_STRING_ID id) {
    CHAR16 buffer[128] = {};
    UINTN bytes = sizeof(buffer);
    if (strings->GetString(strings, "en-US", handle, id, buffer, &bytes, nullptr) != EFI_SUCCESS)
      return std::u16string();
    return std::u16string(buffer);
  };
  // Entry n is action n: its code, then the prompt and help of its row.
  const struct {
    UINT16 Code;
    const char16_t *Prompt;
  } expected[] = {{1, u"Save Changes and Exit"}, {2, u"Discard Changes and Exit"}, {7, u"Restore User Defaults"}};
  for (const auto &e : expected) {
    SCOPED_TRACE(e.Code);
    ASSERT_LT(e.Code, count);
    const UINT8 *entry = table.data() + 2 + 12 * e.Code;
    UINT64 code = 0;
    UINT16 prompt = 0, help = 0;
    // Entries start at 2 + 12n and are not aligned for a 64-bit read, so the fields are copied
    // out.
    std::memcpy(&code, entry, 8);
    std::memcpy(&prompt, entry + 8, 2);
    std::memcpy(&help, entry + 10, 2);
    EXPECT_EQ(code, e.Code);
    EXPECT_EQ(text(prompt), e.Prompt);
    EXPECT_FALSE(text(help).empty());
  }
  // Code 5 (defaults) has a button of its own on the page, not a row.
  EXPECT_EQ(Bytes(table.data() + 2 + 12 * 5, table.data() + 2 + 12 * 6), Bytes(12));
}

TEST_F(BoardSetupForms, StoresRoundTripThroughConfigRouting) {
  struct Case {
    const char16_t *Name;
    const EFI_GUID *Guid;
    UINT16 Size;
    UINT16 Offset;
  };
  // The offsets reach different places: a field of the fans' second record, and the very last byte
  // of the fan curves, where a bounds check that is off by one would refuse the request.
  const Case cases[] = {
      {kSetupName, &kSetupGuid, kSetupSize, setup::kSataMode},
      {kFansName, &kSetupGuid, kFansSize, fans::kRecordSize + fans::kMode},
      {kFanCurvesName, &kSetupGuid, kFanCurvesSize, kFanCurvesSize - 1},
      {kOverclockName, &kOverclockGuid, kOverclockSize, overclock::kDramProfile},
  };
  std::vector<Bytes> expected;
  for (const Case &c : cases) {
    // The seed is the case's position plus one, so the stores hold different patterns and a mix-up
    // between them is noticed.
    expected.push_back(Pattern(c.Size, static_cast<UINT8>(expected.size() + 1)));
    Store(c.Name, *c.Guid, expected.back());
  }

  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case &c = cases[i];
    SCOPED_TRACE(std::string(c.Name, c.Name + std::char_traits<char16_t>::length(c.Name)));
    const std::u16string block = Header(*c.Guid, c.Name) + u"&OFFSET=" + Hex16(c.Offset) + u"&WIDTH=0001";

    // Extract: the stored byte comes back.
    EFI_STRING progress = nullptr;
    EFI_STRING results = nullptr;
    ASSERT_EQ(routing_->ExtractConfig(routing_, block.c_str(), &progress, &results), EFI_SUCCESS);
    ASSERT_NE(results, nullptr);
    // The answer repeats the request and adds the value to it.
    EXPECT_EQ(std::u16string(results), block + u"&VALUE=" + Hex(&expected[i][c.Offset], 1));
    // The caller owns the result string and has to free it.
    BS()->FreePool(results);

    // Route: exactly that byte changes.
    expected[i][c.Offset] ^= 0xA5;
    // The expected copy has already been changed by an XOR with a non-zero value, so the byte sent
    // always differs from the stored one and a write that did nothing cannot pass.
    const std::u16string change = block + u"&VALUE=" + Hex(&expected[i][c.Offset], 1);
    ASSERT_EQ(routing_->RouteConfig(routing_, change.c_str(), &progress), EFI_SUCCESS);
  }
  // Each variable holds its own change and no other store's.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Stored(cases[i].Name, *cases[i].Guid), expected[i]) << i;
}

TEST_F(BoardSetupForms, AMissingStoreStartsFromZerosAndOthersAreNotFound) {
  // A first save before "Setup" exists writes the whole store.
  const UINT8 value = 1;
  // The offset is spelled as text here and has to name the same byte as setup::kSataMode, which
  // the expected store uses below.
  const std::u16string change = Header(kSetupGuid, kSetupName) + u"&OFFSET=00f2&WIDTH=0001&VALUE=" + Hex(&value, 1);
  EFI_STRING progress = nullptr;
  ASSERT_EQ(routing_->RouteConfig(routing_, change.c_str(), &progress), EFI_SUCCESS);
  // Starts as kSetupSize zeros: the driver must write the full store, not just the one byte that
  // was routed.
  Bytes expected(kSetupSize);
  expected[setup::kSataMode] = 1;
  EXPECT_EQ(Stored(kSetupName, kSetupGuid), expected);

  // The GUID and path are those of a real store and only the name is unknown, so the name has to
  // take part in the match, for reading and for writing.
  const std::u16string other = Header(kSetupGuid, u"Elsewhere") + u"&OFFSET=0000&WIDTH=0001";
  EFI_STRING results = nullptr;
  EXPECT_EQ(routing_->ExtractConfig(routing_, other.c_str(), &progress, &results), EFI_NOT_FOUND);
  EXPECT_EQ(routing_->RouteConfig(routing_, (other + u"&VALUE=00").c_str(), &progress), EFI_NOT_FOUND);
}

}  // namespace
