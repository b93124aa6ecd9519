#include "engine/forms/ifr/grow_buffer.h"

#include "platform/memory.h"
#include "platform/pool.h"

bool GrowBuffer::Reserve(UINTN size) {
  if (size <= capacity_) return true;
  const UINTN steps = (size - capacity_ + step_ - 1) / step_;
  const UINTN capacity = capacity_ + steps * step_;
  void *grown = ReallocatePoolCopy(data_, size_, capacity);
  if (grown == nullptr) return false;
  data_ = static_cast<UINT8 *>(grown);
  capacity_ = capacity;
  return true;
}

bool GrowBuffer::Append(const void *data, UINTN size, UINTN *offset, UINTN alignment) {
  const UINTN start = (size_ + alignment - 1) / alignment * alignment;
  if (!Reserve(start + size)) return false;
  SetMem(data_ + size_, start - size_, 0);
  if (data != nullptr)
    CopyMem(data_ + start, data, size);
  else
    SetMem(data_ + start, size, 0);
  size_ = start + size;
  if (offset != nullptr) *offset = start;
  return true;
}

void GrowBuffer::Free() {
  FreePoolAndNull(data_);
  size_ = capacity_ = 0;
}

UINT8 *GrowBuffer::Release() {
  UINT8 *data = data_;
  data_ = nullptr;
  size_ = capacity_ = 0;
  return data;
}
