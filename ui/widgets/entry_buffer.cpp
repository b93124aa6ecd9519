#include "ui/widgets/entry_buffer.h"

bool EntryBuffer::Allocate(UINT16 capacity, bool masked) {
  Release();
  if (capacity == 0) return false;
  const UINTN size = (static_cast<UINTN>(capacity) + 1) * sizeof(CHAR16);
  text_ = PoolPtr<CHAR16>::AllocateZero(size);
  if (masked) masked_ = PoolPtr<CHAR16>::AllocateZero(size);
  if (!text_ || (masked && !masked_)) {
    Release();
    return false;
  }
  capacity_ = capacity;
  return true;
}

void EntryBuffer::Release() {
  text_.reset();
  masked_.reset();
  capacity_ = 0;
  length_ = 0;
}

void EntryBuffer::Terminate() {
  if (text_) text_[length_] = 0;
  if (masked_) masked_[length_] = 0;
}

bool EntryBuffer::Append(CHAR16 c) {
  if (!text_ || IsFull()) return false;
  text_[length_] = c;
  if (masked_) masked_[length_] = kPasswordMask;
  ++length_;
  Terminate();
  return true;
}

bool EntryBuffer::RemoveLast() {
  if (length_ == 0) return false;
  --length_;
  Terminate();
  return true;
}

void EntryBuffer::Clear() {
  length_ = 0;
  Terminate();
}

void EntryBuffer::Assign(const CHAR16 *text) {
  length_ = 0;
  if (text_ && text != nullptr) {
    while (length_ < capacity_ && text[length_] != 0) {
      text_[length_] = text[length_];
      if (masked_) masked_[length_] = kPasswordMask;
      ++length_;
    }
  }
  Terminate();
}
