// Board entry boxes over the page's own buffers.
#include "ui/runtime/setup/board_entry_fields.h"

#include "platform/memory.h"
#include "platform/pool.h"
#include "ui/runtime/setup/node_payload.h"
#include "ui/widgets/edit_box.h"

namespace {

const BoardEntryRecord *RecordOf(const SetupNodeItem &item) {
  if (item.Tag != ItemTag::Board || !IsBoardEntryKind(item.Kind)) return nullptr;
  return static_cast<const BoardEntryRecord *>(item.Data);
}

bool IsTextEntry(const SetupNodeItem &item, const BoardEntryRecord &record) {
  return item.Kind != item_kind::kBoardNumberEntry && record.Text != nullptr && record.Capacity != 0;
}

}  // namespace

DisplayBlock BoardEntryDisplay(const SetupNodeItem &item) {
  const BoardEntryRecord *record = RecordOf(item);
  if (record == nullptr) return {};
  if (item.Kind == item_kind::kBoardNumberEntry) {
    if (record->Number == nullptr) return {};
    const UINT16 value = *record->Number;
    auto *block = static_cast<UINT8 *>(AllocateCopyPool(sizeof(value), &value));
    return block != nullptr ? DisplayBlock{block, sizeof(value)} : DisplayBlock{};
  }
  if (!IsTextEntry(item, *record)) return {};
  auto *copy = static_cast<CHAR16 *>(AllocateZeroPool(record->Capacity * sizeof(CHAR16)));
  if (copy == nullptr) return {};
  for (UINTN i = 0; i + 1 < record->Capacity && record->Text[i] != 0; ++i) copy[i] = record->Text[i];
  return {reinterpret_cast<UINT8 *>(copy), static_cast<UINT32>(record->Capacity * sizeof(CHAR16))};
}

void *NewBoardEntryPayload(const SetupNodeItem &item) {
  const BoardEntryRecord *record = RecordOf(item);
  if (record == nullptr) return nullptr;
  if (item.Kind == item_kind::kBoardNumberEntry)
    return NewNumericPayload(kBoardFieldRangeKind, 0, record->Maximum, 1, NumericDisplay::UnsignedDecimal);
  if (!IsTextEntry(item, *record)) return nullptr;
  const UINTN characters = record->Capacity - 1;
  return NewLengthLimitsPayload(0, static_cast<UINT16>(characters < 0xFFFF ? characters : 0xFFFF));
}

void StoreBoardEntry(const SetupNodeItem &item, const void *payload) {
  const BoardEntryRecord *record = RecordOf(item);
  if (record == nullptr || payload == nullptr) return;
  if (item.Kind == item_kind::kBoardNumberEntry) {
    if (record->Number == nullptr) return;
    UINT16 value = 0;
    CopyMem(&value, payload, sizeof(value));
    *record->Number = value > record->Maximum ? record->Maximum : value;
    return;
  }
  if (!IsTextEntry(item, *record)) return;
  const auto *text = static_cast<const CHAR16 *>(payload);
  UINTN i = 0;
  for (; i + 1 < record->Capacity && text[i] != 0; ++i) record->Text[i] = text[i];
  for (; i < record->Capacity; ++i) record->Text[i] = 0;
}

void PrepareBoardEntryWidget(const SetupNode &node) {
  if (node.Widget == nullptr || node.Item == nullptr || node.Item->Tag != ItemTag::Board ||
      node.Item->Kind != item_kind::kBoardSecretEntry || node.TypeCode != WidgetType::EditBox)
    return;
  static_cast<CEditBox *>(node.Widget)->reportPasswordOnEnter = true;
}
