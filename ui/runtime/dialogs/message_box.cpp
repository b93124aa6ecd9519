// The message box pop-up: its nodes are built again for every box (the
// old widgets released first), so a one-button box and the next
// two-button one never share a layout.
#include "ui/runtime/dialogs/message_box.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/questions/package_strings.h"
#include "resources/engine_strings.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/property_list.h"

namespace {

constexpr INT32 kBoxId = 0x7101;
constexpr INT32 kTitleId = 0x7102;
constexpr INT32 kTextId = 0x7103;
constexpr INT32 kFirstButtonId = 0x7104;
constexpr INT32 kSecondButtonId = 0x7105;
constexpr INT32 kSingleButtonId = 0x7106;
constexpr UINT32 kButtonKind = 0x10015;

// The box centred on the 1024 x 768 design; a single button sits in the
// middle, two share the bottom line.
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
    {kTextId, 301, LayoutValue(20)},
    {kTextId, 302, LayoutValue(64)},
    {kTextId, 303, LayoutValue(460)},
    {kTextId, 304, LayoutValue(110)},
    {kTextId, 0, {}},
    {kFirstButtonId, 301, LayoutValue(90)},
    {kFirstButtonId, 302, LayoutValue(190)},
    {kFirstButtonId, 303, LayoutValue(140)},
    {kFirstButtonId, 304, LayoutValue(40)},
    {kFirstButtonId, 0, {}},
    {kSecondButtonId, 301, LayoutValue(270)},
    {kSecondButtonId, 302, LayoutValue(190)},
    {kSecondButtonId, 303, LayoutValue(140)},
    {kSecondButtonId, 304, LayoutValue(40)},
    {kSecondButtonId, 0, {}},
    {kSingleButtonId, 301, LayoutValue(180)},
    {kSingleButtonId, 302, LayoutValue(190)},
    {kSingleButtonId, 303, LayoutValue(140)},
    {kSingleButtonId, 304, LayoutValue(40)},
    {kSingleButtonId, 0, {}},
};

struct Part {
  SetupNode Node;
  SetupNodeItem Item;
  BoardTextRecord Text;
};

struct Box {
  Part Root;
  Part Title;
  Part Message;
  Part Buttons[2];
};
Box gBox;
UINT8 gMessageBoxResult = kMessageBoxOtherAnswer;
// Literal texts are kept under these engine string ids.
EFI_STRING_ID gLiteralTitleId = 0;
EFI_STRING_ID gLiteralTextId = 0;

void FirstButton(SetupNodeItem *, void *, UINT32, void *) { AnswerMessageBox(kMessageBoxFirstButton); }
void SecondButton(SetupNodeItem *, void *, UINT32, void *) { AnswerMessageBox(kMessageBoxOtherAnswer); }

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

void BuildBox(EFI_STRING_ID titleId, EFI_STRING_ID textId, MessageBoxType type) {
  FreeBox();
  gBox = Box{};
  Fill(gBox.Root, WidgetType::PopupPageContainer, item_kind::kDialogRoot, kBoxId, 0);
  gBox.Root.Node.FormatCode = ValueFormat::None;
  Fill(gBox.Title, WidgetType::StaticText, item_kind::kDialogLabel, kTitleId, titleId);
  Fill(gBox.Message, WidgetType::StaticText, item_kind::kDialogLabel, kTextId, textId);
  AppendChildNode(&gBox.Root.Node, &gBox.Title.Node);
  AppendChildNode(&gBox.Root.Node, &gBox.Message.Node);
  const bool single = type == MessageBoxType::Ok;
  Fill(gBox.Buttons[0], WidgetType::TextButton, kButtonKind, single ? kSingleButtonId : kFirstButtonId,
       MessageBoxButtonText(type, 0));
  gBox.Buttons[0].Item.Handler = &FirstButton;
  AppendChildNode(&gBox.Root.Node, &gBox.Buttons[0].Node);
  if (!single) {
    Fill(gBox.Buttons[1], WidgetType::TextButton, kButtonKind, kSecondButtonId, MessageBoxButtonText(type, 1));
    gBox.Buttons[1].Item.Handler = &SecondButton;
    AppendChildNode(&gBox.Root.Node, &gBox.Buttons[1].Node);
  }
  ApplyLayoutTable(&gBox.Root.Node, kBoxLayout);
}

EFI_STRING_ID KeepLiteral(EFI_STRING_ID &id, const CHAR16 *text) {
  const CHAR16 *shown = text != nullptr ? text : u"";
  id = HiiSetStringAllLanguages(gEngineHiiHandle, id, shown);
  return id;
}

}  // namespace

MessageBoxType MessageBoxTypeOf(UINT8 code) {
  switch (code) {
    case static_cast<UINT8>(MessageBoxType::Ok):
      return MessageBoxType::Ok;
    case static_cast<UINT8>(MessageBoxType::YesNo):
      return MessageBoxType::YesNo;
    default:
      return MessageBoxType::OkCancel;
  }
}

EFI_STRING_ID MessageBoxButtonText(MessageBoxType type, UINT8 button) {
  if (type == MessageBoxType::YesNo) {
    return static_cast<EFI_STRING_ID>(button == 0 ? EngineString::Yes : EngineString::No);
  }
  return static_cast<EFI_STRING_ID>(button == 0 ? EngineString::Ok : EngineString::Cancel);
}

void AnswerMessageBox(UINT8 answer) {
  gMessageBoxResult = answer;
  GetEventLoop()->ModalQuit = true;
}

UINT8 ShowMessageBox(EFI_STRING_ID titleId, EFI_STRING_ID textId, MessageBoxType type) {
  gMessageBoxResult = kMessageBoxOtherAnswer;
  // The page shown before the box is the one it returns to.
  SetupNode *before = gLastShownPageNode;
  SetupNodeItem *focus = gFocusItem;
  BuildBox(titleId, textId, type);
  const bool nested = gModalDialogActive;
  gModalDialogActive = true;
  ShowPageNode(&gBox.Root.Node, &gBox.Buttons[0].Item);
  CEventLoop *loop = GetEventLoop();
  loop->ModalQuit = false;
  loop->RunModal();
  gModalDialogActive = nested;
  FreeBox();
  ShowPageNode(before != nullptr ? before : gCurrentFormPageNode, focus);
  return gMessageBoxResult;
}

UINT8 ShowMessageBoxText(const CHAR16 *title, const CHAR16 *text, MessageBoxType type) {
  return ShowMessageBox(KeepLiteral(gLiteralTitleId, title), KeepLiteral(gLiteralTextId, text), type);
}
