// The rows show only the entries that have a name (hidden options have
// none), so each row remembers the entry it stands for: the entry booted
// is always the one whose name was chosen.
#include "board/boot_popup/boot_menu_popup.h"

#include "engine/core/boot/boot_launch.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/gop_modes.h"
#include "engine/core/util/debug.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/dialog_look.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/screen.h"
#include "ui/runtime/setup/board_list.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/page_table.h"

// Owned here: FreePopup releases the tree and BuildBootMenuPopup sets it anew. Null while no
// pop-up is built.
SetupNode *gBootMenuPopupNode = nullptr;
// Counts hidden entries too, so it is an upper bound for the rows shown and not their number.
UINT16 gBootMenuCount = 0;

namespace {

// The nodes' own ids. The table uses them to link children to the root, while the layout and the
// lookup of the list go by the shifted ids from Look.
enum class Row : UINT32 {
  Root = 40960,
  Title = 40964,
  Divider = 40965,
  List = 40967,
  Cancel = 40968,
};
constexpr INT32 kLayoutOffset = 9;
// The layout id of a row lies a fixed step above its own id: the list, 40967, has 40976.
constexpr INT32 Look(Row row) { return static_cast<INT32>(row) + kLayoutOffset; }
constexpr UINT32 Id(Row row) { return static_cast<UINT32>(row); }

// The root comes first with parent 0, and the other rows name it as their parent. The title and
// Cancel carry string ids; the list has none, as its texts come from gList.
constexpr PageTableRow kRows[] = {
    {nullptr, 0, ValueFormat::None, WidgetType::PopupPageContainer, 0, Id(Row::Root), Look(Row::Root)},
    {nullptr, static_cast<UINT16>(EngineString::BootMenuTitle), ValueFormat::Text, WidgetType::StaticText,
     Id(Row::Root), Id(Row::Title), Look(Row::Title)},
    {nullptr, 0, ValueFormat::None, WidgetType::Divider, Id(Row::Root), Id(Row::Divider), Look(Row::Divider)},
    {nullptr, 0, ValueFormat::OneOf, WidgetType::OptionList, Id(Row::Root), Id(Row::List), Look(Row::List)},
    {ReturnToCurrentPage, static_cast<UINT16>(EngineString::Cancel), ValueFormat::Text, WidgetType::TextButton,
     Id(Row::Root), Id(Row::Cancel), Look(Row::Cancel)},
};

UINT32 KindOf(const PageTableRow &row) {
  switch (static_cast<Row>(row.OwnId)) {
    case Row::Root:
      return kPageRootKind;
    case Row::Title:
      return item_kind::kBoardLabel;
    case Row::List:
      return item_kind::kBoardList;
    case Row::Cancel:
      return item_kind::kBoardButton;
    default:
      // The divider ends up here.
      return item_kind::kBoardStatic;
  }
}

constexpr INT32 kCardWidth = 480;
constexpr INT32 kCardHeight = 360;
constexpr INT32 kInner = kCardWidth - 2 * theme::CardPadding;
constexpr INT32 kDividerTop = theme::CardPadding + theme::RowHeight + theme::Gap;
constexpr INT32 kListTop = kDividerTop + theme::DividerHeight + theme::Gap;
// The button is placed up from the lower edge of the card, while the title, divider and list are
// placed down from the top. The list takes the height left between them, less one gap.
constexpr INT32 kButtonsTop = kCardHeight - theme::CardPadding - theme::ButtonHeight;

constexpr auto kLayout = layout::Layout(
    layout::Group(Look(Row::Root), layout::Centred(kCardWidth, kCardHeight), style::Card),
    layout::Group(Look(Row::Title), layout::Rect(theme::CardPadding, theme::CardPadding, kInner, theme::RowHeight),
                  style::Title),
    layout::Group(Look(Row::Divider), layout::Rect(theme::CardPadding, kDividerTop, kInner, theme::DividerHeight),
                  style::Separator),
    layout::Group(Look(Row::List),
                  layout::Rect(theme::CardPadding, kListTop, kInner, kButtonsTop - kListTop - theme::Gap), style::Row),
    layout::Group(Look(Row::Cancel),
                  layout::Rect(kCardWidth - theme::CardPadding - theme::ButtonWidth, kButtonsTop, theme::ButtonWidth,
                               theme::ButtonHeight),
                  style::DialogButton));

// The rows shown: each row's name and the entry it boots.
struct BootRows {
  // Owns the array only; the names it points to are not released with it.
  PoolPtr<const CHAR16 *> Names;
  PoolPtr<UINT16> Entries;
  // Rows filled so far, which is also the next free index in both arrays.
  UINT16 Count = 0;
};
BootRows gRows;
// Its Texts points into gRows.Names, so the two have to be changed together. The list node keeps
// the address of this record.
BoardListRecord gList;

void CollectRows() {
  gRows = BootRows{};
  // The record is emptied along with the rows, since its texts lay in the array just released. The
  // early returns below then leave an empty list and no stale pointer.
  gList.Texts = nullptr;
  gList.Count = 0;
  if (gBootMenuCount == 0) return;
  // Both arrays are sized for the case that no entry is hidden.
  gRows.Names.reset(static_cast<const CHAR16 **>(AllocateZeroPool(sizeof(const CHAR16 *) * gBootMenuCount)));
  gRows.Entries.reset(static_cast<UINT16 *>(AllocateZeroPool(sizeof(UINT16) * gBootMenuCount)));
  if (!gRows.Names || !gRows.Entries) return;
  for (UINT16 entry = 0; entry < gBootMenuCount; ++entry) {
    const CHAR16 *name = GetBootNowOptionName(entry, 0, TRUE);
    if (name == nullptr) continue;  // a hidden option
    // Names and Entries advance together, and only for named entries. With entries 0 and 2 named
    // and 1 hidden, Entries holds 0 and 2, so row 1 boots entry 2.
    gRows.Names[gRows.Count] = name;
    gRows.Entries[gRows.Count] = entry;
    ++gRows.Count;
  }
  gList.Texts = gRows.Names.get();
  gList.Count = gRows.Count;
}

// The booted image gets the screen, and the pointer as the firmware left it.
void BootFromSetup(UINT16 entry) {
  // Zero stays as the sign that no size is known, and the mode is then left alone after the boot.
  UINTN width = 0;
  UINTN height = 0;
  GetScreenSize(&width, &height);
  CScreen *screen = GetScreen();
  // Captured before the booted image can draw over the setup, for the flush at the end.
  if (screen != nullptr) screen->CaptureToBackBuffer();
  constexpr UINT32 kPointerAbsolute = 3;
  // Decided once, so the pointer is enabled again afterwards exactly when it was disabled before.
  const bool pointer = GetEventLoop()->PointerSource != nullptr && gPointerProtocol != nullptr;
  if (pointer) {
    gPointerProtocol->Disable(gPointerProtocol);
    gPointerProtocol->Hide(gPointerProtocol);
  }
  // The rest of the function runs only if the booted image gives control back.
  BootNthOption(entry, 1);
  if (pointer) {
    gPointerProtocol->SetMode(gPointerProtocol, kPointerAbsolute);
    gPointerProtocol->Enable(gPointerProtocol);
  }
  // The image may have changed the graphics mode, so the mode comes back before the screen is
  // flushed into it.
  if (width != 0 && height != 0) SetNearestGopMode(width, height);
  if (screen != nullptr) screen->Flush();
}

void FreePopup() {
  if (gBootMenuPopupNode == nullptr) return;
  // The widgets go before the nodes they hang on. The pointer is cleared last, so a second call
  // does nothing.
  ReleaseNodeWidgets(gBootMenuPopupNode);
  FreeNodeTree(gBootMenuPopupNode);
  gBootMenuPopupNode = nullptr;
}

}  // namespace

void BuildBootMenuPopup() {
  FreePopup();
  SetupNode *root = nullptr;
  // One root is expected; with any other result gBootMenuPopupNode stays null and
  // OpenBootMenuPopup shows nothing.
  if (BuildPageTable(kRows, KindOf, kLayout, {&root, 1}) != 1 || root == nullptr) return;
  if (SetupNode *list = FindNodeById(root, Look(Row::List))) {
    // The record starts without texts even if CollectRows has already run; the list gets them when
    // it calls back with kBoardListFill. The rows in gRows are left as they are.
    gList = BoardListRecord{};
    gList.Callback = BootMenuListCallback;
    list->Item->Data = &gList;
    list->PayloadKind = NodePayloadKind::OptionList;
    list->HasCallback = true;
  }
  gBootMenuPopupNode = root;
}

void OpenBootMenuPopup() {
  // Counted first, because CollectRows sizes its arrays and its loop by this number.
  gBootMenuCount = CountBootEntries();
  CollectRows();
  // Tests the rows and not the entries, so the message also appears when every entry is hidden.
  if (gRows.Count == 0) {
    ShowMessageBox(static_cast<EFI_STRING_ID>(EngineString::BootMenuTitle),
                   static_cast<EFI_STRING_ID>(EngineString::NoBootDevice), MessageBoxType::Ok);
    return;
  }
  BuildBootMenuPopup();
  if (gBootMenuPopupNode != nullptr) ShowPageNode(gBootMenuPopupNode, nullptr);
}

INT32 BootMenuListCallback(SetupNodeItem *, INT32 *choice) {
  if (choice == nullptr) return 0;
  // Tested before the range check, which would take this negative value for a wish to close the
  // pop-up.
  if (*choice == kBoardListFill) {
    CollectRows();
    return 0;
  }
  if (*choice < 0 || *choice >= gRows.Count || !gRows.Entries) {
    ReturnToCurrentPage(nullptr, nullptr, 0, nullptr);
    return 0;
  }
  DebugTrace(0, "Foyer: boot menu pop-up boots entry %d\n", gRows.Entries[*choice]);
  // The row is translated to its entry here; passing the row itself would boot the wrong entry as
  // soon as a hidden one precedes it.
  BootFromSetup(gRows.Entries[*choice]);
  // Back from the boot, the form page is shown with its focus item, unlike the Cancel path, which
  // passes none.
  ShowPageNode(gCurrentFormPageNode, gFocusItem);
  return 0;
}

void ReturnToCurrentPage(SetupNodeItem *, void *, UINT32, void *) { ShowPageNode(gCurrentFormPageNode, nullptr); }
