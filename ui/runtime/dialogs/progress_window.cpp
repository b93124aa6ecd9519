#include "ui/runtime/dialogs/progress_window.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/package_strings.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/dialog_look.h"
#include "ui/runtime/dialogs/dialog_part.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

namespace {

// The window's nodes by their own ids, each with its layout group.
enum class WindowNode : INT32 {
  Root = 69,
  Title = 72,
  Text = 73,
  Percent = 74,
  Bar = 75,
};

constexpr dialog::Card kCard{520, 200};
constexpr INT32 kTextTop = dialog::kBodyTop;
constexpr INT32 kBarTop = kTextTop + theme::RowHeight + theme::Gap;
constexpr INT32 kBarHeight = theme::Space(3);
constexpr INT32 kPercentTop = kBarTop + kBarHeight + theme::Gap;

constexpr auto kLayout =
    layout::Layout(layout::Group(WindowNode::Root, kCard.Frame(), style::Card),
                   layout::Group(WindowNode::Title, kCard.TitleRect(), style::Title),
                   layout::Group(WindowNode::Text, kCard.Line(kTextTop, theme::RowHeight), style::Body),
                   layout::Group(WindowNode::Bar, kCard.Line(kBarTop, kBarHeight),
                                 layout::Props(layout::Set(layout::Id::BackgroundColor, theme::Field),
                                               layout::Set(layout::Id::TextColor, theme::Accent))),
                   layout::Group(WindowNode::Percent, kCard.Line(kPercentTop, theme::RowHeight), style::Help));

// Modes of the pointer's mode member, which the setup starts in mode 3:
// no pointer input while the window is up, then mode 2.
constexpr UINT32 kPointerInputOff = 0;
constexpr UINT32 kPointerInputSetup = 2;
constexpr UINTN kPercentTextSize = 64;
constexpr UINT8 kPercentMask = 0xFF;

using Part = DialogPart;
struct Window {
  Part Root;
  Part Title;
  Part Text;
  Part Percent;
  SetupNode BarNode;
  SetupNodeItem BarItem;
  ProgressValueRecord Bar;
};
Window gWindow;
bool gWindowUp = false;
// Every update shows its percentage under this one string.
EFI_STRING_ID gPercentString = 0;

void FreeWindow() {
  FreeDialogTree(&gWindow.Root.Node);
  gWindowUp = false;
}

void BuildWindow() {
  FreeWindow();
  gWindow = Window{};
  FillDialogPart(gWindow.Root, WidgetType::PageContainer, item_kind::kProgressRoot, WindowNode::Root, 0,
                 DialogPartInput::None);
  gWindow.Root.Node.FormatCode = ValueFormat::None;
  FillDialogPart(gWindow.Title, WidgetType::StaticText, item_kind::kDialogLabel, WindowNode::Title,
                 static_cast<EFI_STRING_ID>(EngineString::ProgressBoxTitle), DialogPartInput::None);
  FillDialogPart(gWindow.Text, WidgetType::StaticText, item_kind::kDialogLabel, WindowNode::Text,
                 static_cast<EFI_STRING_ID>(EngineString::ProgressBoxText), DialogPartInput::None);
  FillDialogPart(gWindow.Percent, WidgetType::StaticText, item_kind::kDialogLabel, WindowNode::Percent, 0,
                 DialogPartInput::None);
  gWindow.BarItem.Tag = ItemTag::Board;
  gWindow.BarItem.Kind = item_kind::kProgressBar;
  gWindow.BarItem.Data = &gWindow.Bar;
  gWindow.BarNode.Item = &gWindow.BarItem;
  gWindow.BarNode.TypeCode = WidgetType::ProgressBar;
  gWindow.BarNode.NodeId = static_cast<INT32>(WindowNode::Bar);
  gWindow.BarNode.SubId = static_cast<UINT32>(WindowNode::Bar);
  gWindow.BarNode.FormatCode = ValueFormat::Int64;
  gWindow.BarNode.PayloadKind = NodePayloadKind::ProgressBar;
  gWindow.BarNode.Level = UpdateLevel::Content;
  AppendChildNode(&gWindow.Root.Node, &gWindow.Title.Node);
  AppendChildNode(&gWindow.Root.Node, &gWindow.Text.Node);
  AppendChildNode(&gWindow.Root.Node, &gWindow.BarNode);
  AppendChildNode(&gWindow.Root.Node, &gWindow.Percent.Node);
  ApplyLayoutTable(&gWindow.Root.Node, kLayout);
  gWindowUp = true;
}

// The caller's texts go into the window's own engine strings.
void SetTexts(const CHAR16 *title, const CHAR16 *text) {
  if (title != nullptr)
    HiiSetStringAllLanguages(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::ProgressBoxTitle), title);
  if (text != nullptr)
    HiiSetStringAllLanguages(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::ProgressBoxText), text);
  RaiseUpdateLevel(&gWindow.Title.Node, UpdateLevel::Text);
  RaiseUpdateLevel(&gWindow.Text.Node, UpdateLevel::Text);
}

void SetPercent(UINT64 percent) {
  gWindow.Bar.Percent = static_cast<UINT32>(percent & kPercentMask);
  RaiseUpdateLevel(&gWindow.BarNode, UpdateLevel::Content);
}

void ShowPercentText(UINT64 percent) {
  PoolPtr<CHAR16> label(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::ProgressLabel), nullptr));
  CHAR16 text[kPercentTextSize] = {};
  UnicodeSPrint(text, sizeof(text), u"%s %d%%", label ? label.get() : u"", static_cast<int>(percent & kPercentMask));
  gPercentString = HiiSetStringAllLanguages(gEngineHiiHandle, gPercentString, text);
  gWindow.Percent.Text.StringId = gPercentString;
  RaiseUpdateLevel(&gWindow.Percent.Node, UpdateLevel::Text);
}

void SetPointerInput(UINT32 mode, bool cursorShown) {
  if (gPointerProtocol != nullptr) gPointerProtocol->SetMode(gPointerProtocol, mode);
  CController *cursor = GetRootController()->Cursor;
  if (cursor != nullptr && cursor->GetView() != nullptr) cursor->GetView()->SetVisible(cursorShown);
}

// One turn of the nested loop with the window shown.
void RunOneTurn() {
  gModalDialogActive = true;
  ShowPageNode(&gWindow.Root.Node, nullptr);
  CEventLoop *loop = GetEventLoop();
  loop->ModalQuit = false;
  loop->RunModal();
  gModalDialogActive = false;
}

}  // namespace

EFI_STATUS RedrawProgressPopup(UINT64 percent) {
  if (!gWindowUp) return EFI_NOT_READY;
  SetPercent(percent);
  ShowPercentText(percent);
  ShowPageNode(&gWindow.Root.Node, nullptr);
  GetEventLoop()->Redraw();
  return EFI_SUCCESS;
}

SetupNode *ProgressWindowNode() { return gWindowUp ? &gWindow.Root.Node : nullptr; }

EFI_STRING_ID ProgressPercentStringId() { return gPercentString; }

EFI_STATUS ShowProgressPopup(UINT8 action, const CHAR16 *title, const CHAR16 *text, UINT64 percent, void **handle) {
  if (gST == nullptr || gST->ConOut == nullptr) return EFI_NOT_READY;
  switch (static_cast<ProgressAction>(action)) {
    case ProgressAction::Open:
      BuildWindow();
      SetTexts(title, text);
      SetPercent(percent);
      SetPointerInput(kPointerInputOff, false);
      break;
    case ProgressAction::Update:
      if (!gWindowUp) BuildWindow();
      SetTexts(title, text);
      if (handle == nullptr) return EFI_UNSUPPORTED;
      SetPercent(percent);
      ShowPercentText(percent);
      break;
    case ProgressAction::Close:
      SetPointerInput(kPointerInputSetup, true);
      gModalDialogActive = false;
      FreeWindow();
      ShowPageNode(gCurrentFormPageNode, gFocusItem);
      return EFI_SUCCESS;
    default:
      return EFI_SUCCESS;
  }
  // Exactly one pass of the nested loop.
  gModalLeaveRequest = kModalLeave;
  RunOneTurn();
  gModalLeaveRequest = 0;
  return EFI_SUCCESS;
}
