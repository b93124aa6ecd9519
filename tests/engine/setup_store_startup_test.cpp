// A machine whose defaults stores were damaged after the board wrote them
// still starts the driver, and the engine's defaults then skip the damaged
// records: the machine keeps the values it stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/defaults/defaults_tables.h"
#include "engine/core/setup_engine_entry.h"
#include "reference_board/setup_store/setup_store.h"
#include "tests/engine/driver_start.h"
#include "tests/firmware/machine.h"

namespace {

using driver_start::InFreshProcess;
using driver_start::kDriverFile;
using driver_start::ReadFile;
constexpr EFI_GUID kSetupStoreFile = {0x5E7A0C31, 0x2B4D, 0x4E8F, {0x9A, 0x16, 0x3C, 0x7D, 0x21, 0x0E, 0x44, 0x58}};
constexpr UINT32 kSetupIndex = 0;

// Matches a substring, so the text may sit anywhere in a longer message; case and spacing must
// agree exactly.
bool Traced(const sim::Machine &machine, const std::string &text) {
  for (const sim::DebugMessage &message : machine.DebugMessages())
    if (message.Text.find(text) != std::string::npos) return true;
  return false;
}

// Runs in a fresh process because the driver and the defaults caches keep their state in globals.
// The lambda returns its count of failed checks, so 0 means that all of them held.
TEST(SetupStoreStartup, DamagedDefaultsStoresNeitherStopTheStartNorBecomeDefaults) {
  EXPECT_EQ(
      InFreshProcess([] {
        int problems = 0;
        auto expect = [&](bool ok, const char *what) {
          // The comma keeps the print and the count under the one if. A failed check doesn't end
          // the run, so later ones still report.
          if (!ok) std::fprintf(stderr, "%s\n", what), ++problems;
        };
        sim::Machine m;
        const std::vector<UINT8> volume = ReadFile(FOYER_TEST_DRIVER_FV);
        const std::vector<UINT8> hii = ReadFile(FOYER_ENGINE_HPK);
        const EFI_HANDLE volumeHandle = m.AddFirmwareVolume(volume);
        // One repeated byte in a fixed length makes the stored value easy to recognise: both
        // defaults entries must later match it in size and in content.
        const std::vector<UINT8> own(621, 0xA5);
        m.GetStore()->Set(u"Setup", board::kSetupVariableGuid, 7, own);

        // Has to run before the loop below, which needs both defaults stores to exist.
        expect(m.StartImage(m.CreateImageHandle(volumeHandle, kSetupStoreFile), SetupStoreEntry) == EFI_SUCCESS,
               "board store prepared");
        for (const char16_t *name : {u"StdDefaults", u"MfgDefaults"}) {
          const sim::StoredVariable *stored = m.GetStore()->Find(name, board::kDefaultsStoreGuid);
          expect(stored != nullptr, "defaults store written");
          if (stored == nullptr) continue;
          std::vector<UINT8> damaged = stored->Data;
          // Flips bits in bytes 0, 7, 14 and so on; a 20-byte store gets three changed bytes. XOR
          // with a nonzero value changes every byte it touches, and the size stays the same.
          for (size_t i = 0; i < damaged.size(); i += 7) damaged[i] ^= 0x5A;
          m.GetStore()->Set(name, board::kDefaultsStoreGuid, stored->Attributes, damaged);
        }

        // Starts on the same machine, so the driver meets the damaged stores.
        const EFI_STATUS status = m.StartImage(m.CreateImageHandle(volumeHandle, kDriverFile, hii), SetupEngineEntry);
        if (status != EFI_SUCCESS)
          std::fprintf(stderr, "driver start: %llx\n", static_cast<unsigned long long>(status));
        expect(status == EFI_SUCCESS, "driver started");
        expect(Traced(m, "Foyer: start-up finished: EFI_SUCCESS"), "start-up finished");
        expect(LoadDefaultsTables() == EFI_SUCCESS, "defaults loaded");
        const VariableCacheEntry *standard = gStdDefaultsCache.Entry(kSetupIndex);
        const VariableCacheEntry *failSafe = gMfgDefaultsCache.Entry(kSetupIndex);
        auto holdsOwn = [&own](const VariableCacheEntry *entry) {
          // The size is compared first: std::equal reads own.size() bytes from Buffer and would
          // run past a shorter entry.
          return entry != nullptr && entry->Size == own.size() && std::equal(own.begin(), own.end(), entry->Buffer);
        };
        expect(holdsOwn(standard), "standard default of Setup is the stored value");
        expect(holdsOwn(failSafe), "fail-safe default of Setup is the stored value");
        expect(m.Violations().empty(), "firmware rule broken");
        return problems;
      }),
      0);
}

}  // namespace
