// Runs a fuzz entry without a fuzzing engine: over each file named on the
// command line, every prefix of it, and a fixed series of byte changes, so
// the entry's checks and the sanitizers see damaged inputs in every test
// run. "--changes=N" first sets how many changed copies each file gets,
// for an entry whose every input is a long run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

constexpr int kChangesPerFile = 400;
constexpr char kChangesOption[] = "--changes=";

// Inputs in a block of exactly their size, so a read past the end shows.
void Run(const std::vector<uint8_t> &bytes, size_t size) {
  std::unique_ptr<uint8_t[]> exact(new uint8_t[size == 0 ? 1 : size]);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), exact.get());
  LLVMFuzzerTestOneInput(exact.get(), size);
}

struct Random {
  uint64_t State = 0x9E3779B97F4A7C15ULL;
  uint64_t Next() {
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    return State;
  }
};

}  // namespace

int main(int argc, char **argv) {
  Random random;
  int changesPerFile = kChangesPerFile;
  int first = 1;
  if (argc > 1 && std::strncmp(argv[1], kChangesOption, sizeof(kChangesOption) - 1) == 0) {
    changesPerFile = std::atoi(argv[1] + sizeof(kChangesOption) - 1);
    first = 2;
  }
  for (int i = first; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t step = file.size() / 64 + 1;
    for (size_t cut = 0; cut <= file.size(); cut += step) Run(file, cut);
    for (int change = 0; change < changesPerFile && !file.empty(); ++change) {
      std::vector<uint8_t> changed = file;
      // One to three bytes, mostly in the headers where the sizes are.
      const int count = 1 + static_cast<int>(random.Next() % 3);
      for (int k = 0; k < count; ++k) {
        const size_t span = random.Next() % 2 == 0 ? std::min<size_t>(changed.size(), 200) : changed.size();
        changed[random.Next() % span] = static_cast<uint8_t>(random.Next());
      }
      Run(changed, changed.size());
    }
  }
  std::printf("%d files replayed\n", argc - first);
  return 0;
}
