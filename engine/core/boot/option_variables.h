// The order and count variables around the option lists, in storage and in
// the variable cache: bounded views of u16 orders, the counts the lists
// publish, and the cache entries they refresh.
#pragma once

#include <span>

#include "engine/core/boot/boot_option_list.h"
#include "platform/pool.h"
#include "resources/setup_variables.h"

inline constexpr UINT32 kStoredOrderAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr UINT32 kVolatileCountAttributes = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr UINTN kOptionNameCapacity = 12;  // "Driver" and four hex digits
inline constexpr UINT8 kMessageBoxOk = 1;

// A u16 order: the whole entries of the bytes (a trailing odd byte is
// ignored). Owns the bytes when read from storage.
class OrderView {
 public:
  OrderView() = default;
  explicit OrderView(std::span<const UINT8> bytes) : bytes_(bytes) {}
  OrderView(PoolPtr<UINT8> owned, UINTN size) : owned_(static_cast<PoolPtr<UINT8> &&>(owned)) {
    bytes_ = {owned_.get(), size};
  }
  UINTN Count() const { return bytes_.size() / sizeof(UINT16); }
  UINT16 At(UINTN i) const { return static_cast<UINT16>(bytes_[2 * i] | bytes_[2 * i + 1] << 8); }
  bool Contains(UINT16 number) const;

 private:
  PoolPtr<UINT8> owned_;
  std::span<const UINT8> bytes_;
};

OrderView ReadOrderVariable(const CHAR16 *name);
// The bytes of a cache entry, empty when not cached.
std::span<const UINT8> CachedBytes(SetupVariableIndex index);
inline OrderView CachedOrder(SetupVariableIndex index) { return OrderView(CachedBytes(index)); }
// Re-reads one cache entry from storage when the cache exists.
void RefreshCacheEntry(SetupVariableIndex index);
// Writes a u16 into the cached value of a count.
void SetCachedCount(SetupVariableIndex index, UINT16 value);
// Drops number from a cached order and moves hidden options last.
void RemoveFromCachedOrder(SetupVariableIndex index, UINT16 number, const BootOption *records, UINTN count);
// For each position but the last, a hidden option there changes places
// with the first later one that is not hidden (no option: not hidden).
void MoveHiddenLast(UINT16 *order, UINTN entries, const BootOption *records, UINTN count);
void WriteCountVariable(const CHAR16 *name, const EFI_GUID &guid, UINT16 value);
