/*
 * Paints a mapped block of memory, lends it to a thread as its stack and, once the thread is
 * joined, measures from the low end how much paint is left; Run owns the block and unmaps it
 * whether or not the thread started.
 */
#include "tests/bench/stack_meter.h"

#include <pthread.h>
#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr uint64_t kPattern = 0x5AC3A55AC3A5C35AULL;

void *RunWork(void *work) {
  (*static_cast<const std::function<void()> *>(work))();
  return nullptr;
}

}  // namespace

namespace stack_meter {

size_t Run(size_t size, const std::function<void()> &work) {
  void *stack = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (stack == MAP_FAILED) return 0;
  auto *words = static_cast<uint64_t *>(stack);
  const size_t count = size / sizeof(uint64_t);
  for (size_t i = 0; i < count; ++i) words[i] = kPattern;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstack(&attributes, stack, size);
  pthread_t thread;
  size_t used = 0;
  if (pthread_create(&thread, &attributes, RunWork, const_cast<std::function<void()> *>(&work)) == 0) {
    pthread_join(thread, nullptr);
    // The stack grows down: the lowest word written is the deepest.
    size_t untouched = 0;
    while (untouched < count && words[untouched] == kPattern) ++untouched;
    // With a stack of 8 MiB and 1,000,000 words untouched, this is 8,388,608 - 8,000,000 = 388,608
    // bytes.
    used = size - untouched * sizeof(uint64_t);
  }
  pthread_attr_destroy(&attributes);
  munmap(stack, size);
  return used;
}

}  // namespace stack_meter
