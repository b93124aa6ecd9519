// The information pop-up's tree, built again for every list. Its nodes
// live in one static record; a build releases the widgets of the last one
// first, so the page layer never holds a pop-up bound to old items.
#include "ui/runtime/dialogs/info_popup.h"

#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/dialog_look.h"
#include "ui/runtime/dialogs/dialog_part.h"
#include "ui/runtime/dialogs/option_list_state.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"

SetupNode *gInfoPopupNode = nullptr;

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

using Part = DialogPart;
struct Popup {
  Part Root;
  Part Title;
  Part Help;
  Part Divider;
  Part List;
  Part Ok;
  Part Cancel;
  // The question the list belongs to, as its value, and as its help for a
  // list that comes without one.
  SetupNodeItem Question;
  SetupNodeItem QuestionHelp;
};
Popup gPopup;
bool gBuilt = false;

// The copy kept for the next build; Tag None when there is none.
SetupNodeItem gKeptQuestion;

// Both buttons leave the list without a choice.
void LeaveWithoutChoice(SetupNodeItem *, void *, UINT32, void *) {
  gOptionList.Chosen = false;
  if (gModalDialogActive) GetEventLoop()->ModalQuit = true;
}

// A copy of an engine question's item as kind, owning nothing: the
// question's record stays the engine's.
SetupNodeItem QuestionItem(const SetupNodeItem &question, UINT32 kind) {
  SetupNodeItem copy;
  copy.Tag = question.Tag;
  copy.Kind = kind;
  copy.Data = question.Data;
  copy.State = question.State;
  copy.EnginePageIndex = question.EnginePageIndex;
  return copy;
}

}  // namespace

void FreeInfoPopup() {
  if (!gBuilt) return;
  FreeDialogTree(&gPopup.Root.Node);
}

void BuildInfoPopup() {
  FreeInfoPopup();
  gPopup = Popup{};
  FillDialogPart(gPopup.Root, WidgetType::PopupPageContainer, kPopupKind, PopupNode::Root, 0);
  gPopup.Root.Node.FormatCode = ValueFormat::None;
  FillDialogPart(gPopup.Title, WidgetType::StaticText, item_kind::kDialogLabel, PopupNode::Title,
                 static_cast<EFI_STRING_ID>(EngineString::SelectFileSystem));
  FillDialogPart(gPopup.Help, WidgetType::StaticText, item_kind::kDialogLabel, PopupNode::Help, 0);
  FillDialogPart(gPopup.Divider, WidgetType::Divider, item_kind::kBoardStatic, PopupNode::Divider, 0);
  gPopup.Divider.Node.FormatCode = ValueFormat::None;
  FillDialogPart(gPopup.List, WidgetType::OptionList, item_kind::kOptionListRows, PopupNode::List, 0);
  // Its rows come from the option-list state; a record would be taken
  // for a board list's.
  gPopup.List.Item.Data = nullptr;
  gPopup.List.Node.PayloadKind = NodePayloadKind::OptionList;
  gPopup.List.Node.FormatCode = ValueFormat::OneOf;
  FillDialogPart(gPopup.Ok, WidgetType::TextButton, item_kind::kDialogLabel, PopupNode::Ok,
                 static_cast<EFI_STRING_ID>(EngineString::Ok));
  gPopup.Ok.Item.Handler = &LeaveWithoutChoice;
  FillDialogPart(gPopup.Cancel, WidgetType::TextButton, item_kind::kDialogLabel, PopupNode::Cancel,
                 static_cast<EFI_STRING_ID>(EngineString::Cancel));
  gPopup.Cancel.Item.Handler = &LeaveWithoutChoice;
  for (Part *part : {&gPopup.Title, &gPopup.Help, &gPopup.Divider, &gPopup.List, &gPopup.Ok, &gPopup.Cancel})
    AppendChildNode(&gPopup.Root.Node, &part->Node);
  ApplyLayoutTable(&gPopup.Root.Node, kLayout);
  gBuilt = true;
  gInfoPopupNode = &gPopup.Root.Node;
  if (gKeptQuestion.Tag != ItemTag::None) FillInfoPopup(gInfoPopupNode, &gKeptQuestion);
}

void FillInfoPopup(SetupNode *node, const SetupNodeItem *item) {
  if (item == nullptr || item->Tag != ItemTag::Engine || item->Data == nullptr) {
    gKeptQuestion = SetupNodeItem{};
    gPopup.Question = SetupNodeItem{};
    gPopup.QuestionHelp = SetupNodeItem{};
    return;
  }
  const SetupNodeItem question = QuestionItem(*item, item_kind::kValue);
  bool filled = false;
  ForEachNode(node, [&](SetupNode *each) {
    if (each == &gPopup.List.Node) filled = true;
  });
  if (filled) {
    gPopup.Question = question;
    gPopup.QuestionHelp = QuestionItem(*item, item_kind::kHelp);
  }
  gKeptQuestion = question;
}

const SetupNodeItem *InfoPopupQuestion() {
  return gBuilt && gPopup.Question.Tag != ItemTag::None ? &gPopup.Question : nullptr;
}

void SetOptionListTexts(EFI_STRING_ID title, EFI_STRING_ID help) {
  if (!gBuilt) return;
  gPopup.Title.Text.StringId = title != 0 ? title : static_cast<EFI_STRING_ID>(EngineString::SelectFileSystem);
  gPopup.Help.Text.StringId = help;
  gPopup.Help.Item.Data = &gPopup.Help.Text;
  gPopup.Help.Node.Item = &gPopup.Help.Item;
  // A list without help of its own shows its question's.
  if (help == 0 && gPopup.QuestionHelp.Tag != ItemTag::None) gPopup.Help.Node.Item = &gPopup.QuestionHelp;
  RaiseUpdateLevel(&gPopup.Title.Node, UpdateLevel::Text);
  RaiseUpdateLevel(&gPopup.Help.Node, UpdateLevel::Text);
}

SetupNodeItem *InfoPopupListItem() { return gBuilt ? &gPopup.List.Item : nullptr; }
