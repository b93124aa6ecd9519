// The message pop-up's nodes live in one static record: a box is small and
// at most one is up, so building again only refills the record.
#include "ui/runtime/dialogs/message_popup.h"

#include "engine/forms/text/message_box_control.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/dialog_look.h"
#include "ui/runtime/dialogs/dialog_part.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"

SetupNode *gMessagePopupNode = nullptr;

namespace {

// Layout groups of the pop-up's nodes.
enum class BoxNode : INT32 {
  Card = 0x7101,
  Title = 0x7102,
  Text = 0x7103,
  FirstButton = 0x7104,
  SecondButton = 0x7105,
  SingleButton = 0x7106,
};

constexpr dialog::Card kCard{520, 240};

constexpr auto kLayout = layout::Layout(
    layout::Group(BoxNode::Card, kCard.Frame(), style::Card),
    layout::Group(BoxNode::Title, kCard.TitleRect(), style::Title),
    layout::Group(BoxNode::Text, kCard.Line(dialog::kBodyTop, kCard.ButtonTop() - dialog::kBodyTop - theme::Gap),
                  style::Help),
    layout::Group(BoxNode::FirstButton, kCard.Button(1), style::DialogButton),
    layout::Group(BoxNode::SecondButton, kCard.Button(0), style::DialogButton),
    layout::Group(BoxNode::SingleButton, kCard.CentredButton(), style::DialogButton));

using Part = DialogPart;

struct Popup {
  Part Root;
  Part Title;
  Part Text;
  Part Buttons[2];
};
Popup gPopup;
MessagePopupContent gShown;

void ReturnToFormPage() { ShowPageNode(gCurrentFormPageNode, gFocusItem); }

void Pressed(UINT8 button) {
  const UINT32 action = gShown.ActionCode;
  if (action == kMessageBoxAnswerAction) {
    AnswerMessageBox(button);
    return;
  }
  void (*handler)(UINT32) = button == 0 ? gBoardPages.MessagePopupFirstButton : gBoardPages.MessagePopupSecondButton;
  if (handler != nullptr) {
    handler(action);
  } else {
    ReturnToFormPage();
  }
}

void FirstButton(SetupNodeItem *, void *, UINT32, void *) { Pressed(0); }
void SecondButton(SetupNodeItem *, void *, UINT32, void *) { Pressed(1); }

}  // namespace

void FreeMessagePopup() {
  if (gMessagePopupNode == nullptr) return;
  FreeDialogTree(gMessagePopupNode);
}

SetupNode *BuildMessagePopup(const MessagePopupContent &content) {
  FreeMessagePopup();
  gPopup = Popup{};
  gShown = content;
  FillDialogPart(gPopup.Root, WidgetType::PopupPageContainer, item_kind::kDialogRoot, static_cast<INT32>(BoxNode::Card),
                 static_cast<UINT32>(MessagePopupPart::Root), 0);
  gPopup.Root.Node.FormatCode = ValueFormat::None;
  FillDialogPart(gPopup.Title, WidgetType::StaticText, item_kind::kDialogLabel, static_cast<INT32>(BoxNode::Title),
                 static_cast<UINT32>(MessagePopupPart::Title), content.Title);
  FillDialogPart(gPopup.Text, WidgetType::StaticText, item_kind::kDialogLabel, static_cast<INT32>(BoxNode::Text),
                 static_cast<UINT32>(MessagePopupPart::Text), content.Text);
  AppendChildNode(&gPopup.Root.Node, &gPopup.Title.Node);
  AppendChildNode(&gPopup.Root.Node, &gPopup.Text.Node);
  const bool single = content.SecondButton == 0;
  FillDialogPart(gPopup.Buttons[0], WidgetType::TextButton, item_kind::kBoardButton,
                 static_cast<INT32>(single ? BoxNode::SingleButton : BoxNode::FirstButton),
                 static_cast<UINT32>(MessagePopupPart::FirstButton), content.FirstButton);
  gPopup.Buttons[0].Item.Handler = &FirstButton;
  AppendChildNode(&gPopup.Root.Node, &gPopup.Buttons[0].Node);
  if (!single) {
    FillDialogPart(gPopup.Buttons[1], WidgetType::TextButton, item_kind::kBoardButton,
                   static_cast<INT32>(BoxNode::SecondButton), static_cast<UINT32>(MessagePopupPart::SecondButton),
                   content.SecondButton);
    gPopup.Buttons[1].Item.Handler = &SecondButton;
    AppendChildNode(&gPopup.Root.Node, &gPopup.Buttons[1].Node);
  }
  ApplyLayoutTable(&gPopup.Root.Node, kLayout);
  gMessagePopupNode = &gPopup.Root.Node;
  return gMessagePopupNode;
}

void FillMessagePopup(const MessageBoxRecord &record, UINT32 actionCode) {
  if (gBoardPages.FillMessagePopup != nullptr) {
    gBoardPages.FillMessagePopup(&record, actionCode);
    return;
  }
  BuildMessagePopup({.Title = record.Title,
                     .Text = record.Message,
                     .FirstButton = static_cast<EFI_STRING_ID>(EngineString::Ok),
                     .SecondButton = static_cast<EFI_STRING_ID>(EngineString::Cancel),
                     .ActionCode = actionCode});
}

void ShowConfirmation(const MessageBoxRecord &record, UINT32 actionCode) {
  FillMessagePopup(record, actionCode);
  ShowPageNode(gMessagePopupNode, nullptr);
}

const MessagePopupContent &MessagePopupShown() { return gShown; }

SetupNodeItem *MessagePopupButtonItem(UINT8 button) {
  if (gMessagePopupNode == nullptr || button > 1) return nullptr;
  if (button == 1 && gShown.SecondButton == 0) return nullptr;
  return &gPopup.Buttons[button].Item;
}
