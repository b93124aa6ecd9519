// The edit box pop-up, built again for every box.
#include "ui/runtime/dialogs/edit_box.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/package_strings.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/property_list.h"

EditBoxState gEditBox;

namespace {

constexpr INT32 kBoxId = 0x9000;
constexpr INT32 kTitleId = 0x9004;
constexpr INT32 kPromptId = 0x9005;
constexpr INT32 kEntryId = 0x9006;
constexpr INT32 kCancelId = 0x9008;
constexpr UINT32 kButtonKind = 0x10015;

constexpr LayoutRow kBoxLayout[] = {
    {kBoxId, 301, LayoutValue(262)},
    {kBoxId, 302, LayoutValue(259)},
    {kBoxId, 303, LayoutValue(500)},
    {kBoxId, 304, LayoutValue(250)},
    {kBoxId, 306, LayoutValue(0xF0202020)},
    {kBoxId, 0, {}},
    {kTitleId, 301, LayoutValue(20)},
    {kTitleId, 302, LayoutValue(16)},
    {kTitleId, 303, LayoutValue(460)},
    {kTitleId, 304, LayoutValue(32)},
    {kTitleId, 0, {}},
    {kPromptId, 301, LayoutValue(20)},
    {kPromptId, 302, LayoutValue(60)},
    {kPromptId, 303, LayoutValue(460)},
    {kPromptId, 304, LayoutValue(32)},
    {kPromptId, 0, {}},
    {kEntryId, 301, LayoutValue(20)},
    {kEntryId, 302, LayoutValue(110)},
    {kEntryId, 303, LayoutValue(460)},
    {kEntryId, 304, LayoutValue(40)},
    {kEntryId, 355, LayoutValue(1)},
    {kEntryId, 0, {}},
    {kCancelId, 301, LayoutValue(180)},
    {kCancelId, 302, LayoutValue(190)},
    {kCancelId, 303, LayoutValue(140)},
    {kCancelId, 304, LayoutValue(40)},
    {kCancelId, 0, {}},
};

struct Part {
  SetupNode Node;
  SetupNodeItem Item;
  BoardTextRecord Text;
};
struct Box {
  Part Root;
  Part Title;
  Part Prompt;
  Part Entry;
  Part Cancel;
};
Box gBox;
EFI_STRING_ID gTitleString = 0;
EFI_STRING_ID gPromptString = 0;

void Cancel(SetupNodeItem *, void *, UINT32, void *) { GetEventLoop()->ModalQuit = true; }

void Fill(Part &part, WidgetType type, UINT32 kind, INT32 id, EFI_STRING_ID text) {
  part.Text.StringId = text;
  part.Item.Tag = ItemTag::Board;
  part.Item.Kind = kind;
  part.Item.Data = &part.Text;
  part.Node.Item = &part.Item;
  part.Node.TypeCode = type;
  part.Node.NodeId = id;
  part.Node.FormatCode = ValueFormat::Text;
  part.Node.HasCallback = true;
}

void FreeBox() {
  ReleaseNodeWidgets(&gBox.Root.Node);
  ForEachNode(&gBox.Root.Node, [](SetupNode *node) { FreePropertyList(&node->Properties); });
}

// The text of a caller's string kept under an engine string of the box.
EFI_STRING_ID KeepText(EFI_STRING_ID &kept, EFI_HII_HANDLE package, EFI_STRING_ID id) {
  PoolPtr<CHAR16> text(GetHiiStringCopy(package != nullptr ? package : gEngineHiiHandle, id, nullptr));
  const CHAR16 *shown = text ? text.get() : u"";
  const EFI_STRING_ID set = HiiSetStringAllLanguages(gEngineHiiHandle, kept, shown);
  if (kept == 0) kept = set;
  return kept;
}

}  // namespace

void CopyEditBoxText(CHAR16 *buffer, UINTN size, const CHAR16 *text) {
  if (buffer == nullptr || size == 0) return;
  UINTN length = 0;
  if (text != nullptr) {
    for (; length + 1 < size && text[length] != 0; ++length) buffer[length] = text[length];
  }
  buffer[length] = 0;
}

void CommitEditBoxText(const CHAR16 *text) {
  CopyEditBoxText(gEditBox.Text, gEditBox.Size, text);
  GetEventLoop()->ModalQuit = true;
}

void ShowEditBox(EFI_HII_HANDLE package, EFI_STRING_ID titleId, EFI_STRING_ID textId, CHAR16 *buffer, UINTN size) {
  if (buffer == nullptr || size == 0) return;
  gEditBox = {buffer, size};
  FreeBox();
  gBox = Box{};
  Fill(gBox.Root, WidgetType::PopupPageContainer, item_kind::kDialogRoot, kBoxId, 0);
  gBox.Root.Node.FormatCode = ValueFormat::None;
  Fill(gBox.Title, WidgetType::StaticText, item_kind::kDialogLabel, kTitleId, KeepText(gTitleString, package, titleId));
  Fill(gBox.Prompt, WidgetType::StaticText, item_kind::kDialogLabel, kPromptId,
       KeepText(gPromptString, package, textId));
  Fill(gBox.Entry, WidgetType::EditBox, item_kind::kEditBoxEntry, kEntryId, 0);
  gBox.Entry.Node.PayloadKind = NodePayloadKind::LengthLimits;
  Fill(gBox.Cancel, WidgetType::TextButton, kButtonKind, kCancelId, static_cast<EFI_STRING_ID>(EngineString::Cancel));
  gBox.Cancel.Item.Handler = &Cancel;
  for (Part *part : {&gBox.Title, &gBox.Prompt, &gBox.Entry, &gBox.Cancel})
    AppendChildNode(&gBox.Root.Node, &part->Node);
  ApplyLayoutTable(&gBox.Root.Node, kBoxLayout);

  SetupNode *before = gLastShownPageNode;
  SetupNodeItem *focus = gFocusItem;
  const bool nested = gModalDialogActive;
  gModalDialogActive = true;
  ShowPageNode(&gBox.Root.Node, &gBox.Entry.Item);
  CEventLoop *loop = GetEventLoop();
  loop->ModalQuit = false;
  loop->RunModal();
  gModalDialogActive = nested;
  FreeBox();
  gEditBox = {};
  ShowPageNode(before != nullptr ? before : gCurrentFormPageNode, focus);
}
