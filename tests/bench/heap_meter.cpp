/*
 * Counts heap blocks by their usable size: the entry points get and free them through the C
 * library's own allocator and report them to Taken and Given, which keep the live total and its
 * peak in two atomics. Since the same size is read when a block comes and when it goes, the total
 * falls by what it rose, with no header added to the block.
 */
#include "tests/bench/heap_meter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// The C library's own allocator, under the names it exports for programs
// that wrap it.
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *block);
}

namespace {

constexpr size_t kPageSize = 4096;

std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};

void *Taken(void *block) {
  if (block == nullptr) return nullptr;
  const size_t live = gLive.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) + malloc_usable_size(block);
  size_t peak = gPeak.load(std::memory_order_relaxed);
  // Another thread may raise the peak in between: a failed exchange reloads peak, and the loop
  // ends once it is no lower than live.
  while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  return block;
}

void Given(void *block) {
  if (block != nullptr) gLive.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
}

}  // namespace

namespace heap_meter {

size_t LiveBytes() { return gLive.load(std::memory_order_relaxed); }
size_t PeakBytes() { return gPeak.load(std::memory_order_relaxed); }
void ResetPeak() { gPeak.store(gLive.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace heap_meter

extern "C" {

void *malloc(size_t size) { return Taken(__libc_malloc(size)); }

void *calloc(size_t count, size_t size) { return Taken(__libc_calloc(count, size)); }

void *realloc(void *block, size_t size) {
  if (block == nullptr) return malloc(size);
  // Read before the call, since a block that moved is gone afterwards.
  const size_t before = malloc_usable_size(block);
  void *moved = __libc_realloc(block, size);
  // With size 0 the block was freed, so its bytes are taken off; on a failure the old block is
  // still there and stays counted.
  if (moved == nullptr) return size == 0 ? (gLive.fetch_sub(before, std::memory_order_relaxed), nullptr) : nullptr;
  gLive.fetch_sub(before, std::memory_order_relaxed);
  return Taken(moved);
}

void free(void *block) {
  // Before the release, while the block's size can still be read.
  Given(block);
  __libc_free(block);
}

void *memalign(size_t alignment, size_t size) { return Taken(__libc_memalign(alignment, size)); }

void *aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void **out, size_t alignment, size_t size) {
  if (alignment < sizeof(void *) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void *block = memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *out = block;
  return 0;
}

void *valloc(size_t size) { return memalign(kPageSize, size); }

// Rounds up to whole pages: 5,000 bytes become 8,192.
void *pvalloc(size_t size) { return memalign(kPageSize, (size + kPageSize - 1) & ~(kPageSize - 1)); }

}  // extern "C"
