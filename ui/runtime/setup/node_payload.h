// The records that tell an editing widget its options or limits: built by
// the node code from the node's item and handed to the widget with
// CControl::SetPayload. Every record is one pool block, texts included, so
// the widget owns it as a plain block (PayloadKind::Owned) and reads what
// it is from the kind it starts with (GetNodePayloadKind). Steps and
// option counts are kept whole.
#pragma once

#include <span>

#include "platform/uefi/types.h"

enum class NodePayloadKind : UINT32 {
  None = 0,
  // Board date, time and address fields: they receive NumericPayload
  // records of kind UInt16Range.
  BoardField = 111,
  LengthLimits = 201,
  OptionList = 202,
  Int8 = 204,
  Int16 = 205,
  Int32 = 206,
  Int64 = 207,
  UInt8 = 208,
  UInt16 = 209,
  UInt32 = 210,
  UInt64 = 211,
  // The progress bar takes no record.
  ProgressBar = 212,
};

// Board field ranges use the 2-byte signed-decimal record.
inline constexpr NodePayloadKind kBoardFieldRangeKind = NodePayloadKind::Int16;

// How a numeric question shows its value: the display flags of the IFR
// NUMERIC opcode.
enum class NumericDisplay : UINT8 {
  SignedDecimal = 0x00,
  UnsignedDecimal = 0x10,
  Hexadecimal = 0x20,
};

// Minimum and maximum length of a text, in characters.
struct LengthLimitsPayload {
  NodePayloadKind Kind = NodePayloadKind::LengthLimits;
  UINT16 Minimum = 0;
  UINT16 Maximum = 0;
};

struct OptionPayloadEntry {
  const CHAR16 *Text = nullptr;  // in the record's block; null when the option has no text
};

struct OptionListPayload {
  NodePayloadKind Kind = NodePayloadKind::OptionList;
  UINT32 Count = 0;
  const OptionPayloadEntry *Entries = nullptr;  // Count entries, in the record's block
  const CHAR16 *Title = nullptr;                // board lists only; in the block
};

// Kinds Int8..UInt64. Minimum and Maximum hold the value bits of the
// question's width (sign-extended for the signed kinds).
struct NumericPayload {
  NodePayloadKind Kind = NodePayloadKind::None;
  UINT64 Minimum = 0;
  UINT64 Maximum = 0;
  UINT64 Step = 0;
  NumericDisplay Display = NumericDisplay::SignedDecimal;
  UINT8 Width = 0;  // bytes: 1, 2, 4 or 8
};

constexpr bool IsNumericPayloadKind(NodePayloadKind kind) {
  return kind >= NodePayloadKind::Int8 && kind <= NodePayloadKind::UInt64;
}
constexpr bool IsSignedPayloadKind(NodePayloadKind kind) {
  return kind >= NodePayloadKind::Int8 && kind <= NodePayloadKind::Int64;
}

// The kind of any record above; None for null.
NodePayloadKind GetNodePayloadKind(const void *payload);
// Frees a record of any kind above; null is fine.
void FreeNodePayload(void *payload);

// Pool records; null when an allocation fails. The option list copies the
// texts (a null text stays null) and the title.
LengthLimitsPayload *NewLengthLimitsPayload(UINT16 minimum, UINT16 maximum);
OptionListPayload *NewOptionListPayload(std::span<const CHAR16 *const> texts, const CHAR16 *title = nullptr);
NumericPayload *NewNumericPayload(NodePayloadKind kind, UINT64 minimum, UINT64 maximum, UINT64 step,
                                  NumericDisplay display);
