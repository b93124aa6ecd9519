// Writes the seeds of wire_fuzz_records.h, board_records.h and
// fan_records.h into the folder named on the command line, one file each.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/fuzz/board_records.h"
#include "tests/fuzz/fan_records.h"
#include "tests/fuzz/wire_fuzz_records.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  std::vector<std::pair<std::string, wire_fuzz::Bytes>> seeds = wire_fuzz::Seeds();
  seeds.emplace_back("board_stored.bin", board_fuzz::StoredBoard());
  seeds.emplace_back("board_fresh.bin", board_fuzz::FreshBoard());
  seeds.emplace_back("fan_factory.bin", fan_fuzz::FactoryFans());
  seeds.emplace_back("fan_tuned.bin", fan_fuzz::TunedFans());
  for (const auto &[name, bytes] : seeds) {
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return 1;
  }
  return 0;
}
