#include "ui/runtime/dialogs/password_entry_page.h"

#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/dialog_look.h"
#include "ui/runtime/dialogs/dialog_part.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/dialogs/password_entry.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"

namespace {

// Layout groups: the card, its title, the buttons, and a label and a
// field for each line, by the line's place (the current password's line
// is left out when none is asked for).
enum class PageLook : INT32 {
  Card = 0x7301,
  Title = 0x7302,
  Ok = 0x7303,
  Cancel = 0x7304,
  FirstLabel = 0x7310,  // then the field, then the next line's label ...
};
// Own ids of the nodes that are not fields.
enum class PagePart : UINT32 {
  Root = 24,
  Title = 27,
  CurrentLabel = 30,
  NewLabel = 33,
  ConfirmLabel = 36,
  Ok = 38,
  Cancel = 39,
};

constexpr INT32 kLines = 3;
constexpr INT32 kLabelWidth = 208;
constexpr INT32 kLineHeight = theme::RowHeight + theme::Gap;
constexpr dialog::Card kCard{
    560, dialog::kBodyTop + kLines *kLineHeight + theme::Gap + theme::ButtonHeight + dialog::kInset};
constexpr INT32 kFieldLeft = dialog::kInset + kLabelWidth + theme::Gap;
constexpr INT32 kFieldWidth = kCard.Width - dialog::kInset - kFieldLeft;

constexpr INT32 LineTop(INT32 line) { return dialog::kBodyTop + line * kLineHeight; }
constexpr INT32 LabelLook(INT32 line) { return static_cast<INT32>(PageLook::FirstLabel) + 2 * line; }
constexpr INT32 FieldLook(INT32 line) { return LabelLook(line) + 1; }

template <INT32 Line>
constexpr auto LineGroups() {
  return std::pair{
      layout::Group(LabelLook(Line), layout::Rect(dialog::kInset, LineTop(Line), kLabelWidth, theme::RowHeight),
                    style::Body),
      layout::Group(FieldLook(Line),
                    layout::Rect(kFieldLeft, LineTop(Line) + (theme::RowHeight - theme::FieldHeight) / 2, kFieldWidth,
                                 theme::FieldHeight),
                    style::Field)};
}
constexpr auto kLine0 = LineGroups<0>();
constexpr auto kLine1 = LineGroups<1>();
constexpr auto kLine2 = LineGroups<2>();

constexpr auto kLayout = layout::Layout(layout::Group(PageLook::Card, kCard.Frame(), style::Card),
                                        layout::Group(PageLook::Title, kCard.TitleRect(), style::Title), kLine0.first,
                                        kLine0.second, kLine1.first, kLine1.second, kLine2.first, kLine2.second,
                                        layout::Group(PageLook::Ok, kCard.Button(1), style::DialogButton),
                                        layout::Group(PageLook::Cancel, kCard.Button(0), style::DialogButton));

constexpr CHAR16 kDroppedCharacter = 0x2000;
constexpr CHAR16 kFirstPrintable = 0x20;
constexpr CHAR16 kLastPrintable = 0x7E;

using Part = DialogPart;
struct Line {
  Part Label;
  SetupNode FieldNode;
  SetupNodeItem FieldItem;
  PasswordEntryField Field;
};
struct Page {
  Part Root;
  Part Title;
  Line Lines[kLines];
  Part Ok;
  Part Cancel;
  ControlInfo *Control = nullptr;
  bool CurrentAsked = false;
};
Page gPage;
bool gPageOpen = false;

constexpr PasswordField kFields[kLines] = {PasswordField::Current, PasswordField::New, PasswordField::Confirm};
constexpr PagePart kLabels[kLines] = {PagePart::CurrentLabel, PagePart::NewLabel, PagePart::ConfirmLabel};
constexpr EngineString kLabelTexts[kLines] = {EngineString::EnterCurrentPassword, EngineString::CreateNewPassword,
                                              EngineString::ConfirmNewPassword};

void ClearField(PasswordEntryField &field) {
  if (field.Typed != nullptr) ZeroMem(field.Typed, (field.Maximum + 1) * sizeof(CHAR16));
  FreePoolAndNull(field.Typed);
  field.Length = 0;
}

void ClearEntryFields() {
  for (Line &line : gPage.Lines) {
    ClearField(line.Field);
    RaiseUpdateLevel(&line.FieldNode, UpdateLevel::Content);
  }
  SyncNodeWidget(&gPage.Root.Node);
}

void FreePage() {
  FreeDialogTree(&gPage.Root.Node);
  for (Line &line : gPage.Lines) ClearField(line.Field);
  gPageOpen = false;
}

void BuildEntryPage(ControlInfo *control) {
  FreePage();
  gPage = Page{};
  gPage.Control = control;
  gPage.CurrentAsked = IsCurrentPasswordRequired(*control);
  const UINT64 maximum = GetQuestionMaximum(QuestionOf(*control));
  FillDialogPart(gPage.Root, WidgetType::PopupPageContainer, item_kind::kPasswordDialogRoot,
                 static_cast<INT32>(PageLook::Card), static_cast<UINT32>(PagePart::Root), 0);
  gPage.Root.Node.FormatCode = ValueFormat::None;
  FillDialogPart(gPage.Title, WidgetType::StaticText, item_kind::kDialogLabel, static_cast<INT32>(PageLook::Title),
                 static_cast<UINT32>(PagePart::Title), static_cast<EFI_STRING_ID>(EngineString::EnterPassword));
  AppendChildNode(&gPage.Root.Node, &gPage.Title.Node);
  INT32 place = 0;
  for (INT32 index = 0; index < kLines; ++index) {
    if (kFields[index] == PasswordField::Current && !gPage.CurrentAsked) continue;
    Line &line = gPage.Lines[index];
    FillDialogPart(line.Label, WidgetType::StaticText, item_kind::kDialogLabel, LabelLook(place),
                   static_cast<UINT32>(kLabels[index]), static_cast<EFI_STRING_ID>(kLabelTexts[index]));
    line.Field.Maximum = static_cast<UINT16>(maximum < 0xFFFF ? maximum : 0xFFFF);
    line.FieldItem.Tag = ItemTag::Board;
    line.FieldItem.Kind = item_kind::kPasswordEntryField;
    line.FieldItem.Data = &line.Field;
    line.FieldNode.Item = &line.FieldItem;
    line.FieldNode.TypeCode = WidgetType::EditBox;
    line.FieldNode.NodeId = FieldLook(place);
    line.FieldNode.SubId = static_cast<UINT32>(kFields[index]);
    line.FieldNode.FormatCode = ValueFormat::Password;
    line.FieldNode.PayloadKind = NodePayloadKind::LengthLimits;
    line.FieldNode.HasCallback = true;
    line.FieldNode.Level = UpdateLevel::Content;
    AppendChildNode(&gPage.Root.Node, &line.Label.Node);
    AppendChildNode(&gPage.Root.Node, &line.FieldNode);
    ++place;
  }
  FillDialogPart(gPage.Ok, WidgetType::TextButton, item_kind::kDialogLabel, static_cast<INT32>(PageLook::Ok),
                 static_cast<UINT32>(PagePart::Ok), static_cast<EFI_STRING_ID>(EngineString::Ok));
  gPage.Ok.Item.Handler = &EntryPageOkHandler;
  FillDialogPart(gPage.Cancel, WidgetType::TextButton, item_kind::kDialogLabel, static_cast<INT32>(PageLook::Cancel),
                 static_cast<UINT32>(PagePart::Cancel), static_cast<EFI_STRING_ID>(EngineString::Cancel));
  gPage.Cancel.Item.Handler = &EntryPageCancelHandler;
  AppendChildNode(&gPage.Root.Node, &gPage.Ok.Node);
  AppendChildNode(&gPage.Root.Node, &gPage.Cancel.Node);
  ApplyLayoutTable(&gPage.Root.Node, kLayout);
  gPageOpen = true;
}

PasswordEntryField *FieldOf(SetupNodeItem *item) {
  if (!gPageOpen || item == nullptr || item->Kind != item_kind::kPasswordEntryField) return nullptr;
  for (Line &line : gPage.Lines) {
    if (&line.FieldItem == item) return &line.Field;
  }
  return nullptr;
}

const CHAR16 *Typed(PasswordField field) {
  for (INT32 index = 0; index < kLines; ++index) {
    if (kFields[index] == field) return gPage.Lines[index].Field.Typed;
  }
  return nullptr;
}

void ReturnToFormPage() {
  gPageOpen = false;
  ShowPageNode(gCurrentFormPageNode, gFocusItem);
}

EFI_STRING_ID Id(EngineString string) { return static_cast<EFI_STRING_ID>(string); }

}  // namespace

void OpenPasswordEntry(ControlInfo *control) {
  if (control == nullptr) return;
  BuildEntryPage(control);
  SetupNodeItem *first = nullptr;
  for (Line &line : gPage.Lines) {
    if (line.FieldNode.Parent != nullptr && first == nullptr) first = &line.FieldItem;
  }
  ShowPageNode(&gPage.Root.Node, first);
}

SetupNode *PasswordEntryNode() { return gPageOpen ? &gPage.Root.Node : nullptr; }

SetupNodeItem *PasswordEntryFieldItem(PasswordField field) {
  if (!gPageOpen) return nullptr;
  for (INT32 index = 0; index < kLines; ++index) {
    Line &line = gPage.Lines[index];
    if (kFields[index] == field && line.FieldNode.Parent != nullptr) return &line.FieldItem;
  }
  return nullptr;
}

void EntryPageKey(SetupNodeItem *item, CHAR16 *character, bool backspace) {
  PasswordEntryField *field = FieldOf(item);
  if (field == nullptr) return;
  if (backspace) {
    if (field->Length > 0) field->Typed[--field->Length] = 0;
    return;
  }
  if (character == nullptr || !KeepPasswordCharacter(character)) return;
  if (field->Typed == nullptr) {
    field->Typed = static_cast<CHAR16 *>(AllocateZeroPool((field->Maximum + 1) * sizeof(CHAR16)));
    if (field->Typed == nullptr) return;
  }
  if (field->Length >= field->Maximum) return;
  field->Typed[field->Length++] = *character;
}

bool KeepPasswordCharacter(CHAR16 *character) {
  if (*character >= kFirstPrintable && *character <= kLastPrintable) return true;
  *character = kDroppedCharacter;
  return false;
}

void EntryPageOkHandler(SetupNodeItem *, void *, UINT32, void *) {
  if (!gPageOpen || gPage.Control == nullptr) return;
  ControlInfo &control = *gPage.Control;
  const PasswordEntryResult result = ApplyPasswordEntry(
      control, {Typed(PasswordField::Current), Typed(PasswordField::New), Typed(PasswordField::Confirm)});
  ClearEntryFields();
  switch (result) {
    case PasswordEntryResult::Applied:
      UpdateChildConditions(gCurrentFormPageNode);
      ReturnToFormPage();
      return;
    case PasswordEntryResult::ConfirmClear:
      // Yes clears the password; a refusal of the clear is told as any other.
      if (ShowMessageBox(Id(EngineString::WarningTitle), Id(EngineString::ClearOldPasswordQuestion),
                         MessageBoxType::YesNo) == kMessageBoxFirstButton) {
        if (!EFI_ERROR(ClearPassword(control))) {
          UpdateChildConditions(gCurrentFormPageNode);
          ReturnToFormPage();
          return;
        }
        ShowMessageBox(Id(EngineString::ErrorTitle), Id(EngineString::InvalidPassword), MessageBoxType::Ok);
      }
      return;
    case PasswordEntryResult::WrongCurrent:
      if (ShowMessageBox(Id(EngineString::ErrorTitle), Id(EngineString::InvalidCurrentPasswordRetry),
                         MessageBoxType::YesNo) != kMessageBoxFirstButton)
        ReturnToFormPage();
      return;
    case PasswordEntryResult::Invalid:
    default:
      ShowMessageBox(Id(EngineString::ErrorTitle), Id(EngineString::InvalidPassword), MessageBoxType::Ok);
      return;
  }
}

void EntryPageCancelHandler(SetupNodeItem *item, void *, UINT32, void *) {
  if (reinterpret_cast<UINTN>(item) == ~UINTN{0}) return;
  for (Line &line : gPage.Lines) ClearField(line.Field);
  ReturnToFormPage();
}
