// Allocation and release of the payload records. They are pool blocks, so
// a widget that frees a plain record with FreePool frees it whole.
#include "ui/runtime/setup/node_payload.h"

#include <new>

#include "platform/memory.h"
#include "platform/pool.h"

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
  if (GetNodePayloadKind(payload) == NodePayloadKind::OptionList) {
    auto *list = static_cast<OptionListPayload *>(payload);
    if (list->Entries != nullptr) {
      for (UINT32 index = 0; index < list->Count; ++index) FreePoolAndNull(list->Entries[index].Text);
    }
    FreePoolAndNull(list->Entries);
    FreePoolAndNull(list->Title);
  }
  if (payload != nullptr) FreePool(payload);
}

LengthLimitsPayload *NewLengthLimitsPayload(UINT16 minimum, UINT16 maximum) {
  auto *record = NewRecord<LengthLimitsPayload>();
  if (record == nullptr) return nullptr;
  record->Minimum = minimum;
  record->Maximum = maximum;
  return record;
}

OptionListPayload *NewOptionListPayload(UINT32 count) {
  auto *record = NewRecord<OptionListPayload>();
  if (record == nullptr) return nullptr;
  if (count != 0) {
    record->Entries = static_cast<OptionPayloadEntry *>(AllocateZeroPool(sizeof(OptionPayloadEntry) * count));
    if (record->Entries == nullptr) {
      FreePool(record);
      return nullptr;
    }
    for (UINT32 index = 0; index < count; ++index) new (&record->Entries[index]) OptionPayloadEntry{};
  }
  record->Count = count;
  return record;
}

NumericPayload *NewNumericPayload(NodePayloadKind kind, UINT64 minimum, UINT64 maximum, UINT64 step,
                                  NumericDisplay display) {
  if (!IsNumericPayloadKind(kind)) return nullptr;
  auto *record = NewRecord<NumericPayload>();
  if (record == nullptr) return nullptr;
  static constexpr UINT8 kWidths[] = {1, 2, 4, 8};
  UINT32 offset = static_cast<UINT32>(kind) - static_cast<UINT32>(IsSignedPayloadKind(kind) ? NodePayloadKind::Int8
                                                                                             : NodePayloadKind::UInt8);
  record->Kind = kind;
  record->Minimum = minimum;
  record->Maximum = maximum;
  record->Step = step;
  record->Display = display;
  record->Width = kWidths[offset];
  return record;
}
