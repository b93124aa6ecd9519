// The option-list pop-up: the caller's title and help over the list of the
// offered rows, with Ok and Cancel, which both leave without a choice. It
// is built again for every list; the page before it returns afterwards.
#include "ui/runtime/dialogs/option_list_popup.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/package_strings.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/dialog_look.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"

OptionListState gOptionList;

namespace {

// The pop-up's nodes by their own ids, each with its layout group.
enum class PopupNode : INT32 {
  Root = 17,
  Title = 20,
  List = 21,
  Ok = 22,
  Cancel = 23,
  Divider = 26,
  Help = 27,
};
constexpr UINT32 kPopupKind = 0x10160;
// A title or help id that names no text.
constexpr UINT16 kNoText = 0xFFFF;

constexpr dialog::Card kCard{440, 420};
constexpr INT32 kHelpTop = dialog::kBodyTop;
constexpr INT32 kDividerTop = kHelpTop + theme::RowHeight;
constexpr INT32 kListTop = kDividerTop + theme::DividerHeight + theme::Gap;
constexpr INT32 kListHeight = kCard.ButtonTop() - theme::Gap - kListTop;

constexpr auto kLayout =
    layout::Layout(layout::Group(PopupNode::Root, kCard.Frame(), style::Card),
                   layout::Group(PopupNode::Title, kCard.TitleRect(), style::Title),
                   layout::Group(PopupNode::Help, kCard.Line(kHelpTop, theme::RowHeight), style::Help),
                   layout::Group(PopupNode::Divider, kCard.Line(kDividerTop, theme::DividerHeight), style::Separator),
                   layout::Group(PopupNode::List, kCard.Line(kListTop, kListHeight), style::Row),
                   layout::Group(PopupNode::Ok, kCard.Button(1), style::DialogButton),
                   layout::Group(PopupNode::Cancel, kCard.Button(0), style::DialogButton));

bool IsOffered(const PostMenuItem &item) {
  const auto kind = static_cast<PostMenuItemKind>(item.Kind);
  return kind != PostMenuItemKind::Hidden && kind != PostMenuItemKind::ExitKey && item.Text != kPostMenuHiddenText;
}

struct Part {
  SetupNode Node;
  SetupNodeItem Item;
  BoardTextRecord Text;
};
struct Popup {
  Part Root;
  Part Title;
  Part Help;
  Part Divider;
  Part List;
  Part Ok;
  Part Cancel;
};
Popup gPopup;
// The caller's title and help, kept under engine strings of their own.
EFI_STRING_ID gTitleString = 0;
EFI_STRING_ID gHelpString = 0;

// Both buttons leave the list without a choice.
void LeaveWithoutChoice(SetupNodeItem *, void *, UINT32, void *) {
  gOptionList.Chosen = false;
  if (gModalDialogActive) GetEventLoop()->ModalQuit = true;
}

void Fill(Part &part, WidgetType type, UINT32 kind, PopupNode id, EFI_STRING_ID text) {
  part.Text.StringId = text;
  part.Item.Tag = ItemTag::Board;
  part.Item.Kind = kind;
  part.Item.Data = &part.Text;
  part.Node.Item = &part.Item;
  part.Node.TypeCode = type;
  part.Node.NodeId = static_cast<INT32>(id);
  part.Node.SubId = static_cast<UINT32>(id);
  part.Node.FormatCode = ValueFormat::Text;
  part.Node.HasCallback = true;
  part.Node.Level = UpdateLevel::Content;
}

void FreePopup() {
  ReleaseNodeWidgets(&gPopup.Root.Node);
  ForgetShownPage(&gPopup.Root.Node);
  ForEachNode(&gPopup.Root.Node, [](SetupNode *node) { FreePropertyList(&node->Properties); });
}

// The caller's string of handle as an engine string; 0 for none.
EFI_STRING_ID KeepText(EFI_STRING_ID &kept, EFI_HII_HANDLE handle, UINT16 id) {
  if (id == kNoText || id == 0) return 0;
  PoolPtr<CHAR16> text(GetHiiStringCopy(handle != nullptr ? handle : gEngineHiiHandle, id, nullptr));
  if (!text) return 0;
  kept = HiiSetStringAllLanguages(gEngineHiiHandle, kept, text.get());
  return kept;
}

void BuildPopup(EFI_STRING_ID title, EFI_STRING_ID help) {
  FreePopup();
  gPopup = Popup{};
  Fill(gPopup.Root, WidgetType::PopupPageContainer, kPopupKind, PopupNode::Root, 0);
  gPopup.Root.Node.FormatCode = ValueFormat::None;
  Fill(gPopup.Title, WidgetType::StaticText, item_kind::kDialogLabel, PopupNode::Title,
       title != 0 ? title : static_cast<EFI_STRING_ID>(EngineString::SelectFileSystem));
  Fill(gPopup.Help, WidgetType::StaticText, item_kind::kDialogLabel, PopupNode::Help, help);
  Fill(gPopup.Divider, WidgetType::Divider, item_kind::kBoardStatic, PopupNode::Divider, 0);
  gPopup.Divider.Node.FormatCode = ValueFormat::None;
  Fill(gPopup.List, WidgetType::OptionList, item_kind::kOptionListRows, PopupNode::List, 0);
  // Its rows come from the option-list state; a record would be taken
  // for a board list's.
  gPopup.List.Item.Data = nullptr;
  gPopup.List.Node.PayloadKind = NodePayloadKind::OptionList;
  gPopup.List.Node.FormatCode = ValueFormat::OneOf;
  Fill(gPopup.Ok, WidgetType::TextButton, item_kind::kDialogLabel, PopupNode::Ok,
       static_cast<EFI_STRING_ID>(EngineString::Ok));
  gPopup.Ok.Item.Handler = &LeaveWithoutChoice;
  Fill(gPopup.Cancel, WidgetType::TextButton, item_kind::kDialogLabel, PopupNode::Cancel,
       static_cast<EFI_STRING_ID>(EngineString::Cancel));
  gPopup.Cancel.Item.Handler = &LeaveWithoutChoice;
  for (Part *part : {&gPopup.Title, &gPopup.Help, &gPopup.Divider, &gPopup.List, &gPopup.Ok, &gPopup.Cancel})
    AppendChildNode(&gPopup.Root.Node, &part->Node);
  ApplyLayoutTable(&gPopup.Root.Node, kLayout);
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

  BuildPopup(KeepText(gTitleString, handle, titleId), KeepText(gHelpString, handle, helpId));
  SetupNode *before = PageBeforeDialog(&gPopup.Root.Node);
  SetupNodeItem *focus = gFocusItem;
  gModalDialogActive = true;
  ShowPageNode(&gPopup.Root.Node, &gPopup.List.Item);
  CEventLoop *loop = GetEventLoop();
  loop->ModalQuit = false;
  loop->RunModal();
  gModalDialogActive = false;
  FreePopup();
  ShowPageNode(before, focus);

  EFI_STATUS status = MapOptionListChoice(gOptionList, selection);
  ClearOptionListState();
  return status;
}

SetupNode *OptionListPopupNode() { return &gPopup.Root.Node; }
