// The text an entry box is editing: a pool buffer of a fixed capacity and,
// for a password, the mask characters shown in its place. Both always end
// at the edit length, so what the owner reads after a Backspace is what
// the box shows.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

inline constexpr CHAR16 kPasswordMask = u'*';

class EntryBuffer {
 public:
  // Room for capacity characters and the terminator; a masked buffer of
  // the same size when masked. A capacity of 0 gives no buffer.
  bool Allocate(UINT16 capacity, bool masked);
  void Release();

  bool HasBuffer() const { return static_cast<bool>(text_); }
  UINT16 Capacity() const { return capacity_; }
  UINT16 Length() const { return length_; }
  bool IsFull() const { return length_ >= capacity_; }
  // Empty strings while there is no buffer.
  const CHAR16 *Text() const { return text_ ? text_.get() : u""; }
  const CHAR16 *Masked() const { return masked_ ? masked_.get() : u""; }

  // False when full or without a buffer.
  bool Append(CHAR16 c);
  // False when empty.
  bool RemoveLast();
  void Clear();
  // The first Capacity() characters of text (none for NULL).
  void Assign(const CHAR16 *text);

 private:
  void Terminate();

  PoolPtr<CHAR16> text_;
  PoolPtr<CHAR16> masked_;
  UINT16 capacity_ = 0;
  UINT16 length_ = 0;
};
