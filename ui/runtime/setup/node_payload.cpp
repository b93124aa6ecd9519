// Allocation and release of the payload records: one pool block each, so
// a widget frees a record whole with FreePool.
#include "ui/runtime/setup/node_payload.h"

#include <new>

#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace {

template <typename Record>
Record *NewRecord() {
  void *block = AllocateZeroPool(sizeof(Record));
  return block != nullptr ? new (block) Record{} : nullptr;
}

}  // namespace

NodePayloadKind GetNodePayloadKind(const void *payload) {
  if (payload == nullptr) return NodePayloadKind::None;
  NodePayloadKind kind;
  CopyMem(&kind, payload, sizeof(kind));
  return kind;
}

void FreeNodePayload(void *payload) {
  if (payload != nullptr) FreePool(payload);
}

LengthLimitsPayload *NewLengthLimitsPayload(UINT16 minimum, UINT16 maximum) {
  auto *record = NewRecord<LengthLimitsPayload>();
  if (record == nullptr) return nullptr;
  record->Minimum = minimum;
  record->Maximum = maximum;
  return record;
}

OptionListPayload *NewOptionListPayload(std::span<const CHAR16 *const> texts, const CHAR16 *title) {
  // The record, its entries, then every text with its terminator.
  UINTN textBytes = title != nullptr ? StrSize(title) : 0;
  for (const CHAR16 *text : texts) textBytes += text != nullptr ? StrSize(text) : 0;
  const UINTN entriesAt = sizeof(OptionListPayload);
  const UINTN textsAt = entriesAt + sizeof(OptionPayloadEntry) * texts.size();
  auto *block = static_cast<UINT8 *>(AllocateZeroPool(textsAt + textBytes));
  if (block == nullptr) return nullptr;
  auto *record = new (block) OptionListPayload{};
  auto *entries = reinterpret_cast<OptionPayloadEntry *>(block + entriesAt);
  UINT8 *next = block + textsAt;
  auto place = [&next](const CHAR16 *text) -> const CHAR16 * {
    if (text == nullptr) return nullptr;
    UINTN size = StrSize(text);
    CopyMem(next, text, size);
    const auto *copy = reinterpret_cast<const CHAR16 *>(next);
    next += size;
    return copy;
  };
  for (UINTN index = 0; index < texts.size(); ++index) new (&entries[index]) OptionPayloadEntry{place(texts[index])};
  record->Count = static_cast<UINT32>(texts.size());
  record->Entries = texts.empty() ? nullptr : entries;
  record->Title = place(title);
  return record;
}

NumericPayload *NewNumericPayload(NodePayloadKind kind, UINT64 minimum, UINT64 maximum, UINT64 step,
                                  NumericDisplay display) {
  if (!IsNumericPayloadKind(kind)) return nullptr;
  auto *record = NewRecord<NumericPayload>();
  if (record == nullptr) return nullptr;
  static constexpr UINT8 kWidths[] = {1, 2, 4, 8};
  UINT32 offset = static_cast<UINT32>(kind) -
                  static_cast<UINT32>(IsSignedPayloadKind(kind) ? NodePayloadKind::Int8 : NodePayloadKind::UInt8);
  record->Kind = kind;
  record->Minimum = minimum;
  record->Maximum = maximum;
  record->Step = step;
  record->Display = display;
  record->Width = kWidths[offset];
  return record;
}
