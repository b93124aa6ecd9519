#include "engine/forms/ifr/ifr_reader.h"

#include "platform/byte_reader.h"

IfrOpcode::IfrOpcode(std::span<const UINT8> package, UINTN offset) : package_(package), offset_(offset) {
  if (offset >= package.size() || package.size() - offset < sizeof(IfrOpHeader)) return;
  const UINT8 length = package[offset + 1] & kIfrLengthMask;
  if (length < sizeof(IfrOpHeader) || length > package.size() - offset) return;
  op_ = static_cast<IfrOp>(package[offset]);
  length_ = length;
  scope_ = (package[offset + 1] & kIfrScopeBit) != 0;
}

namespace {

ByteReader FieldReader(std::span<const UINT8> bytes, UINTN offset) {
  ByteReader in(bytes);
  in.Seek(offset);
  return in;
}

}  // namespace

UINT8 IfrOpcode::U8(UINTN offset) const {
  ByteReader in = FieldReader(Bytes(), offset);
  const UINT8 value = in.U8();
  return in.Ok() ? value : 0;
}

UINT16 IfrOpcode::U16(UINTN offset) const {
  ByteReader in = FieldReader(Bytes(), offset);
  const UINT16 value = in.U16();
  return in.Ok() ? value : 0;
}

UINT32 IfrOpcode::U32(UINTN offset) const {
  ByteReader in = FieldReader(Bytes(), offset);
  const UINT32 value = in.U32();
  return in.Ok() ? value : 0;
}

UINT64 IfrOpcode::U64(UINTN offset) const {
  ByteReader in = FieldReader(Bytes(), offset);
  const UINT64 value = in.U64();
  return in.Ok() ? value : 0;
}

EFI_GUID IfrOpcode::Guid(UINTN offset) const {
  ByteReader in = FieldReader(Bytes(), offset);
  const EFI_GUID value = in.Guid();
  return in.Ok() ? value : EFI_GUID{};
}

bool IfrOpcode::IsQuestion() const {
  if (!Valid()) return false;
  switch (op_) {
    case IfrOp::OneOf:
    case IfrOp::CheckBox:
    case IfrOp::Numeric:
    case IfrOp::Password:
    case IfrOp::Action:
    case IfrOp::ResetButton:
    case IfrOp::Ref:
    case IfrOp::Date:
    case IfrOp::Time:
    case IfrOp::String:
    case IfrOp::OrderedList:
      return true;
    default:
      return false;
  }
}

bool IfrOpcode::IsStatement() const {
  return IsQuestion() || (Valid() && (op_ == IfrOp::Subtitle || op_ == IfrOp::Text));
}

bool IfrOpcode::IsCondition() const {
  if (!Valid()) return false;
  switch (op_) {
    case IfrOp::SuppressIf:
    case IfrOp::GrayOutIf:
    case IfrOp::DisableIf:
    case IfrOp::NoSubmitIf:
    case IfrOp::InconsistentIf:
      return true;
    default:
      return false;
  }
}

UINTN IfrScopeEnd(std::span<const UINT8> package, UINTN offset) {
  IfrOpcode op(package, offset);
  if (!op.Valid()) return 0;
  if (!op.Scope()) return op.NextOffset();
  UINTN depth = 1;
  for (op = op.Next(); op.Valid(); op = op.Next()) {
    if (op.Scope()) ++depth;
    if (op.Op() == IfrOp::End && --depth == 0) return op.NextOffset();
  }
  return 0;
}
