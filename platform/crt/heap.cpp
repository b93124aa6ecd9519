// malloc, calloc, realloc and free over pool memory.
#include "platform/crt/heap.h"

#include <stdint.h>
#include <stdlib.h>

#include "platform/memory.h"
#include "platform/pool.h"

namespace {

struct BlockHeader {
  void *PoolBlock = nullptr;
  size_t Size = 0;
};
static_assert(sizeof(BlockHeader) == kCrtDefaultAlignment);

BlockHeader *HeaderOf(const void *block) {
  return reinterpret_cast<BlockHeader *>(reinterpret_cast<uintptr_t>(block) - sizeof(BlockHeader));
}

}  // namespace

void *CrtAllocate(size_t size, size_t alignment, bool zero) {
  if (alignment < kCrtDefaultAlignment) alignment = kCrtDefaultAlignment;
  if ((alignment & (alignment - 1)) != 0) return nullptr;
  const size_t overhead = sizeof(BlockHeader) + alignment;
  if (size > SIZE_MAX - overhead) return nullptr;
  void *pool = zero ? AllocateZeroPool(size + overhead) : AllocatePool(size + overhead);
  if (pool == nullptr) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(pool) + sizeof(BlockHeader);
  const uintptr_t aligned = (start + alignment - 1) & ~(static_cast<uintptr_t>(alignment) - 1);
  void *block = reinterpret_cast<void *>(aligned);
  BlockHeader *header = HeaderOf(block);
  header->PoolBlock = pool;
  header->Size = size;
  return block;
}

void CrtFree(void *block) {
  if (block != nullptr) FreePool(HeaderOf(block)->PoolBlock);
}

size_t CrtBlockSize(const void *block) { return HeaderOf(block)->Size; }

extern "C" {

void *malloc(size_t size) noexcept { return CrtAllocate(size, kCrtDefaultAlignment, false); }

void *calloc(size_t count, size_t size) noexcept {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  return CrtAllocate(count * size, kCrtDefaultAlignment, true);
}

void free(void *block) noexcept { CrtFree(block); }

void *realloc(void *block, size_t size) noexcept {
  if (block == nullptr) return malloc(size);
  if (size == 0) {
    free(block);
    return nullptr;
  }
  const size_t oldSize = CrtBlockSize(block);
  if (size <= oldSize) {
    HeaderOf(block)->Size = size;
    return block;
  }
  void *grown = malloc(size);
  if (grown == nullptr) return nullptr;
  CopyMem(grown, block, oldSize);
  free(block);
  return grown;
}

}  // extern "C"
