#include "board/easy_mode/node_look.h"

#include "platform/memory.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/property_record.h"

void SetNodeProperty(SetupNode *node, UINT32 id, UINT32 value) {
  if (node == nullptr) return;
  bool found = false;
  for (PropertyRecord *record = node->Properties; record != nullptr; record = record->Next) {
    if (record->Id != id) continue;
    std::span<UINT8> bytes = record->Value();
    for (UINTN i = 0; i < bytes.size(); ++i) bytes[i] = i < sizeof(value) ? static_cast<UINT8>(value >> (8 * i)) : 0;
    found = true;
  }
  if (!found) {
    const UINT8 bytes[] = {UINT8(value), UINT8(value >> 8), UINT8(value >> 16), UINT8(value >> 24)};
    if (!AppendPropertyRecord(&node->Properties, id, bytes)) return;
  }
  if (node->Widget != nullptr) node->Widget->ApplyProperties(node->Properties);
  RaiseUpdateLevel(node, UpdateLevel::Content);
}

void SetNodeString(SetupNode *node, EFI_STRING_ID id) {
  if (node == nullptr || node->Item == nullptr) return;
  const BoardTextRecord record{id};
  CopyMem(node->Item->BoardData, &record, sizeof(record));
  node->Item->Data = node->Item->BoardData;
  RaiseUpdateLevel(node, UpdateLevel::Content);
}
