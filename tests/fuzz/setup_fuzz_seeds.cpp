// Writes the seeds of the setup variables entry into the folder named on
// the command line, from the built blob named second: variables of their
// table sizes with the user defaults the engine saves over them, defaults
// stores in the NVAR form, and variables stored shorter or longer than the
// table has them.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/defaults/user_defaults.h"
#include "engine/core/variable_cache.h"
#include "tests/firmware/machine.h"
#include "tests/fuzz/setup_variables.h"
#include "tests/fuzz/wire_fuzz_records.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kSetup = setup_index::kSetup;
constexpr size_t kTimeout = setup_index::kBootTimeout;
constexpr size_t kLanguage = setup_index::kPlatformLanguage;
constexpr size_t kUserDefaults = setup_index::kUserDefaults;

size_t TableSize(size_t index) { return SetupVariableInfo(static_cast<UINT32>(index))->Size; }

std::string AsciiName(size_t index) {
  CHAR16 name[sizeof(VariableInfo::Name) / sizeof(CHAR16) + 1];
  setup_fuzz::NameOf(*SetupVariableInfo(static_cast<UINT32>(index)), name);
  std::string out;
  for (const CHAR16 *c = name; *c != 0; ++c) out.push_back(static_cast<char>(*c));
  return out;
}

const uint8_t *GuidBytes(size_t index) {
  return reinterpret_cast<const uint8_t *>(&SetupVariableInfo(static_cast<UINT32>(index))->VendorGuid);
}

// The variables at their table sizes, and the user defaults the engine
// saves from a cache built over them.
Bytes StoredWithUserDefaults() {
  Bytes out;
  setup_fuzz::Append(out, kSetup, Bytes(TableSize(kSetup), 1));
  setup_fuzz::Append(out, kTimeout, {5, 0});
  setup_fuzz::StoreRecords(out.data(), out.size());
  InitVariableCache(gVariableCache, nullptr);
  SaveUserDefaults();
  UINT64 size = 0;
  UINT8 *saved = ReadVariableByIndex(static_cast<UINT32>(kUserDefaults), &size);
  if (saved != nullptr) setup_fuzz::Append(out, kUserDefaults, Bytes(saved, saved + size));
  FreePool(saved);
  FreeVariableCache(gVariableCache);
  FreeNvramSnapshot();
  return out;
}

Bytes DefaultsStores() {
  using namespace wire_fuzz;
  Bytes standard;
  PutNvar(standard, kNvarValid | kNvarAscii | kNvarInlineGuid, 0xFFFFFF,
          NvarBody(GuidBytes(kSetup), 0, AsciiName(kSetup), Bytes(TableSize(kSetup), 2)), {});
  PutNvar(standard, kNvarValid | kNvarAscii | kNvarInlineGuid | kNvarExtended, 0xFFFFFF,
          NvarBody(GuidBytes(kTimeout), 0, AsciiName(kTimeout), {3, 0}), {0x01, 0x00, 0x04, 0x00});
  standard.insert(standard.end(), 16, 0xFF);
  Bytes manufacturing;
  PutNvar(manufacturing, kNvarValid | kNvarAscii | kNvarInlineGuid, 0xFFFFFF,
          NvarBody(GuidBytes(kTimeout), 0, AsciiName(kTimeout), {7, 0}), {});
  manufacturing.insert(manufacturing.end(), 16, 0xFF);
  Bytes out;
  setup_fuzz::Append(out, SetupVariableCount(), standard);
  setup_fuzz::Append(out, SetupVariableCount() + 1, manufacturing);
  return out;
}

Bytes Resized() {
  Bytes out;
  setup_fuzz::Append(out, kSetup, Bytes(TableSize(kSetup) - 5, 3));
  setup_fuzz::Append(out, kTimeout, Bytes(9, 4));
  setup_fuzz::Append(out, kLanguage, {'d', 'e', '-', 'D', 'E', 0});
  return out;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <folder> <setup data>\n", argv[0]);
    return 2;
  }
  sim::Machine machine;
  gImageHandle = machine.FirmwareImage();
  gST = machine.SystemTable();
  gBS = machine.BootServices();
  gRT = machine.RuntimeServices();
  if (!setup_fuzz::LoadBuiltSetupData(argv[2])) return 1;
  const std::pair<const char *, Bytes> seeds[] = {
      {"setup_stored.bin", StoredWithUserDefaults()},
      {"setup_defaults.bin", DefaultsStores()},
      {"setup_resized.bin", Resized()},
  };
  for (const auto &[name, bytes] : seeds) {
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return 1;
  }
  ReleaseSetupDataBlob();
  return 0;
}
