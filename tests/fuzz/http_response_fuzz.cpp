// Fuzz entry for the HTTP response reader: any input is what the server
// sends, fed once whole and once in segments of a size the input sets. A
// read outside a segment is the address sanitizer's to catch; the two
// feeds ending differently, a body other than its announced length, or a
// pool block kept after a failure stops the run here.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/pool.h"
#include "tests/fuzz/fuzz_machine.h"
#include "update/net/http_message.h"

namespace {

constexpr size_t kLongestSegment = 97;

struct Outcome {
  HttpResponse::State State = HttpResponse::State::Headers;
  EFI_STATUS Error = EFI_SUCCESS;
  UINT64 Total = 0;
  UINT64 Received = 0;
  UINT8 *Body = nullptr;
};

Outcome Feed(std::span<const UINT8> bytes, size_t segment) {
  HttpResponse response;
  while (!bytes.empty()) {
    const size_t take = std::min(segment, bytes.size());
    // Each segment in a block of its own size, as the receive loop has it.
    std::unique_ptr<UINT8[]> own(new UINT8[take]);
    std::memcpy(own.get(), bytes.data(), take);
    const HttpResponse::State state = response.Feed(std::span<const UINT8>(own.get(), take));
    bytes = bytes.subspan(take);
    fuzz::Require(response.Received() <= response.Total() || response.Total() == 0);
    if (state == HttpResponse::State::Done || state == HttpResponse::State::Failed) break;
  }
  Outcome outcome{response.Current(), response.Error(), response.Total(), response.Received(), nullptr};
  if (outcome.State == HttpResponse::State::Done) {
    fuzz::Require(outcome.Total != 0 && outcome.Total <= kHttpBodyLimit && outcome.Received == outcome.Total);
    outcome.Body = response.TakeBody();
    fuzz::Require(outcome.Body != nullptr);
    fuzz::Touch(outcome.Body, outcome.Total);
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sim::Machine &machine = fuzz::Machine();
  const size_t blocksBefore = machine.LivePoolBlocks();
  const std::span<const UINT8> bytes(data, size);
  const size_t segment = 1 + (size == 0 ? 0 : data[size - 1] % kLongestSegment);

  Outcome whole = Feed(bytes, size == 0 ? 1 : size);
  Outcome pieces = Feed(bytes, segment);
  fuzz::Require(whole.State == pieces.State && whole.Total == pieces.Total && whole.Received == pieces.Received);
  if (whole.State == HttpResponse::State::Done) {
    fuzz::Require(std::memcmp(whole.Body, pieces.Body, whole.Total) == 0);
  }
  FreePool(whole.Body);
  FreePool(pieces.Body);
  fuzz::Require(machine.LivePoolBlocks() == blocksBefore);
  fuzz::Require(machine.Violations().empty());
  return 0;
}
