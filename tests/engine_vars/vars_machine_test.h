// A powered-on simulated machine with the built setup data loaded, whose
// variable table the caches are built from; every cache and table is
// released after each test.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/language_table.h"
#include "engine/core/setup_data.h"
#include "engine/core/variable_cache.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"

// HookValueChanged, as the cache raised it (the test links a wrapper).
extern int gValueChangedRaised;

class VarsTest : public FirmwareTest {
 protected:
  void SetUp() override {
    gImageHandle = nullptr;
    gST = ST();
    gBS = BS();
    gRT = RT();
    gValueChangedRaised = 0;
    gValuesChanged = 0;
    std::ifstream in(FOYER_SETUP_DATA_BIN, std::ios::binary);
    // The section as the volume returns it: the sub-type GUID, then the blob.
    std::vector<UINT8> section{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(section.size(), sizeof(EFI_GUID));
    gSetupDataSectionSize = section.size();
    gSetupDataSection = static_cast<UINT8 *>(AllocateCopyPool(section.size(), section.data()));
    gSetupDataBlob = gSetupDataSection + sizeof(EFI_GUID);
    ASSERT_EQ(ParseSetupDataHeader(), EFI_SUCCESS);
  }

  void TearDown() override {
    FreeVariableCache(gVariableCache);
    FreeVariableCache(gStdDefaultsCache);
    FreeVariableCache(gMfgDefaultsCache);
    FreeNvramSnapshot();
    FreePoolAndNull(gSavedLanguageValue);
    gLanguages = nullptr;
    gLanguageCount = 0;
    ReleaseSetupDataBlob();
    FirmwareTest::TearDown();
  }

  const VariableInfo &Info(UINT32 index) { return *SetupVariableInfo(index); }
  std::u16string NameOf(UINT32 index) {
    const VariableInfo &info = Info(index);
    std::u16string name;
    for (CHAR16 c : info.Name) {
      if (c == 0) break;
      name.push_back(c);
    }
    return name;
  }
  void Store(UINT32 index, std::vector<UINT8> data) {
    Machine().GetStore()->Set(NameOf(index), Info(index).VendorGuid, 7, std::move(data));
  }
  std::vector<UINT8> Stored(UINT32 index) {
    const sim::StoredVariable *v = Machine().GetStore()->Find(NameOf(index), Info(index).VendorGuid);
    return v != nullptr ? v->Data : std::vector<UINT8>{};
  }
  static std::vector<UINT8> Entry(const VariableCache &cache, UINT32 index) {
    const VariableCacheEntry *entry = cache.Entry(index);
    if (entry == nullptr || entry->Size == 0 || entry->Buffer == nullptr) return {};
    return {entry->Buffer, entry->Buffer + entry->Size};
  }
};
