#include "ui/runtime/setup/engine_rebind.h"

#include "engine/forms/formsets/package_notifications.h"
#include "engine/forms/ifr/form_tables.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"

namespace {

bool IsPageKind(UINT32 kind) { return kind == item_kind::kFormPageNode || kind == item_kind::kFormPage; }

void RebindItem(SetupNodeItem *item, const EngineTablesPlace &before, const EngineTablesPlace &now) {
  if (item == nullptr || item->Tag != ItemTag::Engine || item->Data == nullptr) return;
  if (IsPageKind(item->Kind)) {
    PageInfo *page = nullptr;
    if (!EFI_ERROR(GetPageInfo(item->EnginePageIndex, &page)) && page != nullptr) item->Data = page;
    return;
  }
  // Only the address is compared: the old records may be gone.
  const auto at = reinterpret_cast<UINTN>(item->Data);
  const auto base = reinterpret_cast<UINTN>(before.Controls);
  if (before.Controls == nullptr || at < base || at >= base + before.ControlsSize) return;
  const UINTN offset = at - base;
  if (now.Controls == nullptr || offset + sizeof(ControlInfo) > now.ControlsSize) return;
  item->Data = const_cast<UINT8 *>(now.Controls) + offset;
}

}  // namespace

EngineTablesPlace CurrentEngineTablesPlace() { return {gControlData, gControlDataSize}; }

void BindEnginePagesToNodes(const EngineTablesPlace &before, SetupNode *root) {
  const EngineTablesPlace now = CurrentEngineTablesPlace();
  ForEachNode(root, [&](SetupNode *node) { RebindItem(node->Item, before, now); });
}

void RunPackageReplayAndRebind() {
  const EngineTablesPlace before = CurrentEngineTablesPlace();
  const UINT8 *pagesBefore = gPageList;
  RunPackageReplayStep();
  const EngineTablesPlace now = CurrentEngineTablesPlace();
  if (now.Controls == before.Controls && gPageList == pagesBefore) return;
  BindEnginePagesToNodes(before, gRefreshPageNode);
  for (SetupNode *page = gFormPageNodes; page != nullptr; page = page->Next) BindEnginePagesToNodes(before, page);
  if (gCurrentFormPageNode != gRefreshPageNode) BindEnginePagesToNodes(before, gCurrentFormPageNode);
}
