/*
 * Builds the page that lists the erasable drives and leads the user from a click on a row to the
 * erase. BuildSecureErasePage fills the list and makes the nodes; the other entry points work on
 * the globals it leaves: the list, the selected drive and the last result. A click shows a pop-up
 * with an action code, ContinueSecureErase asks once more, RunSecureErase erases, and the outcome
 * is again a pop-up. The build must come first: without its page node, opening shows only the AHCI
 * message.
 */
#include "board/secure_erase/secure_erase_page.h"

#include <array>
#include <iterator>

#include "board/actions/confirm_actions.h"
#include "board/actions/confirmations.h"
#include "board/secure_erase/drive_enumeration.h"
#include "board/secure_erase/secure_erase_drive.h"
#include "board/secure_erase/secure_erase_layout.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/forms/action_tables.h"
#include "engine/forms/hii_strings.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_events.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/page_table.h"

ErasableDriveList gSecureEraseDrives;
// Points into gSecureEraseDrives, so it must be reset whenever the list is refilled. Null until a
// row is clicked.
ErasableDrive *gSelectedDrive = nullptr;
// Kept between calls because ShowSecureEraseResult takes no argument and picks its pop-up from
// this value.
EraseResult gEraseResult = EraseResult::Done;

namespace {

using F = ValueFormat;
using T = WidgetType;

// {EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9}: the platform's "Setup", whose
// SATA mode byte is 0 for AHCI.
constexpr EFI_GUID kPlatformSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr CHAR16 kPlatformSetupName[] = u"Setup";
// A byte offset into the variable, so its data must be at least 243 bytes long before the mode can
// be read.
constexpr UINTN kSataModeOffset = 242;
constexpr UINT8 kSataModeAhci = 0;

constexpr UINT16 S(EngineString id) { return static_cast<UINT16>(id); }

// Own ids of the rows that others name as parent.
enum Own : UINT32 {
  // Leaves share one id since no row names them as parent. Drive rows need an id each, from 0x8100
  // to 0x810F for a full list of 16, so that their cells attach to the right one.
  kRootRow = 0x8000,
  kHeadingsRow = 0x8004,
  kDrivesRow = 0x8009,
  kLeafRow = 0x80FF,
  kFirstDriveRow = 0x8100,  // one a drive
};

void ExitButton(SetupNodeItem *, void *, UINT32, void *);
void PageKey(SetupNodeItem *, void *, UINT32, void *);
void DriveRowCallback(SetupNodeItem *, void *, UINT32, void *);

// Makes a row without children. Text id 0 stands for no text and also sets the value format to
// None.
constexpr PageTableRow Leaf(ItemHandler handler, UINT16 text, T type, UINT32 parent, EraseLook look) {
  return {handler, text, text != 0 ? F::Text : F::None, type, parent, kLeafRow, LookKey(look)};
}

constexpr PageTableRow kFixedRows[] = {
    {PageKey, 0, F::None, T::PageContainer, 0, kRootRow, LookKey(EraseLook::Root)},
    Leaf(nullptr, 0, T::Picture, kRootRow, EraseLook::Backdrop),
    Leaf(nullptr, 0, T::Picture, kRootRow, EraseLook::TitleBar),
    Leaf(nullptr, S(EngineString::SecureEraseTitle), T::StaticText, kRootRow, EraseLook::Title),
    {nullptr, 0, F::None, T::PageContainer, kRootRow, kHeadingsRow, LookKey(EraseLook::Headings)},
    Leaf(nullptr, S(EngineString::SecureErasePort), T::StaticText, kHeadingsRow, EraseLook::PortHeading),
    Leaf(nullptr, S(EngineString::SecureEraseName), T::StaticText, kHeadingsRow, EraseLook::NameHeading),
    Leaf(nullptr, S(EngineString::SecureEraseStatus), T::StaticText, kHeadingsRow, EraseLook::StatusHeading),
    Leaf(nullptr, S(EngineString::SecureEraseCapacity), T::StaticText, kHeadingsRow, EraseLook::CapacityHeading),
    {nullptr, 0, F::None, T::VerticalListContainer, kRootRow, kDrivesRow, LookKey(EraseLook::Drives)},
    Leaf(nullptr, 0, T::Picture, kRootRow, EraseLook::NoteIcon),
    Leaf(nullptr, S(EngineString::SecureEraseNote), T::StaticText, kRootRow, EraseLook::Note),
    Leaf(ExitButton, S(EngineString::SecureEraseExit), T::TextButton, kRootRow, EraseLook::Exit),
};

// Must match the number of rows AddDriveRows writes: a container, the selectable row and four
// cells. With the 13 fixed rows and 16 drives the table holds at most 13 + 6 * 16 = 109 rows.
constexpr UINTN kRowsPerDrive = 6;
constexpr UINTN kMostRows = std::size(kFixedRows) + kRowsPerDrive * ErasableDriveList::kCapacity;

// The page's rows are made at its build; the table is too big for the stack.
std::array<PageTableRow, kMostRows> gPageRows{};
// The selectable row of each drive, in list order, and the title that
// names the drive in the pop-ups about it.
std::array<SetupNodeItem *, ErasableDriveList::kCapacity> gDriveItems{};
std::array<UINT16, ErasableDriveList::kCapacity> gDriveTitles{};
// Port, two blanks and name at their longest: 10 + 2 + 40 = 52 characters, without the terminator.
constexpr UINTN kTitleChars = kDrivePortChars + 2 + kDriveNameChars;

// A callback without an event record counts as an activation. The record is copied out and not
// read through a cast pointer, so the event need not be aligned for it.
WidgetEvent EventCode(const void *event) {
  if (event == nullptr) return WidgetEvent::Activate;
  WidgetEventRecord record;
  CopyMem(&record, event, sizeof(record));
  return record.Code;
}

// The order matters: a drive's selectable row has no string, so it must be recognised as a button
// before the test for a missing string would make it static.
UINT32 KindOf(const PageTableRow &row) {
  if (row.ParentId == 0) return item_kind::kBoardKeyRoot;
  if (row.Type == T::SelectableRow || row.Type == T::TextButton) return item_kind::kBoardButton;
  if (row.StringId == 0) return item_kind::kBoardStatic;
  return item_kind::kBoardLabel;
}

// A drive's text as a string of its own in every language; 0 when HII
// refuses it.
UINT16 AddCellText(const CHAR16 *text) {
  // The new string id goes straight into a table row or title; the 0 given on failure is the same
  // value that marks a row without text.
  const EFI_STRING_ID id =
      HiiAddStringAllLanguages(gEngineHiiHandle, text, kEngineStringLanguages, kEngineStringLanguageCount);
  return id == kInvalidStringId ? 0 : static_cast<UINT16>(id);
}

// The state as the page shows it, in the language in force (the traces
// keep the English words).
UINT16 DriveStatusString(DriveStatus status) {
  switch (status) {
    case DriveStatus::Ready:
      return static_cast<UINT16>(EngineString::EraseStatusReady);
    case DriveStatus::Frozen:
      return static_cast<UINT16>(EngineString::EraseStatusFrozen);
    case DriveStatus::Locked:
      return static_cast<UINT16>(EngineString::EraseStatusLocked);
    case DriveStatus::NotSupported:
      break;
  }
  return static_cast<UINT16>(EngineString::EraseStatusNotSupported);
}

// "<port>  <name>", the name's padding cut.
UINT16 AddDriveTitle(const ErasableDrive &drive) {
  CHAR16 title[kTitleChars + 1] = {};
  StrCpyS(title, std::size(title), drive.Port);
  StrCatS(title, std::size(title), u"  ");
  StrCatS(title, std::size(title), drive.Name);
  // Walks back from the end and overwrites blanks with terminators. The name arrives padded to 40
  // characters, so "P1  ABC" would otherwise carry 37 blanks into the pop-up title.
  for (UINTN length = StrLen(title); length > 0 && title[length - 1] == u' '; --length) title[length - 1] = 0;
  return AddCellText(title);
}

// Appends one drive's rows from index at and returns the next free index, which the caller passes
// in for the next drive. It does no bounds check of its own: kMostRows is sized for a full list.
UINTN AddDriveRows(UINTN at, UINTN index, const ErasableDrive &drive) {
  gDriveTitles[index] = AddDriveTitle(drive);
  // The drive's place in the list becomes its row id, so index 2 gives 0x8102.
  const UINT32 row = kFirstDriveRow + static_cast<UINT32>(index);
  gPageRows[at++] = {nullptr, 0, F::None, T::PageContainer, kDrivesRow, row, LookKey(EraseLook::DriveRow)};
  // The row takes the focus and the clicks; its cells are texts over it.
  gPageRows[at++] = {DriveRowCallback, 0, F::None, T::SelectableRow, row, kLeafRow, LookKey(EraseLook::DriveSelect)};
  gPageRows[at++] = {nullptr,  AddCellText(drive.Port),      F::Text, T::StaticText, row,
                     kLeafRow, LookKey(EraseLook::DrivePort)};
  gPageRows[at++] = {nullptr,  AddCellText(drive.Name),      F::Text, T::StaticText, row,
                     kLeafRow, LookKey(EraseLook::DriveName)};
  // The status uses one of the engine's own strings, so unlike the other three cells no new string
  // is added for it.
  gPageRows[at++] = {nullptr,  DriveStatusString(drive.Status), F::Text, T::StaticText, row,
                     kLeafRow, LookKey(EraseLook::DriveStatus)};
  gPageRows[at++] = {nullptr,  AddCellText(drive.Capacity),      F::Text, T::StaticText, row,
                     kLeafRow, LookKey(EraseLook::DriveCapacity)};
  return at;
}

// "Setup" as stored now: a mode saved during this run counts.
bool SataModeIsAhci() {
  // The first call passes size 0 and no buffer, so an existing variable answers
  // EFI_BUFFER_TOO_SMALL and reports its size. Any other answer, or data too short to hold the
  // mode byte, counts as not AHCI.
  UINTN size = 0;
  EFI_STATUS status =
      gRT->GetVariable(const_cast<CHAR16 *>(kPlatformSetupName), &kPlatformSetupGuid, nullptr, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL || size <= kSataModeOffset) return false;
  PoolPtr<UINT8> buffer = PoolPtr<UINT8>::Allocate(size);
  if (!buffer) return false;
  status =
      gRT->GetVariable(const_cast<CHAR16 *>(kPlatformSetupName), &kPlatformSetupGuid, nullptr, &size, buffer.get());
  // The second read sets size again, so the length is checked once more before the byte is used.
  return !EFI_ERROR(status) && size > kSataModeOffset && buffer.get()[kSataModeOffset] == kSataModeAhci;
}

// The title of the pop-ups about the selected drive, which name it.
UINT16 SelectedTitle() {
  // Compares addresses to find the selected drive's index. With nothing selected, or when HII
  // refused the drive's title and left 0, the general title is used.
  for (UINTN i = 0; i < gSecureEraseDrives.Count(); ++i)
    if (gSelectedDrive == gSecureEraseDrives.At(i) && gDriveTitles[i] != 0) return gDriveTitles[i];
  return S(EngineString::SecureEraseNoTitle);
}

// Fills the one shared pop-up node and returns without waiting for an answer. What follows depends
// on the action code stored with it, which SecureEraseEscape also reads back. A new pop-up
// replaces the previous one's contents.
void ShowPopup(EngineString text, BoardAction action, UINT16 title) {
  const MessageBoxRecord record = {
      .Reserved0 = 0, .Title = title, .Reserved1 = 0, .HiiHandle = ~UINT64{0}, .Message = S(text), .Reserved2 = {}};
  FillMessagePopup(record, ActionCode(action));
  ShowPageNode(gMessagePopupNode, MessagePopupButtonItem(0));
  DebugTrace(0, "Foyer: asked to confirm action %d\n", ActionCode(action));
}

// Returns to the selected drive's row, or to the first row when none is selected. With no drives
// listed the result is null.
SetupNodeItem *FocusItem() {
  for (UINTN i = 0; i < gSecureEraseDrives.Count(); ++i)
    if (gSelectedDrive == gSecureEraseDrives.At(i) && gDriveItems[i] != nullptr) return gDriveItems[i];
  return gDriveItems[0];
}

// Takes the page down in order: it is forgotten as the shown page, its widgets are released, and
// only then is the tree freed. The row items belong to that tree, so their pointers are cleared
// with it.
void FreePage() {
  if (gSecureErasePageNode == nullptr) return;
  ForgetShownPage(gSecureErasePageNode);
  ReleaseNodeWidgets(gSecureErasePageNode);
  FreeNodeTree(gSecureErasePageNode);
  gSecureErasePageNode = nullptr;
  gDriveItems.fill(nullptr);
  gDriveTitles.fill(0);
}

void ExitButton(SetupNodeItem *, void *, UINT32, void *event) {
  if (EventCode(event) == WidgetEvent::Activate) ConfirmLeaveSecureErase();
}

// Esc that no widget of the page used.
void PageKey(SetupNodeItem *, void *, UINT32, void *event) {
  if (EventCode(event) == WidgetEvent::Cancel) ConfirmLeaveSecureErase();
}

void DriveRowCallback(SetupNodeItem *item, void *, UINT32, void *event) {
  if (EventCode(event) != WidgetEvent::Activate) return;
  // Finds the list index from the clicked item; this works because gDriveItems is filled in the
  // same order as the drive list.
  for (UINTN i = 0; i < gSecureEraseDrives.Count(); ++i)
    if (gDriveItems[i] == item) SecureEraseRowClicked(i);
}

bool IsDriveCell(const SetupNode &node) {
  switch (static_cast<EraseLook>(node.NodeId)) {
    case EraseLook::DrivePort:
    case EraseLook::DriveName:
    case EraseLook::DriveStatus:
    case EraseLook::DriveCapacity:
      return true;
    default:
      return false;
  }
}

// The widgets are made with the page, so that the cells over each row can
// let the pointer through to it: a click anywhere on a row chooses it.
void MakeWidgets(SetupNode *root) {
  // The views must exist before input can be switched off on them, so creating and binding come
  // before the walk over the cells.
  CreateNodeWidgets(root);
  InitNodeWidgets(root, NodeInitStep::Bind);
  ForEachNode(root, [](SetupNode *node) {
    if (!IsDriveCell(*node)) return;
    if (CView *view = NodeView(*node)) view->SetAcceptsInput(false);
  });
}

}  // namespace

// Starts from nothing on each call: the old page goes first, then the selection, then the list the
// selection pointed into. Leaving early keeps gSecureErasePageNode null, which the other functions
// take as no page.
void BuildSecureErasePage() {
  FreePage();
  gSelectedDrive = nullptr;
  gEraseResult = EraseResult::Done;
  gSecureEraseDrives.Clear();
  if (!SataModeIsAhci()) {
    DebugTrace(0, "Foyer: secure erase page not built, the SATA mode is not AHCI\n");
    return;
  }
  EnumerateErasableDrives(gSecureEraseDrives);
  UINTN at = 0;
  for (const PageTableRow &row : kFixedRows) gPageRows[at++] = row;
  // Each call continues where the last one stopped, so the drives follow the fixed rows without
  // gaps and at ends up as the number of rows used.
  for (UINTN i = 0; i < gSecureEraseDrives.Count(); ++i) at = AddDriveRows(at, i, *gSecureEraseDrives.At(i));
  SetupNode *root = nullptr;
  // Exactly one root is expected, since only the first fixed row has parent 0.
  if (BuildPageTable(std::span<const PageTableRow>(gPageRows.data(), at), KindOf, SecureEraseLayout(), {&root, 1}) != 1)
    return;
  root->HasCallback = true;
  // Gives each drive its selectable item by counting them during the walk. This relies on the walk
  // meeting the rows in table order, so that entry i belongs to drive i.
  UINTN next = 0;
  ForEachNode(root, [&next](SetupNode *node) {
    if (node->TypeCode == T::SelectableRow && next < gDriveItems.size()) gDriveItems[next++] = node->Item;
  });
  MakeWidgets(root);
  // Set last, so a non-null pointer means that the items are collected and the widgets made.
  gSecureErasePageNode = root;
  DebugTrace(0, "Foyer: secure erase page lists %d drives\n", static_cast<UINT32>(gSecureEraseDrives.Count()));
}

void OpenSecureErasePage(void *) {
  // The mode is read again here because it may have been changed since the page was built. A page
  // that could not be built gets the same message.
  if (gSecureErasePageNode == nullptr || !SataModeIsAhci()) {
    ShowPopup(EngineString::SecureEraseAhci, BoardAction::Information, S(EngineString::SecureEraseNoTitle));
    return;
  }
  MarkNodeForUpdate(gSecureErasePageNode);
  ShowPageNode(gSecureErasePageNode, FocusItem());
}

void ShowSecureErasePageAgain() {
  // Without a page the user goes back to the current form and its focused item, so a pop-up never
  // leads to an empty screen.
  if (gSecureErasePageNode == nullptr) {
    ShowPageNode(gCurrentFormPageNode, gFocusItem);
    return;
  }
  ShowPageNode(gSecureErasePageNode, FocusItem());
}

// First step of an erase: remembers the drive and chooses the pop-up. A drive that cannot be
// erased gets the result at once, a frozen or locked SATA drive gets a warning first, and others
// go straight to the question whether to continue.
void SecureEraseRowClicked(UINTN index) {
  ErasableDrive *drive = gSecureEraseDrives.At(index);
  if (drive == nullptr) return;
  gSelectedDrive = drive;
  // Each click is a new attempt: an earlier failure does not silence it.
  gEraseResult = EraseResult::Done;
  DebugTrace(0, "Foyer: secure erase row %d clicked (%s)\n", static_cast<UINT32>(index),
             DriveStatusText(drive->Status));
  if (!CanBeErased(*drive)) {
    gEraseResult = EraseResult::NotErased;
    ShowSecureEraseResult();
    return;
  }
  // Only SATA drives have their security word filled in, so NVMe drives never take the warning
  // path.
  const bool frozenOrLocked = !drive->IsNvme && (drive->Security.Frozen || drive->Security.Locked);
  if (frozenOrLocked) {
    ShowPopup(EngineString::SecureEraseWarning, BoardAction::SecureEraseNext, SelectedTitle());
  } else {
    ShowPopup(EngineString::SecureEraseContinue, BoardAction::SecureEraseConfirm, SelectedTitle());
  }
}

// Second step, before the last warning. A frozen drive stops here, as it refuses security commands
// until it is reset or power-cycled; a drive that is only locked goes on.
void ContinueSecureErase() {
  if (gSelectedDrive == nullptr) return ShowSecureErasePageAgain();
  if (!gSelectedDrive->IsNvme && gSelectedDrive->Security.Frozen) {
    gEraseResult = EraseResult::Frozen;
    ShowSecureEraseResult();
    return;
  }
  ShowPopup(EngineString::SecureEraseLastWarning, BoardAction::SecureEraseRun, SelectedTitle());
}

// Last step, and the one that destroys data. The erase runs to its end inside the call, so the
// page does not react until it returns. Success has its own pop-up; other results go through
// ShowSecureEraseResult.
void RunSecureErase() {
  if (gSelectedDrive == nullptr) return ShowSecureErasePageAgain();
  gEraseResult = SecureEraseDrive(*gSelectedDrive);
  DebugTrace(0, "Foyer: secure erase result %d\n", static_cast<UINT32>(gEraseResult));
  if (gEraseResult == EraseResult::Done) {
    ShowPopup(EngineString::SecureEraseDone, BoardAction::SecureEraseDone, SelectedTitle());
    return;
  }
  ShowSecureEraseResult();
}

void ShowSecureEraseResult() {
  switch (gEraseResult) {
    case EraseResult::Frozen:
      ShowPopup(EngineString::SecureEraseFrozen, BoardAction::SecureEraseAtRestart, SelectedTitle());
      return;
    case EraseResult::NotErased:
      ShowPopup(EngineString::SecureEraseUnsupported, BoardAction::SecureEraseAgain, SelectedTitle());
      return;
    // Takes the failures of setting the password, identifying, preparing and erasing. Done would
    // land here too, so callers must handle success or set a failure first.
    default:
      ShowPopup(EngineString::SecureEraseLocked, BoardAction::SecureEraseAgain, SelectedTitle());
      return;
  }
}

// Unlike ShowPopup this message box returns its answer directly, so both outcomes are handled
// here. Any answer but the first button leads back to the erase page with the focus on the
// selected drive.
void ConfirmLeaveSecureErase() {
  const UINT8 answer =
      ShowMessageBox(static_cast<EFI_STRING_ID>(EngineString::SecureEraseTitle),
                     static_cast<EFI_STRING_ID>(EngineString::SecureEraseLeave), MessageBoxType::YesNo);
  if (answer == kMessageBoxFirstButton) {
    ShowPageNode(gCurrentFormPageNode, gFocusItem);
  } else {
    ShowSecureErasePageAgain();
  }
}

// Returns true when the key was used up here. On the page itself it asks whether to leave; on one
// of the secure-erase pop-ups it acts as that pop-up's cancel.
bool SecureEraseEscape() {
  if (gSecureErasePageNode != nullptr && gLastShownPageNode == gSecureErasePageNode) {
    ConfirmLeaveSecureErase();
    return true;
  }
  if (gMessagePopupNode == nullptr || gLastShownPageNode != gMessagePopupNode) return false;
  const UINT32 code = MessagePopupShown().ActionCode;
  // The range test relies on the secure-erase actions having consecutive codes from
  // SecureEraseAgain to SecureEraseAtRestart. An action added outside that range would not be
  // cancelled by this path, and one of another kind inside it would be.
  if (code < ActionCode(BoardAction::SecureEraseAgain) || code > ActionCode(BoardAction::SecureEraseAtRestart))
    return false;
  ConfirmationCancel(code);
  return true;
}

// Connects the page at two points: the board-page table gets the build function, and the menu
// action gets the open function as its handler. If the menu has no such action, only the build is
// connected.
void RegisterSecureErase() {
  gBoardPages.BuildSecureErasePage = &BuildSecureErasePage;
  if (MenuActionRecord *action = FindMenuAction(static_cast<UINT8>(MenuAction::BoardSetupRead)))
    action->Handler = &OpenSecureErasePage;
}
