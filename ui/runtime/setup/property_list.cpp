// Property records are one pool block each: the record, then its value.
// Each property id has one stored width; positions and sizes are scaled
// by the screen's factors and truncated toward zero.
#include "ui/runtime/setup/property_list.h"

#include "platform/memory.h"
#include "platform/pool.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/property_record.h"

namespace {

enum class Storage : UINT8 {
  Skip,
  SignedScaledX,
  UnsignedScaledX,
  SignedScaledY,
  UnsignedScaledY,
  Word32,
  Bytes16,
  Byte,
  Bytes8,
  Word16,
};

struct IdRange {
  UINT32 First = 0;
  UINT32 Last = 0;
  Storage How = Storage::Skip;
};

// Property ids by stored width and scaling; ids in no range are skipped.
constexpr IdRange kStorage[] = {
    {301, 301, Storage::SignedScaledX},
    {322, 322, Storage::SignedScaledX},
    {333, 334, Storage::SignedScaledX},
    {303, 303, Storage::UnsignedScaledX},
    {350, 351, Storage::UnsignedScaledX},
    {362, 365, Storage::UnsignedScaledX},
    {402, 404, Storage::UnsignedScaledX},
    {513, 513, Storage::UnsignedScaledX},
    {527, 527, Storage::UnsignedScaledX},
    {537, 537, Storage::UnsignedScaledX},
    {1030, 1032, Storage::UnsignedScaledX},
    {302, 302, Storage::SignedScaledY},
    {323, 323, Storage::SignedScaledY},
    {304, 304, Storage::UnsignedScaledY},
    {310, 310, Storage::UnsignedScaledY},
    {512, 512, Storage::UnsignedScaledY},
    {528, 528, Storage::UnsignedScaledY},
    {538, 538, Storage::UnsignedScaledY},
    {305, 306, Storage::Word32},
    {314, 317, Storage::Word32},
    {336, 347, Storage::Word32},
    {389, 389, Storage::Word32},
    {396, 396, Storage::Word32},
    {397, 397, Storage::Word32},
    {407, 407, Storage::Word32},
    {517, 518, Storage::Word32},
    {1000, 1024, Storage::Word32},
    {309, 309, Storage::Bytes16},
    {312, 312, Storage::Byte},
    {328, 332, Storage::Byte},
    {335, 335, Storage::Byte},
    {348, 349, Storage::Byte},
    {352, 355, Storage::Byte},
    {366, 366, Storage::Byte},
    {388, 388, Storage::Byte},
    {390, 395, Storage::Byte},
    {398, 401, Storage::Byte},
    {405, 406, Storage::Byte},
    {408, 409, Storage::Byte},
    {313, 313, Storage::Bytes16},
    {324, 324, Storage::Bytes16},
    {326, 327, Storage::Bytes16},
    {367, 368, Storage::Bytes16},
    {370, 371, Storage::Bytes16},
    {377, 381, Storage::Bytes16},
    {501, 510, Storage::Bytes16},
    {514, 516, Storage::Bytes16},
    {519, 526, Storage::Bytes16},
    {529, 536, Storage::Bytes16},
    {539, 548, Storage::Bytes16},
    {559, 561, Storage::Bytes16},
    {565, 571, Storage::Bytes16},
    {573, 581, Storage::Bytes16},
    {356, 361, Storage::Bytes8},
    {387, 387, Storage::Bytes8},
    {372, 373, Storage::Word16},
    {375, 376, Storage::Word16},
    {382, 386, Storage::Word16},
    {549, 558, Storage::Word16},
    {562, 564, Storage::Word16},
    {582, 597, Storage::Word16},
    {599, 605, Storage::Word16},
};

Storage StorageOf(UINT32 id) {
  for (const IdRange &range : kStorage) {
    if (id >= range.First && id <= range.Last) return range.How;
  }
  return Storage::Skip;
}

UINT32 RowWord(const LayoutRow &row) {
  UINT32 value;
  CopyMem(&value, row.Value.data(), sizeof(value));
  return value;
}

bool AppendRow(PropertyRecord **list, const LayoutRow &row, LayoutScale scale) {
  UINT32 word = RowWord(row);
  switch (StorageOf(row.PropertyId)) {
    case Storage::Skip:
      return true;
    case Storage::SignedScaledX:
    case Storage::SignedScaledY: {
      float factor = StorageOf(row.PropertyId) == Storage::SignedScaledX ? scale.X : scale.Y;
      auto scaled = static_cast<INT32>(static_cast<float>(static_cast<INT32>(word)) * factor);
      return AppendPropertyRecord(list, row.PropertyId, {reinterpret_cast<const UINT8 *>(&scaled), sizeof(scaled)});
    }
    case Storage::UnsignedScaledX:
    case Storage::UnsignedScaledY: {
      float factor = StorageOf(row.PropertyId) == Storage::UnsignedScaledX ? scale.X : scale.Y;
      auto scaled = static_cast<UINT32>(static_cast<float>(word) * factor);
      return AppendPropertyRecord(list, row.PropertyId, {reinterpret_cast<const UINT8 *>(&scaled), sizeof(scaled)});
    }
    case Storage::Word32:
      return AppendPropertyRecord(list, row.PropertyId, std::span(row.Value).first(4));
    case Storage::Bytes16:
      return AppendPropertyRecord(list, row.PropertyId, row.Value);
    case Storage::Byte:
      return AppendPropertyRecord(list, row.PropertyId, std::span(row.Value).first(1));
    case Storage::Bytes8:
      return AppendPropertyRecord(list, row.PropertyId, std::span(row.Value).first(8));
    case Storage::Word16:
      return AppendPropertyRecord(list, row.PropertyId, std::span(row.Value).first(2));
  }
  return true;
}

// The index of the first row of node id's group, or the table's size. Id 0
// marks a table's end and has no group.
UINTN FindGroup(std::span<const LayoutRow> table, INT32 id) {
  if (id == 0) return table.size();
  for (UINTN index = 0; index < table.size(); ++index) {
    if (table[index].NodeId == id) return index;
  }
  return table.size();
}

}  // namespace

LayoutScale CurrentLayoutScale() { return {gScaleX, gScaleY}; }

bool AppendPropertyRecord(PropertyRecord **list, UINT32 id, std::span<const UINT8> value) {
  if (list == nullptr) return false;
  void *block = AllocateZeroPool(sizeof(PropertyRecord) + value.size());
  if (block == nullptr) return false;
  auto *record = new (block) PropertyRecord{id, static_cast<UINT16>(value.size()), nullptr};
  if (!value.empty()) CopyMem(record->Value().data(), value.data(), value.size());
  PropertyRecord **tail = list;
  while (*tail != nullptr) tail = &(*tail)->Next;
  *tail = record;
  return true;
}

void FreePropertyList(PropertyRecord **list) {
  if (list == nullptr) return;
  PropertyRecord *record = *list;
  while (record != nullptr) {
    PropertyRecord *next = record->Next;
    FreePool(record);
    record = next;
  }
  *list = nullptr;
}

UINTN BuildPropertyList(PropertyRecord **list, std::span<const LayoutRow> rows, LayoutScale scale) {
  FreePropertyList(list);
  UINTN read = 0;
  for (const LayoutRow &row : rows) {
    if (row.PropertyId == 0) break;
    ++read;
    // A record that cannot be allocated is left out; the rest still apply.
    AppendRow(list, row, scale);
  }
  return read;
}

void ApplyLayoutTable(SetupNode *node, std::span<const LayoutRow> table, LayoutScale scale) {
  ForEachNode(node, [&](SetupNode *each) {
    RaiseUpdateLevel(each, UpdateLevel::Content);
    UINTN group = FindGroup(table, each->NodeId);
    if (group < table.size()) BuildPropertyList(&each->Properties, table.subspan(group), scale);
  });
}
