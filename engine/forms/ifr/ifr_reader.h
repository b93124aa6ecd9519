// Bounded reading of IFR opcodes: an opcode is valid only when its header
// fits, its length is at least the header and the whole opcode lies inside
// its package, and each field is read only when it lies inside the opcode.
#pragma once

#include <span>

#include "engine/forms/ifr/ifr_opcodes.h"

class IfrOpcode {
 public:
  IfrOpcode() = default;
  // The opcode at offset of package; invalid when it does not fit.
  IfrOpcode(std::span<const UINT8> package, UINTN offset);

  bool Valid() const { return length_ != 0; }
  IfrOp Op() const { return op_; }
  UINT8 Length() const { return length_; }
  bool Scope() const { return scope_; }
  UINTN Offset() const { return offset_; }
  const UINT8 *Address() const { return Valid() ? package_.data() + offset_ : nullptr; }
  // The offset of the opcode that follows.
  UINTN NextOffset() const { return offset_ + length_; }
  IfrOpcode Next() const { return IfrOpcode(package_, NextOffset()); }
  std::span<const UINT8> Package() const { return package_; }
  std::span<const UINT8> Bytes() const {
    return Valid() ? package_.subspan(offset_, length_) : std::span<const UINT8>{};
  }

  // True when size bytes at offset lie inside the opcode.
  bool Has(UINTN offset, UINTN size) const { return Valid() && offset + size <= length_; }
  // A field of the opcode; 0 (or a zero GUID) when it lies past the opcode.
  UINT8 U8(UINTN offset) const;
  UINT16 U16(UINTN offset) const;
  UINT32 U32(UINTN offset) const;
  UINT64 U64(UINTN offset) const;
  EFI_GUID Guid(UINTN offset) const;

  bool IsQuestion() const;   // ONE_OF ... ORDERED_LIST: opcodes with a question header
  bool IsStatement() const;  // questions, SUBTITLE, TEXT
  bool IsCondition() const;  // SUPPRESS_IF, GRAY_OUT_IF, DISABLE_IF, NO_SUBMIT_IF, INCONSISTENT_IF

 private:
  std::span<const UINT8> package_{};
  UINTN offset_ = 0;
  IfrOp op_ = IfrOp::End;
  UINT8 length_ = 0;
  bool scope_ = false;
};

// The offset just past the END that closes the scope opened by the opcode
// at offset (nested scopes counted); the opcode's own end when it opens no
// scope. 0 when the package ends first or an opcode is malformed.
UINTN IfrScopeEnd(std::span<const UINT8> package, UINTN offset);
