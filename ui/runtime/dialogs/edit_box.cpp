// The edit box pop-up, built again for every box.
#include "ui/runtime/dialogs/edit_box.h"

#include "engine/core/hook_defaults/key_actions.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/package_strings.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/dialog_look.h"
#include "ui/runtime/dialogs/dialog_part.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/views/control.h"

EditBoxState gEditBox;

namespace {

// The box's nodes, by their own ids; each has a layout group of that id.
enum class BoxNode : INT32 {
  Root = 0x9000,
  Title = 0x9004,
  Prompt = 0x9005,
  Entry = 0x9006,
  Ok = 0x9007,
  Cancel = 0x9008,
};

constexpr dialog::Card kCard{520, 208};
constexpr INT32 kPromptTop = dialog::kBodyTop;
constexpr INT32 kEntryTop = kPromptTop + theme::RowHeight;

constexpr auto kLayout =
    layout::Layout(layout::Group(BoxNode::Root, kCard.Frame(), style::Card),
                   layout::Group(BoxNode::Title, kCard.TitleRect(), style::Title),
                   layout::Group(BoxNode::Prompt, kCard.Line(kPromptTop, theme::RowHeight), style::Help),
                   layout::Group(BoxNode::Entry, kCard.Line(kEntryTop, theme::FieldHeight), style::Field),
                   layout::Group(BoxNode::Ok, kCard.Button(1), style::DialogButton),
                   layout::Group(BoxNode::Cancel, kCard.Button(0), style::DialogButton));

using Part = DialogPart;
struct Box {
  Part Root;
  Part Title;
  Part Prompt;
  Part Entry;
  Part Ok;
  Part Cancel;
};
Box gBox;

void Cancel(SetupNodeItem *, void *, UINT32, void *) { GetEventLoop()->ModalQuit = true; }

// The entry reports its text as on Enter; its commit ends the box.
void Ok(SetupNodeItem *, void *, UINT32, void *) {
  CControl *entry = gBox.Entry.Node.Widget;
  if (entry == nullptr || !entry->OnKey(static_cast<UINT32>(KeyAction::Enter))) GetEventLoop()->ModalQuit = true;
}

void FreeBox() { FreeDialogTree(&gBox.Root.Node); }

// The caller's string (of the engine without a package) becomes the text
// of the box's own engine string; without one the own text stays.
EFI_STRING_ID KeepText(EngineString kept, EFI_HII_HANDLE package, EFI_STRING_ID id) {
  const auto own = static_cast<EFI_STRING_ID>(kept);
  if (id == 0) return own;
  PoolPtr<CHAR16> text(GetHiiStringCopy(package != nullptr ? package : gEngineHiiHandle, id, nullptr));
  if (text) HiiSetStringAllLanguages(gEngineHiiHandle, own, text.get());
  return own;
}

void BuildEditBox(EFI_STRING_ID title, EFI_STRING_ID prompt) {
  FreeBox();
  gBox = Box{};
  FillDialogPart(gBox.Root, WidgetType::PopupPageContainer, item_kind::kDialogRoot, BoxNode::Root, 0);
  gBox.Root.Node.FormatCode = ValueFormat::None;
  FillDialogPart(gBox.Title, WidgetType::StaticText, item_kind::kBoardLabel, BoxNode::Title, title);
  FillDialogPart(gBox.Prompt, WidgetType::StaticText, item_kind::kBoardLabel, BoxNode::Prompt, prompt);
  FillDialogPart(gBox.Entry, WidgetType::EditBox, item_kind::kEditBoxEntry, BoxNode::Entry, 0);
  gBox.Entry.Node.PayloadKind = NodePayloadKind::LengthLimits;
  FillDialogPart(gBox.Ok, WidgetType::TextButton, item_kind::kBoardButton, BoxNode::Ok,
                 static_cast<EFI_STRING_ID>(EngineString::Ok));
  gBox.Ok.Item.Handler = &Ok;
  FillDialogPart(gBox.Cancel, WidgetType::TextButton, item_kind::kBoardButton, BoxNode::Cancel,
                 static_cast<EFI_STRING_ID>(EngineString::Cancel));
  gBox.Cancel.Item.Handler = &Cancel;
  for (Part *part : {&gBox.Title, &gBox.Prompt, &gBox.Entry, &gBox.Ok, &gBox.Cancel})
    AppendChildNode(&gBox.Root.Node, &part->Node);
  ApplyLayoutTable(&gBox.Root.Node, kLayout);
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

SetupNode *EditBoxNode() { return &gBox.Root.Node; }

void ShowEditBox(EFI_HII_HANDLE package, EFI_STRING_ID titleId, EFI_STRING_ID textId, CHAR16 *buffer, UINTN size) {
  if (buffer == nullptr || size == 0) return;
  gEditBox = {buffer, size};
  BuildEditBox(KeepText(EngineString::EditBoxTitle, package, titleId),
               KeepText(EngineString::EditBoxPrompt, package, textId));

  SetupNode *before = PageBeforeDialog(&gBox.Root.Node);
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
  ShowPageNode(before, focus);
}
