#include "board/front_page/boot_entry_list.h"

#include <algorithm>
#include <new>

#include "board/easy_mode/boot_order_permutation.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/cached_values.h"
#include "engine/core/order_markers.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/questions/package_strings.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/item_node.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT16 kNoEntry = 0xFFFF;

// One string per place in a list, reused whenever a list is made again.
std::vector<EFI_STRING_ID> gEntryStrings;

EFI_STRING_ID EntryString(UINTN place, const CHAR16 *name) {
  if (place >= gEntryStrings.size()) gEntryStrings.resize(place + 1, 0);
  gEntryStrings[place] = HiiSetStringAllLanguages(gEngineHiiHandle, gEntryStrings[place], name);
  return gEntryStrings[place];
}

bool IsListed(UINT16 number) {
  if (number == kNoEntry || number == gDisabledBootMarker) return false;
  const BootOption *option = FindBootOption(number);
  return option != nullptr && !option->IsHidden();
}

SetupNode *NewEntry(UINT16 number, UINT16 position, UINTN place, BootEntryLook look) {
  SetupNode *node = NewItemNode(ItemTag::Board, item_kind::kBoardBootEntry);
  if (node == nullptr) return nullptr;
  SetupNodeItem *item = node->Item;
  const BootOption *option = FindBootOption(number);
  BootEntryRecord record;
  record.StringId = EntryString(place, option != nullptr ? GetBootOptionName(*option) : u"");
  record.OptionNumber = number;
  record.Position = position;
  CopyMem(item->BoardData, &record, sizeof(record));
  item->Data = item->BoardData;
  node->TypeCode = WidgetType::TextButton;
  node->FormatCode = ValueFormat::Text;
  node->NodeId = look(ClassifyBootOption(number));
  return node;
}

BootEntryRecord RecordOf(const SetupNode &node) {
  BootEntryRecord record;
  CopyMem(&record, node.Item->BoardData, sizeof(record));
  return record;
}

// Where a button stands in its strip: along the column, then the row.
std::pair<INT32, INT32> PlaceOf(const SetupNode &node) {
  const CView *view = NodeView(node);
  return view != nullptr ? std::pair{view->GetY(), view->GetX()} : std::pair{0, 0};
}

}  // namespace

void OrderAsShown(std::vector<SetupNode *> &nodes) {
  // A strip chains its items' views in the order they stand once an item
  // is dropped; without views they are ordered by place.
  std::vector<SetupNode *> chained;
  const CView *first = nodes.empty() ? nullptr : NodeView(*nodes.front());
  for (const CView *view = first != nullptr && first->GetParent() != nullptr ? first->GetParent()->GetFirstChild()
                                                                             : nullptr;
       view != nullptr; view = view->GetNextSibling()) {
    for (SetupNode *node : nodes)
      if (NodeView(*node) == view) chained.push_back(node);
  }
  if (chained.size() == nodes.size()) {
    nodes = chained;
    return;
  }
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const SetupNode *a, const SetupNode *b) { return PlaceOf(*a) < PlaceOf(*b); });
}

bool AppendBootEntryButtons(SetupNode *list, BootEntryLook look, std::span<const LayoutRow> layout) {
  if (list == nullptr) return false;
  UINT64 size = 0;
  PoolPtr<UINT8> copy(CopyCachedVariable(setup_index::kBootOrder, &size));
  if (!copy) return false;
  const UINTN count = static_cast<UINTN>(size / sizeof(UINT16));
  UINTN place = 0;
  for (UINTN i = 0; i < count; ++i) {
    UINT16 number = 0;
    CopyMem(&number, copy.get() + i * sizeof(UINT16), sizeof(number));
    if (!IsListed(number)) continue;
    SetupNode *entry = NewEntry(number, static_cast<UINT16>(i), place++, look);
    if (entry == nullptr) break;
    AppendChildNode(list, entry);
  }
  ApplyLayoutTable(list, layout);
  RaiseUpdateLevel(list, UpdateLevel::Rebuild);
  return true;
}

void RemoveBootEntryButtons(SetupNode *list) {
  if (list == nullptr) return;
  while (SetupNode *entry = list->FirstChild) {
    ReleaseNodeWidgets(entry);
    RemoveChildNode(list, entry);
    FreeNodeTree(entry);
  }
}

std::optional<std::vector<UINT16>> DraggedBootOrder(SetupNode *list) {
  if (list == nullptr) return std::nullopt;
  std::vector<SetupNode *> entries;
  for (SetupNode *entry = list->FirstChild; entry != nullptr; entry = entry->Next)
    if (entry->Item != nullptr && entry->Item->Kind == item_kind::kBoardBootEntry) entries.push_back(entry);
  OrderAsShown(entries);
  std::vector<ListedBootEntry> listed;
  for (const SetupNode *entry : entries) {
    const BootEntryRecord record = RecordOf(*entry);
    listed.push_back({record.OptionNumber, record.Position});
  }

  UINT64 size = 0;
  PoolPtr<UINT8> copy(CopyCachedVariable(setup_index::kBootOrder, &size));
  if (!copy) return std::nullopt;
  std::vector<UINT16> order(static_cast<UINTN>(size / sizeof(UINT16)));
  CopyMem(order.data(), copy.get(), order.size() * sizeof(UINT16));
  if (!PermuteListedEntries(order, listed)) return std::nullopt;

  std::vector<UINT16> positions;
  positions.reserve(listed.size());
  for (const ListedBootEntry &entry : listed) positions.push_back(entry.Position);
  std::sort(positions.begin(), positions.end());
  for (UINTN i = 0; i < entries.size(); ++i) {
    BootEntryRecord record = RecordOf(*entries[i]);
    record.Position = positions[i];
    CopyMem(entries[i]->Item->BoardData, &record, sizeof(record));
  }
  return order;
}
