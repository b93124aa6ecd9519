// Pool and page memory. Every block is its own host allocation, so the
// address sanitizer still sees an overrun; the machine tracks each block
// and catches frees of memory it never handed out or already took back.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tests/firmware/boot_services.h"

namespace sim {
namespace {

bool ValidPoolType(EFI_MEMORY_TYPE type) {
  // OEM and OS-vendor ranges (top values) are allowed; the reserved ones
  // between EfiMaxMemoryType and them are not.
  return (type > EfiReservedMemoryType && type < EfiMaxMemoryType && type != EfiConventionalMemory &&
          type != EfiPersistentMemory) ||
         type >= 0x70000000u;
}

EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE type, UINTN size, void **buffer) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("AllocatePool", TPL_NOTIFY)) return *fault;
  if (buffer == nullptr || !ValidPoolType(type)) return EFI_INVALID_PARAMETER;
  *buffer = m.Allocate(size, type);
  return *buffer == nullptr ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

EFI_STATUS EFIAPI FreePool(void *buffer) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("FreePool", TPL_NOTIFY)) return *fault;
  return m.Free(buffer);
}

EFI_STATUS EFIAPI AllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType, UINTN pages,
                                EFI_PHYSICAL_ADDRESS *memory) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("AllocatePages", TPL_NOTIFY)) return *fault;
  if (memory == nullptr || type > AllocateAddress || !ValidPoolType(memoryType)) return EFI_INVALID_PARAMETER;
  if (pages == 0) return EFI_INVALID_PARAMETER;
  // The host decides where memory goes; a fixed address cannot be honoured.
  if (type == AllocateAddress) return EFI_NOT_FOUND;
  void *block = std::aligned_alloc(kPageSize, pages * kPageSize);
  if (block == nullptr) return EFI_OUT_OF_RESOURCES;
  const auto address = reinterpret_cast<EFI_PHYSICAL_ADDRESS>(block);
  if (type == AllocateMaxAddress && address + pages * kPageSize - 1 > *memory) {
    std::free(block);
    return EFI_NOT_FOUND;
  }
  m.pages_[address] = {pages, memoryType};
  ++m.memoryChanges_;
  *memory = address;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FreePages(EFI_PHYSICAL_ADDRESS memory, UINTN pages) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("FreePages", TPL_NOTIFY)) return *fault;
  auto block = m.pages_.find(memory);
  if (block == m.pages_.end()) {
    m.Violation("FreePages of memory that AllocatePages did not return: " + std::to_string(memory));
    return EFI_NOT_FOUND;
  }
  if (block->second.Pages != pages) {
    m.Violation("FreePages with " + std::to_string(pages) + " pages of a block of " +
                std::to_string(block->second.Pages));
    return EFI_INVALID_PARAMETER;
  }
  std::free(reinterpret_cast<void *>(memory));
  m.pages_.erase(block);
  ++m.memoryChanges_;
  return EFI_SUCCESS;
}

// One descriptor for each page block, then one for the rest of memory.
EFI_STATUS EFIAPI GetMemoryMap(UINTN *mapSize, EFI_MEMORY_DESCRIPTOR *map, UINTN *mapKey, UINTN *descriptorSize,
                               UINT32 *descriptorVersion) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("GetMemoryMap", TPL_HIGH_LEVEL)) return *fault;
  if (mapSize == nullptr) return EFI_INVALID_PARAMETER;
  const UINTN needed = (m.pages_.size() + 1) * sizeof(EFI_MEMORY_DESCRIPTOR);
  if (descriptorSize != nullptr) *descriptorSize = sizeof(EFI_MEMORY_DESCRIPTOR);
  if (descriptorVersion != nullptr) *descriptorVersion = 1;
  if (*mapSize < needed) {
    *mapSize = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  if (map == nullptr) return EFI_INVALID_PARAMETER;
  UINTN index = 0;
  for (const auto &[address, block] : m.pages_) map[index++] = {block.Type, address, 0, block.Pages, 0};
  map[index++] = {EfiConventionalMemory, 0x100000, 0, 0x10000, 0};
  *mapSize = needed;
  if (mapKey != nullptr) *mapKey = m.MemoryMapKey();
  return EFI_SUCCESS;
}

}  // namespace

void *Machine::Impl::Allocate(size_t size, EFI_MEMORY_TYPE type) {
  void *buffer = std::malloc(size == 0 ? 1 : size);
  if (buffer == nullptr) return nullptr;
  pool_[buffer] = {size, type};
  ++memoryChanges_;
  return buffer;
}

EFI_STATUS Machine::Impl::Free(void *buffer) {
  auto block = pool_.find(buffer);
  if (block == pool_.end()) {
    // A block in the ring is not live now (it would be in the pool), so
    // it was freed last by the pool itself.
    const bool freed = std::find(freedPool_.begin(), freedPool_.end(), buffer) != freedPool_.end();
    Violation(freed ? "FreePool of a block already freed (double free)"
                    : "FreePool of memory that AllocatePool did not return");
    return EFI_INVALID_PARAMETER;
  }
  std::free(buffer);
  pool_.erase(block);
  freedPool_[freedPoolNext_] = buffer;
  freedPoolNext_ = (freedPoolNext_ + 1) % kFreedPoolRecords;
  ++memoryChanges_;
  return EFI_SUCCESS;
}

UINTN Machine::Impl::MemoryMapKey() const { return memoryChanges_; }

void FillMemoryServices(EFI_BOOT_SERVICES &table) {
  table.AllocatePool = AllocatePool;
  table.FreePool = FreePool;
  table.AllocatePages = AllocatePages;
  table.FreePages = FreePages;
  table.GetMemoryMap = GetMemoryMap;
}

}  // namespace sim
