// The option-list pop-up: a pop-up page holding the list of the offered
// rows, shown over the current page; the form page returns afterwards.
#include "ui/runtime/dialogs/option_list_popup.h"

#include "platform/pool.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/property_list.h"

OptionListState gOptionList;

namespace {

// The list node's sub id: its payload comes from the pop-up's rows.
constexpr UINT32 kOptionListSubId = 21;
constexpr INT32 kPopupNodeId = 0x7001;
constexpr INT32 kListNodeId = 0x7002;
constexpr UINT32 kPopupKind = 0x10160;

// The pop-up box, centred on the 1024 x 768 design.
constexpr LayoutRow kPopupLayout[] = {
    {kPopupNodeId, 301, LayoutValue(312)},
    {kPopupNodeId, 302, LayoutValue(184)},
    {kPopupNodeId, 303, LayoutValue(400)},
    {kPopupNodeId, 304, LayoutValue(400)},
    {kPopupNodeId, 306, LayoutValue(0xF0202020)},
    {kPopupNodeId, 0, {}},
    {kListNodeId, 301, LayoutValue(20)},
    {kListNodeId, 302, LayoutValue(20)},
    {kListNodeId, 303, LayoutValue(360)},
    {kListNodeId, 304, LayoutValue(360)},
    {kListNodeId, 0, {}},
};

bool IsOffered(const PostMenuItem &item) {
  const auto kind = static_cast<PostMenuItemKind>(item.Kind);
  return kind != PostMenuItemKind::Hidden && kind != PostMenuItemKind::ExitKey && item.Text != kPostMenuHiddenText;
}

struct Popup {
  SetupNode Root;
  SetupNode List;
  SetupNodeItem RootItem;
  SetupNodeItem ListItem;
};
Popup gPopup;

void BuildPopup() {
  ReleaseNodeWidgets(&gPopup.Root);
  FreePropertyList(&gPopup.Root.Properties);
  FreePropertyList(&gPopup.List.Properties);
  gPopup = Popup{};
  gPopup.RootItem.Tag = ItemTag::Board;
  gPopup.RootItem.Kind = kPopupKind;
  gPopup.ListItem.Tag = ItemTag::Board;
  gPopup.ListItem.Kind = item_kind::kOptionListRows;
  gPopup.Root.Item = &gPopup.RootItem;
  gPopup.Root.TypeCode = WidgetType::PopupPageContainer;
  gPopup.Root.NodeId = kPopupNodeId;
  gPopup.Root.HasCallback = true;
  gPopup.List.Item = &gPopup.ListItem;
  gPopup.List.TypeCode = WidgetType::OptionList;
  gPopup.List.NodeId = kListNodeId;
  gPopup.List.SubId = kOptionListSubId;
  gPopup.List.PayloadKind = NodePayloadKind::OptionList;
  gPopup.List.FormatCode = ValueFormat::OneOf;
  gPopup.List.HasCallback = true;
  AppendChildNode(&gPopup.Root, &gPopup.List);
  ApplyLayoutTable(&gPopup.Root, kPopupLayout);
}

}  // namespace

bool ChooseOptionListRow(UINT32 index) {
  if (index >= gOptionList.Count) return false;
  gOptionList.Choice = static_cast<UINT16>(index);
  gOptionList.Chosen = true;
  return true;
}

void ClearOptionListState() {
  FreePoolAndNull(gOptionList.Rows);
  gOptionList = OptionListState{};
}

OptionListRow *CollectOptionListRows(const PostMenuItem *items, UINT16 itemCount, UINT16 *count) {
  *count = 0;
  UINT16 offered = 0;
  for (UINT16 index = 0; index < itemCount; ++index) offered += IsOffered(items[index]) ? 1 : 0;
  if (offered == 0) return nullptr;
  auto *rows = static_cast<OptionListRow *>(AllocateZeroPool(sizeof(OptionListRow) * offered));
  if (rows == nullptr) return nullptr;
  UINT16 next = 0;
  for (UINT16 index = 0; index < itemCount; ++index) {
    if (IsOffered(items[index])) rows[next++] = {items[index].Text, index};
  }
  *count = offered;
  return rows;
}

EFI_STATUS MapOptionListChoice(const OptionListState &state, UINT16 *selection) {
  if (!state.Chosen || state.Choice >= state.Count || state.Rows == nullptr) return EFI_UNSUPPORTED;
  *selection = state.Rows[state.Choice].ItemIndex;
  return EFI_SUCCESS;
}

EFI_STATUS ShowOptionListPopup(EFI_HII_HANDLE handle, UINT16 titleId, UINT16 helpId, const PostMenuItem *items,
                               UINT16 count, UINT16 *selection) {
  (void)titleId;
  (void)helpId;
  if (items == nullptr || selection == nullptr) return EFI_INVALID_PARAMETER;
  // An earlier list's answer never stands for this one.
  ClearOptionListState();
  UINT16 offered = 0;
  for (UINT16 index = 0; index < count; ++index) offered += IsOffered(items[index]) ? 1 : 0;
  // Nothing to offer: nothing can be chosen.
  if (offered == 0) return EFI_UNSUPPORTED;
  OptionListRow *rows = CollectOptionListRows(items, count, &offered);
  if (rows == nullptr) return EFI_OUT_OF_RESOURCES;
  gOptionList.Rows = rows;
  gOptionList.Count = offered;
  gOptionList.Handle = handle;

  BuildPopup();
  gModalDialogActive = true;
  ShowPageNode(&gPopup.Root, nullptr);
  CEventLoop *loop = GetEventLoop();
  loop->ModalQuit = false;
  loop->RunModal();
  gModalDialogActive = false;
  ReleaseNodeWidgets(&gPopup.Root);
  ShowPageNode(gCurrentFormPageNode, gFocusItem);

  EFI_STATUS status = MapOptionListChoice(gOptionList, selection);
  ClearOptionListState();
  return status;
}
