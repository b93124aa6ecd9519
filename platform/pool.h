// Boot-services pool memory and the owning pointer over it. All pool
// memory is EfiBootServicesData.
#pragma once

#include <utility>

#include "platform/uefi/types.h"

void *AllocatePool(UINTN size);
void *AllocateZeroPool(UINTN size);
void *AllocateCopyPool(UINTN size, const void *source);
void FreePool(void *buffer);

// Frees *pointer when it is set and clears it.
template <typename T>
void FreePoolAndNull(T *&pointer) {
  if (pointer != nullptr) FreePool(const_cast<void *>(static_cast<const void *>(pointer)));
  pointer = nullptr;
}

// A new zero-filled block of newSize bytes holding the first
// min(oldSize, newSize) bytes of old. On success old is freed; on failure
// NULL is returned and old is kept. old may be NULL.
void *ReallocatePoolCopy(void *old, UINTN oldSize, UINTN newSize);

// Zeroes a CHAR16 string's characters, frees it and clears the pointer.
void WipeAndFreeString(CHAR16 *&string);

// Owns one pool block and frees it when it goes out of scope.
template <typename T>
class PoolPtr {
 public:
  PoolPtr() = default;
  explicit PoolPtr(T *pointer) : pointer_(pointer) {}
  PoolPtr(const PoolPtr &) = delete;
  PoolPtr &operator=(const PoolPtr &) = delete;
  PoolPtr(PoolPtr &&other) noexcept : pointer_(other.release()) {}
  PoolPtr &operator=(PoolPtr &&other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~PoolPtr() { reset(); }

  static PoolPtr Allocate(UINTN size) { return PoolPtr(static_cast<T *>(AllocatePool(size))); }
  static PoolPtr AllocateZero(UINTN size) { return PoolPtr(static_cast<T *>(AllocateZeroPool(size))); }

  T *get() const { return pointer_; }
  T *operator->() const { return pointer_; }
  T &operator*() const { return *pointer_; }
  T &operator[](UINTN index) const { return pointer_[index]; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // For out-parameters that receive a pool block from a firmware call.
  T **out() {
    reset();
    return &pointer_;
  }
  void **outVoid() { return reinterpret_cast<void **>(out()); }

  T *release() { return std::exchange(pointer_, nullptr); }
  void reset(T *pointer = nullptr) {
    if (pointer_ != nullptr) FreePool(const_cast<void *>(static_cast<const void *>(pointer_)));
    pointer_ = pointer;
  }

 private:
  T *pointer_ = nullptr;
};
