// Defaults: the stores in the NVAR record format, laid out byte by byte
// here, damaged stores that must be skipped, and the user defaults.
#include "engine/core/cached_values.h"
#include "engine/core/defaults/defaults_tables.h"
#include "engine/core/defaults/user_defaults.h"
#include "engine/core/reset_request.h"
#include "tests/engine_vars/vars_machine_test.h"

namespace {

constexpr EFI_GUID kStoreGuid = {0x4599D26F, 0x1A11, 0x49B8, {0xB9, 0x1F, 0x85, 0x87, 0x45, 0xCF, 0xF8, 0x24}};

void Put16(std::vector<UINT8> &out, UINT16 v) {
  out.push_back(v & 0xFF);
  out.push_back(v >> 8);
}
void PutGuid(std::vector<UINT8> &out, const EFI_GUID &guid) {
  const auto *bytes = reinterpret_cast<const UINT8 *>(&guid);
  out.insert(out.end(), bytes, bytes + sizeof(guid));
}

// One record as the store format lays it out.
struct Record {
  std::u16string Name;
  EFI_GUID Guid{};
  std::vector<UINT8> Data;
  bool Ascii = false;
  int GuidNumber = -1;  // -1: GUID in the record
  bool DataOnly = false;
  UINT32 Next = 0xFFFFFF;
  bool Checksum = false;
  bool BreakChecksum = false;

  std::vector<UINT8> Bytes() const {
    UINT8 attributes = 0x80;
    std::vector<UINT8> body;
    if (!DataOnly) {
      if (GuidNumber < 0) {
        attributes |= 0x04;
        PutGuid(body, Guid);
      } else {
        body.push_back(static_cast<UINT8>(GuidNumber));
      }
      for (char16_t c : Name) {
        body.push_back(static_cast<UINT8>(c));
        if (!Ascii) body.push_back(static_cast<UINT8>(c >> 8));
      }
      body.push_back(0);
      if (!Ascii) body.push_back(0);
      if (Ascii) attributes |= 0x02;
    } else {
      attributes |= 0x08;
    }
    body.insert(body.end(), Data.begin(), Data.end());
    if (Checksum) attributes |= 0x10;
    const UINT16 size = static_cast<UINT16>(10 + body.size() + (Checksum ? 4 : 0));
    std::vector<UINT8> out = {'N', 'V', 'A', 'R'};
    Put16(out, size);
    out.push_back(Next & 0xFF);
    out.push_back((Next >> 8) & 0xFF);
    out.push_back((Next >> 16) & 0xFF);
    out.push_back(attributes);
    out.insert(out.end(), body.begin(), body.end());
    if (Checksum) {
      // extended attributes (checksum present), the sum byte, the length 4
      out.push_back(0x01);
      out.push_back(0);
      Put16(out, 4);
      UINT8 sum = static_cast<UINT8>(out[4] + out[5] + out[9]);
      for (size_t i = 10; i < out.size(); ++i) sum = static_cast<UINT8>(sum + out[i]);
      out[out.size() - 3] = static_cast<UINT8>(-sum + (BreakChecksum ? 1 : 0));
    }
    return out;
  }
};

std::vector<UINT8> LayStore(std::initializer_list<std::vector<UINT8>> records, std::vector<EFI_GUID> table = {}) {
  std::vector<UINT8> out;
  for (const auto &r : records) out.insert(out.end(), r.begin(), r.end());
  out.resize(out.size() + 16, 0xFF);  // free space
  for (auto it = table.rbegin(); it != table.rend(); ++it) PutGuid(out, *it);
  return out;
}

class DefaultsTest : public VarsTest {
 protected:
  void PutStore(const char16_t *name, std::vector<UINT8> bytes) {
    Machine().GetStore()->Set(name, kStoreGuid, 3, std::move(bytes));
  }
  Record For(UINT32 index, std::vector<UINT8> data) {
    Record r;
    r.Name = NameOf(index);
    r.Guid = Info(index).VendorGuid;
    r.Data = std::move(data);
    return r;
  }
};

TEST_F(DefaultsTest, StoresOverlayStorageInEveryRecordForm) {
  Store(2, {5, 0});
  Store(24, {9, 9, 9, 9});
  Store(0, std::vector<UINT8>(621, 0x55));

  Record timeout = For(2, {3, 0});
  timeout.Ascii = true;  // an ASCII name still matches
  Record setupFirst = For(0, std::vector<UINT8>(621, 1));
  Record second;
  second.DataOnly = true;
  second.Data = std::vector<UINT8>(621, 2);
  Record third = second;
  third.Data = std::vector<UINT8>(621, 3);
  // Chain: first -> second -> third.
  setupFirst.Next = static_cast<UINT32>(setupFirst.Bytes().size());
  second.Next = static_cast<UINT32>(second.Bytes().size());
  Record loaded = For(24, {1, 0});  // shorter: overlays the start only
  loaded.GuidNumber = 1;
  loaded.Checksum = true;
  PutStore(u"StdDefaults",
           LayStore({timeout.Bytes(), setupFirst.Bytes(), second.Bytes(), third.Bytes(), loaded.Bytes()},
                    {EFI_GUID{}, Info(24).VendorGuid}));

  Record badSum = For(2, {7, 0});
  badSum.Checksum = true;
  badSum.BreakChecksum = true;
  PutStore(u"MfgDefaults", LayStore({badSum.Bytes()}));

  ASSERT_EQ(LoadDefaultsTables(), EFI_SUCCESS);
  EXPECT_EQ(Entry(gStdDefaultsCache, 2), (std::vector<UINT8>{3, 0}));
  EXPECT_EQ(Entry(gStdDefaultsCache, 0), std::vector<UINT8>(621, 3));
  EXPECT_EQ(Entry(gStdDefaultsCache, 24), (std::vector<UINT8>{1, 0, 9, 9}));
  EXPECT_EQ(Entry(gMfgDefaultsCache, 2), (std::vector<UINT8>{5, 0}));  // the bad sum hides the record
  EXPECT_EQ(Entry(gMfgDefaultsCache, 0), std::vector<UINT8>(621, 0x55));
}

TEST_F(DefaultsTest, DefaultsNeverChangeThePasswords) {
  std::vector<UINT8> engine(81, 0);
  for (int i = 0; i < 80; ++i) engine[i] = static_cast<UINT8>('a' + i % 26);
  Store(5, engine);
  std::vector<UINT8> defaults(81, 0);
  defaults[80] = 1;  // quiet boot on
  PutStore(u"MfgDefaults", LayStore({For(5, defaults).Bytes()}));
  ASSERT_EQ(LoadDefaultsTables(), EFI_SUCCESS);
  std::vector<UINT8> expected = engine;
  expected[80] = 1;
  EXPECT_EQ(Entry(gMfgDefaultsCache, 5), expected);
}

TEST_F(DefaultsTest, DamagedRecordsAreSkippedAndTheWalkGoesOn) {
  Store(2, {5, 0});
  const Record good = For(2, {3, 0});
  auto withSize = [](std::vector<UINT8> bytes, UINT16 size) {
    bytes[4] = size & 0xFF;
    bytes[5] = size >> 8;
    return bytes;
  };
  Record unterminated = For(24, {});
  std::vector<UINT8> noNul = unterminated.Bytes();
  noNul.resize(noNul.size() - 2);  // the name's terminator cut off; the size says so too
  noNul = withSize(noNul, static_cast<UINT16>(noNul.size()));
  Record farGuid = For(24, {1});
  farGuid.GuidNumber = 200;  // far beyond the store
  std::vector<UINT8> hugeExtended = For(24, {1, 2, 3}).Bytes();
  hugeExtended[9] |= 0x10;
  hugeExtended.push_back(0xFF);
  hugeExtended.push_back(0xFF);
  hugeExtended = withSize(hugeExtended, static_cast<UINT16>(hugeExtended.size()));
  std::vector<UINT8> farNext = For(24, {4}).Bytes();
  farNext[6] = farNext[7] = 0xF0;
  farNext[8] = 0x00;

  struct Case {
    const char *What;
    std::vector<UINT8> Store;
    std::vector<UINT8> Expected;
  } cases[] = {
      {"name without terminator", LayStore({noNul, good.Bytes()}), {3, 0}},
      {"GUID number beyond the table", LayStore({farGuid.Bytes(), good.Bytes()}), {3, 0}},
      {"extended header longer than the record", LayStore({hugeExtended, good.Bytes()}), {3, 0}},
      {"next version outside the store", LayStore({farNext, good.Bytes()}), {3, 0}},
      {"record cut by the store's end", withSize(good.Bytes(), 0x7FFF), {5, 0}},
      {"size of ten", LayStore({withSize(good.Bytes(), 10)}), {5, 0}},
      {"too short to hold a header", {'N', 'V', 'A'}, {5, 0}},
  };
  for (const Case &c : cases) {
    PutStore(u"StdDefaults", c.Store);
    EXPECT_EQ(LoadDefaultsTables(), EFI_SUCCESS) << c.What;
    EXPECT_EQ(Entry(gStdDefaultsCache, 2), c.Expected) << c.What;
    EXPECT_TRUE(Entry(gStdDefaultsCache, 24).empty()) << c.What;
  }
}

TEST_F(DefaultsTest, DefaultOrdersAndSavedLanguage) {
  const EFI_GUID bootOrderGuid = {0x45CF35F6, 0x0D6E, 0x4D04, {0x85, 0x6A, 0x03, 0x70, 0xA5, 0xB1, 0x6F, 0x53}};
  Machine().GetStore()->Set(u"DefaultBootOrder", bootOrderGuid, 3, {2, 0, 1, 0});
  Store(7, {1, 0, 2, 0});
  Store(1, {'e', 'n', '-', 'U', 'S', 0});
  ASSERT_EQ(LoadDefaultsTables(), EFI_SUCCESS);
  EXPECT_EQ(Entry(gStdDefaultsCache, 7), (std::vector<UINT8>{2, 0, 1, 0}));
  EXPECT_TRUE(Entry(gMfgDefaultsCache, 7).empty());
  ASSERT_EQ(gSavedLanguageValueSize, 6u);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(gSavedLanguageValue)), "en-US");
}

class UserDefaultsTest : public VarsTest {};

TEST_F(UserDefaultsTest, SavedValuesComeBackAndChangedSizesAreSkipped) {
  Store(2, {5, 0});
  Store(24, {1, 2});
  Store(7, {1, 0});
  ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
  gResetRequested = 0;
  SaveUserDefaults();
  const std::vector<UINT8> saved = Stored(3);
  ASSERT_GE(saved.size(), 4u);
  // Every variable but 3, 4, 7, 8, 11 and 12 is recorded, empty ones too.
  EXPECT_EQ(saved[0] | (saved[1] << 8), static_cast<int>(kSetupVariableCount - 6));
  EXPECT_EQ(saved.size(), 4 + (kSetupVariableCount - 6) * 102 + 2 + 2);

  const UINT8 changed[2] = {9, 9};
  SetVariableValueQuiet(2, 0, 2, changed);
  const UINT8 longer[4] = {9, 9, 9, 9};
  SetVariableValueQuiet(24, 0, 4, longer);  // 24 is now 4 bytes long
  SetVariableValueQuiet(7, 0, 2, changed);
  RestoreUserDefaults();
  EXPECT_EQ(Entry(gVariableCache, 2), (std::vector<UINT8>{5, 0}));
  EXPECT_EQ(Entry(gVariableCache, 24), (std::vector<UINT8>{9, 9, 9, 9}));
  EXPECT_EQ(Entry(gVariableCache, 7), (std::vector<UINT8>{9, 9}));
  EXPECT_EQ(gResetRequested, 1);
}

TEST_F(UserDefaultsTest, DamagedUserDefaultsApplyWhatFitsAndNoMore) {
  Store(2, {5, 0});
  ASSERT_EQ(InitVariableCache(gVariableCache, nullptr), EFI_SUCCESS);
  auto record = [&](UINT32 index, UINT16 size, std::vector<UINT8> value) {
    std::vector<UINT8> out = {static_cast<UINT8>(index), 0, 0, 0};
    Put16(out, size);
    PutGuid(out, Info(index).VendorGuid);
    std::vector<UINT8> name(80, 0);
    std::u16string n = NameOf(index);
    for (size_t i = 0; i < n.size(); ++i) name[2 * i] = static_cast<UINT8>(n[i]);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), value.begin(), value.end());
    return out;
  };
  struct Case {
    const char *What;
    std::vector<UINT8> Blob;
    std::vector<UINT8> Expected;
  } cases[] = {
      {"huge count, one record", {}, {7, 0}},
      {"value cut short", {}, {5, 0}},
      {"size beyond the cached value", {}, {5, 0}},
  };
  cases[0].Blob = {0xFF, 0xFF, 0xFF, 0xFF};
  auto good = record(2, 2, {7, 0});
  cases[0].Blob.insert(cases[0].Blob.end(), good.begin(), good.end());
  cases[1].Blob = {1, 0, 0, 0};
  auto cut = record(2, 2, {7});
  cases[1].Blob.insert(cases[1].Blob.end(), cut.begin(), cut.end());
  cases[2].Blob = {1, 0, 0, 0};
  auto big = record(2, 600, std::vector<UINT8>(600, 7));
  cases[2].Blob.insert(cases[2].Blob.end(), big.begin(), big.end());
  for (const Case &c : cases) {
    const UINT8 reset[2] = {5, 0};
    SetVariableValueQuiet(2, 0, 2, reset);
    FreePoolAndNull(gVariableCache.Entries[3].Buffer);
    gVariableCache.Entries[3].Buffer = static_cast<UINT8 *>(AllocateCopyPool(c.Blob.size(), c.Blob.data()));
    gVariableCache.Entries[3].Size = c.Blob.size();
    RestoreUserDefaults();
    EXPECT_EQ(Entry(gVariableCache, 2), c.Expected) << c.What;
  }
}

}  // namespace
