// Heap blocks over the UEFI pool for malloc and operator new. Each block
// starts with a header recording the pool block and the size asked for, so
// free and realloc need nothing but the pointer.
#pragma once

#include <stddef.h>

inline constexpr size_t kCrtDefaultAlignment = 16;

// A block of size bytes aligned to alignment (a power of two), zero-filled
// when zero is set; null when the pool is exhausted.
void *CrtAllocate(size_t size, size_t alignment, bool zero);
void CrtFree(void *block);
// The size asked for when the block was allocated.
size_t CrtBlockSize(const void *block);
