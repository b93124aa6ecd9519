#include "board/front_page/front_pages.h"

#include <algorithm>
#include <new>
#include <vector>

#include "board/actions/boot_priority_order.h"
#include "board/actions/confirmations.h"
#include "board/advanced_mode/frame_buttons.h"
#include "board/front_page/boot_entry_list.h"
#include "board/front_page/front_pages_layout.h"
#include "engine/core/boot/boot_launch.h"
#include "engine/core/boot/boot_now_list.h"
#include "engine/core/gop_modes.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/core/util/variables.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/questions/package_strings.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "resources/engine_strings.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/console_watch.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/item_node.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/setup_main/setup_content.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/page_table.h"

PendingFrontPageOrder gFrontPageOrder;

namespace {

using T = WidgetType;
using F = ValueFormat;
constexpr UINT16 Text(EngineString id) { return static_cast<UINT16>(id); }
template <typename Node>
constexpr INT32 Look(Node node) {
  return static_cast<INT32>(node);
}

// The front page: own ids 40-49, the strip's buttons rows 5-9.
constexpr UINT32 kFrontRoot = 40;
constexpr UINT32 kStrip = 42;
constexpr PageTableRow kFrontRows[] = {
    {nullptr, 0, F::None, T::PageContainer, 0, kFrontRoot, Look(FrontNode::Root)},
    {nullptr, 0, F::None, T::Picture, kFrontRoot, 41, Look(FrontNode::Background)},
    {FrontPageStripCallback, 0, F::DragStrip, T::DragSortContainer, kFrontRoot, kStrip, Look(FrontNode::Strip)},
    {nullptr, Text(EngineString::FrontPagePrompt), F::Text, T::StaticText, kFrontRoot, 43, Look(FrontNode::Prompt)},
    {nullptr, Text(EngineString::FrontPageTitle), F::Text, T::StaticText, kFrontRoot, 44, Look(FrontNode::Title)},
    {EnterSetupButton, Text(EngineString::FrontEnterSetup), F::Text, T::TextButton, kStrip, 45,
     Look(FrontNode::EnterSetup)},
    {LeaveSetupButton, Text(EngineString::FrontLeave), F::Text, T::TextButton, kStrip, 46, Look(FrontNode::Leave)},
    {LaunchShellButton, Text(EngineString::FrontShell), F::Text, T::TextButton, kStrip, 47, Look(FrontNode::Shell)},
    {ShowBootPriorityButton, Text(EngineString::FrontBootPriority), F::Text, T::TextButton, kStrip, 48,
     Look(FrontNode::BootPriority)},
    {ShowBootPopupButton, Text(EngineString::FrontBootMenu), F::Text, T::TextButton, kStrip, 49,
     Look(FrontNode::BootPopup)},
};
static_assert(std::size(kFrontRows) == kFirstButtonRow + kFrontPageButtons);

constexpr UINT32 kPriorityRoot = 50;
constexpr UINT32 kPriorityMenu = 54;
constexpr UINT32 kPriorityList = 56;
constexpr PageTableRow kPriorityRows[] = {
    {nullptr, 0, F::None, T::PageContainer, 0, kPriorityRoot, Look(PriorityNode::Root)},
    {nullptr, 0, F::None, T::Picture, kPriorityRoot, 51, Look(PriorityNode::Background)},
    {BootPriorityBackButton, 0, F::Text, T::TextButton, kPriorityRoot, 52, Look(PriorityNode::Back)},
    {nullptr, Text(EngineString::BootPageTitle), F::Text, T::StaticText, kPriorityRoot, 53, Look(PriorityNode::Title)},
    {nullptr, 0, F::None, T::VerticalListContainer, kPriorityRoot, kPriorityMenu, Look(PriorityNode::Menu)},
    {nullptr, Text(EngineString::BootOrderTitle), F::Text, T::TextButton, kPriorityMenu, 55,
     Look(PriorityNode::MenuEntry)},
    {BootPriorityListCallback, 0, F::DragStrip, T::DragSortContainer, kPriorityRoot, kPriorityList,
     Look(PriorityNode::List)},
};

constexpr UINT32 kPopupRoot = 57;
constexpr UINT32 kPopupList = 61;
constexpr PageTableRow kPopupRows[] = {
    {nullptr, 0, F::None, T::PageContainer, 0, kPopupRoot, Look(PopupNode::Root)},
    {nullptr, 0, F::None, T::Picture, kPopupRoot, 58, Look(PopupNode::Background)},
    {BootPopupBackButton, 0, F::Text, T::TextButton, kPopupRoot, 59, Look(PopupNode::Back)},
    {nullptr, Text(EngineString::BbsMenuTitle), F::Text, T::StaticText, kPopupRoot, 60, Look(PopupNode::Title)},
    {nullptr, 0, F::None, T::VerticalListContainer, kPopupRoot, kPopupList, Look(PopupNode::List)},
};

UINT32 RowKind(const PageTableRow &row) {
  switch (row.OwnId) {
    case kFrontRoot:
    case kPriorityRoot:
    case kPopupRoot:
      return kPageRootKind;
    case kStrip:
    case kPriorityList:
      return item_kind::kBoardStatic;
    default:
      break;
  }
  if (row.Handler != nullptr) return item_kind::kBoardButton;
  return row.Format == F::Text ? item_kind::kBoardLabel : item_kind::kBoardNothing;
}

void FreePage(SetupNode *&page) {
  if (page == nullptr) return;
  ReleaseNodeWidgets(page);
  FreeNodeTree(page);
  page = nullptr;
}

SetupNode *BuildRoot(std::span<const PageTableRow> rows, std::span<const LayoutRow> layout) {
  SetupNode *root = nullptr;
  if (BuildPageTable(rows, RowKind, layout, {&root, 1}) != 1) return nullptr;
  return root;
}

bool Activated(const void *event) { return EventCodeOf(event) == WidgetEvent::Activate; }

// The front page's rows with the strip's buttons in the order given.
std::vector<PageTableRow> FrontRowsInOrder(const FrontPageOrder &order) {
  std::vector<PageTableRow> rows(std::begin(kFrontRows), std::begin(kFrontRows) + kFirstButtonRow);
  for (UINT16 row : order) rows.push_back(kFrontRows[row]);
  return rows;
}

// The stored order; without a usable one the table's, held so that the
// next save stores it.
FrontPageOrder StoredFrontPageOrder() {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> stored(
      static_cast<UINT8 *>(ReadVariableAlloc(kFrontPageOrderName, &kFrontPageOrderGuid, &attributes, &size)));
  std::optional<FrontPageOrder> order;
  if (stored) order = ParseFrontPageOrder({stored.get(), size});
  if (order) return *order;
  gFrontPageOrder.Held = true;
  gFrontPageOrder.Rows = TableFrontPageOrder();
  return gFrontPageOrder.Rows;
}

// The table row a button of the strip stands for.
std::optional<UINT16> RowOfButton(const SetupNode &button) {
  for (UINTN row = kFirstButtonRow; row < std::size(kFrontRows); ++row)
    if (kFrontRows[row].LayoutIndex == button.NodeId) return static_cast<UINT16>(row);
  return std::nullopt;
}

// The buttons of a strip in the order they stand on the screen.
std::vector<SetupNode *> ChildrenByPlace(SetupNode *strip) {
  std::vector<SetupNode *> children;
  for (SetupNode *child = strip != nullptr ? strip->FirstChild : nullptr; child != nullptr; child = child->Next)
    children.push_back(child);
  OrderAsShown(children);
  return children;
}

// The booted image gets the screen; the setup's picture comes back after.
void BootAndReturn(EFI_STATUS (*boot)(const void *), const void *target) {
  UINTN width = 0;
  UINTN height = 0;
  GetScreenSize(&width, &height);
  EFI_GRAPHICS_OUTPUT_PROTOCOL *gop = gGraphicsOutput;
  PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> saved;
  if (gop != nullptr && width != 0 && height != 0) {
    saved.reset(static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(
        AllocatePool(width * height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL))));
    if (saved) gop->Blt(gop, saved.get(), EfiBltVideoToBltBuffer, 0, 0, 0, 0, width, height, 0);
  }
  // What the started image writes is its own screen, not a pop-up over ours.
  StopConsoleWatch();
  boot(target);
  StartConsoleWatch();
  if (width != 0 && height != 0) SetNearestGopMode(width, height);
  if (saved && gop != nullptr) {
    gop->Blt(gop, saved.get(), EfiBltBufferToVideo, 0, 0, 0, 0, width, height, 0);
  } else if (gCurrentFormPageNode != nullptr) {
    // Without the saved picture the page draws itself again.
    if (CView *view = NodeView(*gCurrentFormPageNode)) view->Invalidate();
  }
  ShowPageNode(gCurrentFormPageNode, gFocusItem);
}

EFI_STATUS BootShell(const void *) {
  EFI_STATUS status = BootFirmwareVolumeFile(kShellFileGuid);
  if (EFI_ERROR(status)) status = BootFileOnAnyFileSystem(kShellFileName);
  DebugTrace(0, "Foyer: shell returned %r\n", status);
  return status;
}

struct PopupEntryRecord {
  UINT16 StringId = 0;  // first: the row's text
  UINT16 Reserved = 0;
  UINT32 Entry = 0;  // the n of BootNthOption
};
static_assert(sizeof(PopupEntryRecord) <= sizeof(SetupNodeItem::BoardData));

EFI_STATUS BootEntry(const void *record) {
  const auto *entry = static_cast<const PopupEntryRecord *>(record);
  DebugTrace(0, "Foyer: BBS menu boots entry %d\n", entry->Entry);
  return BootNthOption(entry->Entry, 1);
}

std::vector<EFI_STRING_ID> gPopupStrings;

SetupNode *NewPopupEntry(const BootNowEntry &entry, UINTN place) {
  SetupNode *node = NewItemNode(ItemTag::Board, item_kind::kBoardBootEntry);
  if (node == nullptr) return nullptr;
  SetupNodeItem *item = node->Item;
  if (place >= gPopupStrings.size()) gPopupStrings.resize(place + 1, 0);
  gPopupStrings[place] = HiiSetStringAllLanguages(gEngineHiiHandle, gPopupStrings[place], entry.Name);
  PopupEntryRecord record;
  record.StringId = gPopupStrings[place];
  record.Entry = entry.Index;
  item->Handler = BootPopupEntryCallback;
  CopyMem(item->BoardData, &record, sizeof(record));
  item->Data = item->BoardData;
  node->TypeCode = WidgetType::TextButton;
  node->FormatCode = ValueFormat::Text;
  node->HasCallback = true;
  node->NodeId = Look(PopupNode::Entry);
  return node;
}

INT32 PriorityEntryLook(BootOptionClass kind) {
  switch (kind) {
    case BootOptionClass::Floppy:
      return Look(PriorityNode::FloppyEntry);
    case BootOptionClass::Optical:
      return Look(PriorityNode::OpticalEntry);
    case BootOptionClass::Usb:
      return Look(PriorityNode::UsbEntry);
    default:
      return Look(PriorityNode::DiskEntry);
  }
}

}  // namespace

void BuildFrontPageLayout() {
  FreePage(gFrontPageNode);
  const std::vector<PageTableRow> rows = FrontRowsInOrder(StoredFrontPageOrder());
  gFrontPageNode = BuildRoot(rows, FrontPageLayout());
  if (gFrontPageNode != nullptr) gFrontPageNode->HasCallback = true;
}

EFI_STATUS WriteFrontPageOrder() {
  if (!gFrontPageOrder.Held) return EFI_SUCCESS;
  UINT8 bytes[kFrontPageButtons * sizeof(UINT16)] = {};
  CopyMem(bytes, gFrontPageOrder.Rows.data(), sizeof(bytes));
  const EFI_STATUS status =
      gRT->SetVariable(const_cast<CHAR16 *>(kFrontPageOrderName), const_cast<EFI_GUID *>(&kFrontPageOrderGuid),
                       kFrontPageOrderAttributes, sizeof(bytes), bytes);
  if (!EFI_ERROR(status)) gFrontPageOrder = PendingFrontPageOrder{};
  return status;
}

void BuildBootPriorityPage() {
  FreePage(gBootPriorityPageNode);
  gBootPriorityPageNode = BuildRoot(kPriorityRows, BootPriorityLayout());
  if (gBootPriorityPageNode == nullptr) return;
  gBootPriorityPageNode->HasCallback = true;
  BuildBootPriorityList();
}

EFI_STATUS BuildBootPriorityList() {
  SetupNode *list = FindNodeById(gBootPriorityPageNode, Look(PriorityNode::List));
  if (list == nullptr) return EFI_NOT_FOUND;
  RemoveBootEntryButtons(list);
  return AppendBootEntryButtons(list, PriorityEntryLook, BootPriorityLayout()) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

void BuildBootPopupMenu() {
  FreePage(gBootPopupNode);
  gBootPopupNode = BuildRoot(kPopupRows, BootPopupLayout());
  if (gBootPopupNode == nullptr) return;
  gBootPopupNode->HasCallback = true;
  BeginSetupSession();
  SetupNode *list = FindNodeById(gBootPopupNode, Look(PopupNode::List));
  UINTN place = 0;
  for (UINT32 i = 0; list != nullptr && gBootNowList != nullptr && i < gBootNowCount; ++i) {
    if (gBootNowList[i].Name == nullptr) continue;  // a hidden option
    SetupNode *entry = NewPopupEntry(gBootNowList[i], place++);
    if (entry == nullptr) break;
    AppendChildNode(list, entry);
  }
  ApplyLayoutTable(gBootPopupNode, BootPopupLayout());
}

void BuildFrontPages() {
  BuildFrontPageLayout();
  BuildBootPriorityPage();
  BuildBootPopupMenu();
}

namespace {

// A run for a caller of SendForm has no front page: leaving its form
// returns to the caller.
void BuildFrontPagesForRun() {
  if (!gInSendForm) {
    BuildFrontPages();
    return;
  }
  FreePage(gFrontPageNode);
  FreePage(gBootPriorityPageNode);
  FreePage(gBootPopupNode);
}

}  // namespace

void RegisterFrontPages() { gBoardPages.BuildFrontPages = BuildFrontPagesForRun; }

void EnterSetupButton(SetupNodeItem *, void *, UINT32, void *event) {
  if (!Activated(event)) return;
  // The setup pages open as at the run's start, with what the content
  // starts beside them.
  if (CSetupContent *content = GetSetupContent()) {
    content->EnterSetupPages();
  } else {
    EnterGraphicalSetup();
  }
}

void LeaveSetupButton(SetupNodeItem *, void *, UINT32, void *event) {
  if (Activated(event)) GetEventLoop()->Quit = true;
}

void LaunchShellButton(SetupNodeItem *, void *, UINT32, void *event) {
  if (Activated(event)) BootAndReturn(BootShell, nullptr);
}

void ShowBootPriorityButton(SetupNodeItem *, void *, UINT32, void *event) {
  if (!Activated(event) || gBootPriorityPageNode == nullptr) return;
  BuildBootPriorityList();
  ShowPageNode(gBootPriorityPageNode, nullptr);
}

void ShowBootPopupButton(SetupNodeItem *, void *, UINT32, void *event) {
  if (Activated(event) && gBootPopupNode != nullptr) ShowPageNode(gBootPopupNode, nullptr);
}

void FrontPageStripCallback(SetupNodeItem *item, void *, UINT32, void *event) {
  if (!Activated(event)) return;
  gFocusItem = item;
  SetupNode *strip = FindNodeById(gFrontPageNode, Look(FrontNode::Strip));
  FrontPageOrder order = {};
  UINTN count = 0;
  for (const SetupNode *button : ChildrenByPlace(strip)) {
    const std::optional<UINT16> row = RowOfButton(*button);
    if (!row || count == kFrontPageButtons) return;
    order[count++] = *row;
  }
  if (count != kFrontPageButtons) return;
  gFrontPageOrder.Held = true;
  gFrontPageOrder.Rows = order;
}

void BootPriorityBackButton(SetupNodeItem *, void *, UINT32, void *event) {
  if (Activated(event)) ShowBoardConfirmation(BoardAction::WriteBootOrder);
}

void BootPopupBackButton(SetupNodeItem *, void *, UINT32, void *event) {
  if (Activated(event)) ShowBoardConfirmation(BoardAction::BackToFrontPage);
}

void BootPriorityListCallback(SetupNodeItem *item, void *, UINT32, void *event) {
  if (!Activated(event)) return;
  gFocusItem = item;
  const std::optional<std::vector<UINT16>> order =
      DraggedBootOrder(FindNodeById(gBootPriorityPageNode, Look(PriorityNode::List)));
  if (!order) return;
  const UINT64 size = order->size() * sizeof(UINT16);
  gPendingBootOrder.Order.reset(static_cast<UINT8 *>(AllocateCopyPool(size, order->data())));
  gPendingBootOrder.Size = gPendingBootOrder.Order ? size : 0;
}

void BootPopupEntryCallback(SetupNodeItem *item, void *, UINT32, void *event) {
  if (item == nullptr || !Activated(event)) return;
  PopupEntryRecord record;
  CopyMem(&record, item->BoardData, sizeof(record));
  BootAndReturn(BootEntry, &record);
}
