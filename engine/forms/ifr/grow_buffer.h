// A pool buffer that grows in steps, for the append-only tables of the
// forms loader: records are addressed by their offset, which stays valid
// while more records are appended.
#pragma once

#include "platform/uefi/types.h"

class GrowBuffer {
 public:
  GrowBuffer() = default;
  GrowBuffer(const GrowBuffer &) = delete;
  GrowBuffer &operator=(const GrowBuffer &) = delete;
  ~GrowBuffer() { Free(); }

  // Appends size bytes (zeros when data is NULL) at the used size rounded
  // up to alignment; the offset of the copy, or false when memory runs out.
  bool Append(const void *data, UINTN size, UINTN *offset = nullptr, UINTN alignment = 1);
  // Makes room for at least size bytes in all.
  bool Reserve(UINTN size);
  void Free();
  // Drops the bytes past size.
  void Truncate(UINTN size) { size_ = size < size_ ? size : size_; }
  // Hands the block over; the buffer is then empty.
  UINT8 *Release();

  UINT8 *Data() const { return data_; }
  UINTN Size() const { return size_; }
  UINTN Capacity() const { return capacity_; }
  void SetStep(UINTN step) { step_ = step; }

 private:
  UINT8 *data_ = nullptr;
  UINTN size_ = 0;
  UINTN capacity_ = 0;
  UINTN step_ = 4096;
};
