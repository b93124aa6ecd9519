// Configuration-table lookup and the HOB walk.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/util/platform_tables.h"
#include "platform/services.h"

namespace {

constexpr EFI_GUID kFirst = {0x11111111, 0x1111, 0x1111, {1, 1, 1, 1, 1, 1, 1, 1}};
constexpr EFI_GUID kSecond = {0x22222222, 0x2222, 0x2222, {2, 2, 2, 2, 2, 2, 2, 2}};
constexpr EFI_GUID kAbsent = {0x33333333, 0x3333, 0x3333, {3, 3, 3, 3, 3, 3, 3, 3}};

TEST(ConfigurationTable, FirstMatchingEntryWins) {
  int tables[3] = {};
  EFI_CONFIGURATION_TABLE entries[] = {{kFirst, &tables[0]}, {kSecond, &tables[1]}, {kSecond, &tables[2]}};
  EFI_SYSTEM_TABLE system{};
  system.NumberOfTableEntries = 3;
  system.ConfigurationTable = entries;
  EFI_SYSTEM_TABLE *saved = gST;
  gST = &system;
  EXPECT_EQ(GetEfiConfigurationTable(nullptr, &kFirst), &tables[0]);
  EXPECT_EQ(GetEfiConfigurationTable(nullptr, &kSecond), &tables[1]);
  EXPECT_EQ(GetEfiConfigurationTable(nullptr, &kAbsent), nullptr);
  gST = saved;
}

// A HOB list built the way the PEI phase lays it out: headers of type and
// length, each HOB padded to 8 bytes, closed by an end-of-list HOB.
class HobList {
 public:
  HobList &Add(UINT16 type, UINT16 length) {
    offsets_.push_back(bytes_.size());
    const size_t at = bytes_.size();
    bytes_.resize(at + length);
    EFI_HOB_GENERIC_HEADER header{type, length, 0};
    std::memcpy(bytes_.data() + at, &header, sizeof(header));
    return *this;
  }
  HobList &End() { return Add(EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(EFI_HOB_GENERIC_HEADER)); }
  void *At(size_t index) { return bytes_.data() + offsets_[index]; }

 private:
  std::vector<UINT8> bytes_;
  std::vector<size_t> offsets_;
};

TEST(HobWalk, StepsPastTheCurrentHobToTheNextOfTheType) {
  HobList list;
  list.Add(EFI_HOB_TYPE_HANDOFF, 56)
      .Add(EFI_HOB_TYPE_GUID_EXTENSION, 32)
      .Add(EFI_HOB_TYPE_UEFI_CAPSULE, 24)
      .Add(EFI_HOB_TYPE_GUID_EXTENSION, 40)
      .End();
  void *hob = list.At(0);
  ASSERT_EQ(FindNextHobByType(EFI_HOB_TYPE_GUID_EXTENSION, &hob), EFI_SUCCESS);
  EXPECT_EQ(hob, list.At(1));
  // Already at a HOB of the wanted type: the next one is found, not this one.
  ASSERT_EQ(FindNextHobByType(EFI_HOB_TYPE_GUID_EXTENSION, &hob), EFI_SUCCESS);
  EXPECT_EQ(hob, list.At(3));
  EXPECT_EQ(FindNextHobByType(EFI_HOB_TYPE_GUID_EXTENSION, &hob), EFI_NOT_FOUND);
  hob = list.At(0);
  EXPECT_EQ(FindNextHobByType(EFI_HOB_TYPE_HANDOFF, &hob), EFI_NOT_FOUND);
  hob = list.At(4);
  EXPECT_EQ(FindNextHobByType(EFI_HOB_TYPE_GUID_EXTENSION, &hob), EFI_NOT_FOUND);
  EXPECT_EQ(FindNextHobByType(EFI_HOB_TYPE_GUID_EXTENSION, nullptr), EFI_INVALID_PARAMETER);
}

TEST(HobWalk, ZeroLengthHobEndsTheWalk) {
  HobList list;
  list.Add(EFI_HOB_TYPE_HANDOFF, 16).Add(EFI_HOB_TYPE_UEFI_CAPSULE, 8).End();
  // Corrupt the capsule HOB's length so that stepping would never move.
  auto *capsule = static_cast<EFI_HOB_GENERIC_HEADER *>(list.At(1));
  capsule->HobLength = 0;
  void *hob = list.At(0);
  EXPECT_EQ(FindNextHobByType(EFI_HOB_TYPE_GUID_EXTENSION, &hob), EFI_NOT_FOUND);
}

}  // namespace
