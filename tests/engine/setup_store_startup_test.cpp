// A machine whose defaults stores were damaged after the board wrote them
// still starts the driver, and the engine's defaults then skip the damaged
// records: the machine keeps the values it stored.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/defaults/defaults_tables.h"
#include "engine/core/setup_engine_entry.h"
#include "reference_board/setup_store/setup_store.h"
#include "tests/firmware/machine.h"

namespace {

constexpr EFI_GUID kDriverFile = {0x0187151E, 0xBBE5, 0x4CD7, {0xA0, 0x54, 0x5E, 0x45, 0x52, 0xFA, 0x8C, 0x96}};
constexpr EFI_GUID kSetupStoreFile = {0x5E7A0C31, 0x2B4D, 0x4E8F, {0x9A, 0x16, 0x3C, 0x7D, 0x21, 0x0E, 0x44, 0x58}};
constexpr UINT32 kSetupIndex = 0;

std::vector<UINT8> ReadFile(const char *path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The driver's globals live for one power-on: each start runs in a child
// process, whose exit status counts the problems it printed.
int InFreshProcess(const std::function<int()> &body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

bool Traced(const sim::Machine &machine, const std::string &text) {
  for (const sim::DebugMessage &message : machine.DebugMessages())
    if (message.Text.find(text) != std::string::npos) return true;
  return false;
}

TEST(SetupStoreStartup, DamagedDefaultsStoresNeitherStopTheStartNorBecomeDefaults) {
  EXPECT_EQ(
      InFreshProcess([] {
        int problems = 0;
        auto expect = [&](bool ok, const char *what) {
          if (!ok) std::fprintf(stderr, "%s\n", what), ++problems;
        };
        sim::Machine m;
        const std::vector<UINT8> volume = ReadFile(FOYER_TEST_DRIVER_FV);
        const std::vector<UINT8> hii = ReadFile(FOYER_ENGINE_HPK);
        const EFI_HANDLE volumeHandle = m.AddFirmwareVolume(volume);
        const std::vector<UINT8> own(621, 0xA5);
        m.GetStore()->Set(u"Setup", board::kSetupVariableGuid, 7, own);

        expect(m.StartImage(m.CreateImageHandle(volumeHandle, kSetupStoreFile), SetupStoreEntry) == EFI_SUCCESS,
               "board store prepared");
        for (const char16_t *name : {u"StdDefaults", u"MfgDefaults"}) {
          const sim::StoredVariable *stored = m.GetStore()->Find(name, board::kDefaultsStoreGuid);
          expect(stored != nullptr, "defaults store written");
          if (stored == nullptr) continue;
          std::vector<UINT8> damaged = stored->Data;
          for (size_t i = 0; i < damaged.size(); i += 7) damaged[i] ^= 0x5A;
          m.GetStore()->Set(name, board::kDefaultsStoreGuid, stored->Attributes, damaged);
        }

        const EFI_STATUS status = m.StartImage(m.CreateImageHandle(volumeHandle, kDriverFile, hii), SetupEngineEntry);
        if (status != EFI_SUCCESS)
          std::fprintf(stderr, "driver start: %llx\n", static_cast<unsigned long long>(status));
        expect(status == EFI_SUCCESS, "driver started");
        expect(Traced(m, "Foyer: start-up finished: EFI_SUCCESS"), "start-up finished");
        expect(LoadDefaultsTables() == EFI_SUCCESS, "defaults loaded");
        const VariableCacheEntry *standard = gStdDefaultsCache.Entry(kSetupIndex);
        const VariableCacheEntry *failSafe = gMfgDefaultsCache.Entry(kSetupIndex);
        auto holdsOwn = [&own](const VariableCacheEntry *entry) {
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
