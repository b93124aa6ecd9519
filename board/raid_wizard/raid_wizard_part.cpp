// The part keeps its choices in module state and shows one step at a
// time; what the disks and volumes are comes from the RAID driver through
// raid_driver_access.h each time a step or pop-up is shown.
#include "board/raid_wizard/raid_wizard_part.h"

#include "board/advanced_mode/frame_buttons.h"
#include "board/advanced_mode/hii_set_string.h"
#include "board/raid_wizard/raid_choices.h"
#include "board/raid_wizard/raid_driver_access.h"
#include "board/raid_wizard/raid_wizard_ids.h"
#include "board/raid_wizard/raid_wizard_rows.h"
#include "board/tuning_wizard/tuning_wizard_page.h"
#include "engine/core/reset_request.h"
#include "engine/core/save/save_changes.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/forms/hii_strings.h"
#include "platform/services.h"
#include "resources/board/board_variables.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/views/view.h"

namespace {

namespace node = raid_node;
namespace rc = raid_config;
using S = EngineString;

enum class RaidStep : UINT8 {
  EnableRaid = 0,
  Ports = 1,
  Storage = 2,
  Function = 3,
  EasyBackupType = 4,
  SuperSpeedType = 5,
  VolumeInformation = 6,
};

struct StepView {
  INT32 Container = 0;
  INT32 Focus = 0;
};
constexpr StepView kSteps[] = {
    {node::kStep0, node::kEnableYes},  {node::kStep1, node::kPcieMode}, {node::kStep2, node::kStep2Next},
    {node::kStep3, node::kEasyBackup}, {node::kStep4, node::kRaid1},    {node::kStep5, node::kRaid0},
};
constexpr UINTN kStepCount = sizeof(kSteps) / sizeof(kSteps[0]);
constexpr UINTN kLeastDisks = 2;
constexpr UINT32 kFlagAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;

SetupNode *gSteps = nullptr;
SetupNode *gPopup = nullptr;
RaidStep gRaidStep = RaidStep::Ports;
RaidFunction gRaidFunction = RaidFunction::EasyBackup;
RaidType gRaidType = RaidType::Raid0;
bool gConfirmed = false;

EFI_STRING_ID Id(S id) { return static_cast<EFI_STRING_ID>(id); }
EFI_STRING_ID Nth(S first, UINTN n) { return static_cast<EFI_STRING_ID>(Id(first) + n); }

SetupNode *Find(SetupNode *tree, INT32 key) { return tree != nullptr ? FindNodeById(tree, key) : nullptr; }
INT32 KeyOf(SetupNode *tree, const SetupNodeItem *item) {
  SetupNode *found = tree != nullptr && item != nullptr ? FindNodeByControl(item, tree) : nullptr;
  return found != nullptr ? found->NodeId : 0;
}

void SetState(SetupNode *n, ItemState state) {
  if (n == nullptr || n->Item == nullptr) return;
  n->Item->State = state;
  SyncNodeState(n);
}
void SetSubtreeState(SetupNode *top, ItemState state) {
  ForEachNode(top, [state](SetupNode *n) { SetState(n, state); });
}
void Focus(SetupNode *tree, INT32 key) {
  SetupNode *n = Find(tree, key);
  CView *view = n != nullptr ? NodeView(*n) : nullptr;
  if (view != nullptr) GetEventLoop()->BroadcastSetFocus(view);
}
void Refresh(SetupNode *n) {
  if (n == nullptr) return;
  MarkNodeForUpdate(n);
  SyncNodeWidget(n);
}

void SetText(EFI_STRING_ID id, const CHAR16 *text) {
  HiiSetStringFormatted(gEngineHiiHandle, id, u"%s", text != nullptr ? text : u"");
}
PoolPtr<CHAR16> EngineText(S id) { return PoolPtr<CHAR16>(GetHiiStringCopy(gEngineHiiHandle, Id(id), nullptr)); }

bool Activated(const void *event) { return EventCodeOf(event) == WidgetEvent::Activate; }

// The disk rows of a list: port i's row shows its description, the rows
// of ports without one are hidden. The number of rows shown.
UINTN FillDiskRows(SetupNode *tree, INT32 firstRow, S firstText, UINT8 ports, bool members) {
  UINTN shown = 0;
  for (UINT8 port = 0; port < rc::kPorts; ++port) {
    PoolPtr<CHAR16> text = (ports & 1u << port) != 0 ? DescribeRaidDisk(port, members) : PoolPtr<CHAR16>();
    SetText(Nth(firstText, port), text.get());
    SetupNode *row = Find(tree, firstRow + port);
    Refresh(row);
    SetState(row, text ? ItemState::Normal : ItemState::Hidden);
    if (text) ++shown;
  }
  return shown;
}

UINTN RefreshRaidDiskList() {
  UINT8 present = 0, volumes = 0;
  ReadPresentDisks(&present);
  ReadVolumes(&volumes);
  const UINTN rows = FillDiskRows(gSteps, node::kDiskRow, S::RaidDisk1, present, false);
  const PoolPtr<CHAR16> welcome = EngineText(S::RaidWelcome);
  const PoolPtr<CHAR16> note = EngineText(volumes == 0 ? S::RaidNoDisksNote : S::RaidNoFreeDisksNote);
  if (rows != 0)
    SetText(Id(S::RaidDiskSummary), welcome.get());
  else
    HiiSetStringFormatted(gEngineHiiHandle, Id(S::RaidDiskSummary), u"%s\r\n%s", welcome ? welcome.get() : u"",
                          note ? note.get() : u"");
  Refresh(Find(gSteps, node::kDiskSummary));
  return CountMatchingDisks();
}

// A step of choices opens on the choice it holds, so that it is seen.
INT32 ChoiceFocus(RaidStep step) {
  switch (step) {
    case RaidStep::Ports:
      return gRaidDisks.PortMode == RaidPortMode::Sata ? node::kSataMode : node::kPcieMode;
    case RaidStep::Function:
      return gRaidFunction == RaidFunction::SuperSpeed ? node::kSuperSpeed : node::kEasyBackup;
    case RaidStep::EasyBackupType:
      return OfferedRaidType(RaidFunction::EasyBackup, gRaidType, CountMatchingDisks()) == RaidType::Raid10
                 ? node::kRaid10
                 : node::kRaid1;
    case RaidStep::SuperSpeedType:
      return OfferedRaidType(RaidFunction::SuperSpeed, gRaidType, CountMatchingDisks()) == RaidType::Raid5
                 ? node::kRaid5
                 : node::kRaid0;
    default:
      return kSteps[static_cast<UINTN>(step)].Focus;
  }
}

void ShowRaidWizardStep(RaidStep step) {
  for (UINTN k = 0; k < kStepCount; ++k)
    if (k != static_cast<UINTN>(step)) SetSubtreeState(Find(gSteps, kSteps[k].Container), ItemState::Hidden);
  SetupNode *shown = Find(gSteps, kSteps[static_cast<UINTN>(step)].Container);
  SetSubtreeState(shown, ItemState::Normal);
  gRaidStep = step;
  INT32 focus = ChoiceFocus(step);
  const UINTN disks = step >= RaidStep::Storage ? RefreshRaidDiskList() : 0;
  if (step == RaidStep::Storage) {
    const bool enough = disks >= kLeastDisks;
    SetState(Find(gSteps, node::kStep2Next), enough ? ItemState::Normal : ItemState::Greyed);
    UINT8 volumes = 0;
    ReadVolumes(&volumes);
    SetState(Find(gSteps, node::kVolumeInfo), volumes != 0 ? ItemState::Normal : ItemState::Hidden);
    if (!enough) focus = node::kStep2Back;
  }
  if (step == RaidStep::EasyBackupType)
    SetState(Find(gSteps, node::kRaid10), disks >= kRaid10Disks ? ItemState::Normal : ItemState::Greyed);
  if (step == RaidStep::SuperSpeedType)
    SetState(Find(gSteps, node::kRaid5), disks >= kRaid5Disks ? ItemState::Normal : ItemState::Greyed);
  if (CView *view = shown != nullptr ? NodeView(*shown) : nullptr) view->BringToFront();
  Focus(gSteps, focus);
  DebugTrace(0, "Foyer: RAID wizard step %d, %d matching disks\n", static_cast<int>(step), static_cast<int>(disks));
}

void FreePopup() {
  if (gPopup == nullptr) return;
  GetEventLoop()->BroadcastReset();
  GetEventLoop()->BroadcastClearHover();
  ForgetShownPage(gPopup);
  ReleaseNodeWidgets(gPopup);
  FreeNodeTree(gPopup);
  gPopup = nullptr;
}

UINT32 PopupRowKind(const PageTableRow &row) {
  if (row.ParentId == 0) return kPageRootKind;
  if (row.StringId == 0) return item_kind::kBoardStatic;
  return row.Handler != nullptr ? item_kind::kBoardButton : item_kind::kBoardLabel;
}

bool BuildPopup(std::span<const PageTableRow> rows, std::span<const LayoutRow> layout) {
  FreePopup();
  if (BuildPageTable(rows, PopupRowKind, layout, {&gPopup, 1}) != 1) return false;
  gPopup->HasCallback = true;
  return true;
}

// Shows the pop-up built, lets fill set its rows once its widgets exist,
// and runs its loop until a button ends it; the page before comes back.
template <typename Fill>
void RunPopup(INT32 focus, Fill &&fill) {
  SetupNode *before = PageBeforeDialog(gPopup);
  SetupNodeItem *beforeFocus = gFocusItem;
  SetupNode *focused = Find(gPopup, focus);
  ShowPageNode(gPopup, focused != nullptr ? focused->Item : nullptr);
  fill();
  Focus(gPopup, focus);
  const bool nested = gModalDialogActive;
  gModalDialogActive = true;
  CEventLoop *loop = GetEventLoop();
  loop->ModalQuit = false;
  loop->RunModal();
  gModalDialogActive = nested;
  FreePopup();
  ShowPageNode(before, beforeFocus);
}

bool ConfirmRaidCreate(bool second, UINT8 disks) {
  gConfirmed = false;
  if (!BuildPopup(RaidConfirmRows(), RaidPopupLayout())) return false;
  const PoolPtr<CHAR16> text = EngineText(second ? S::RaidConfirmSecond : S::RaidConfirmFirst);
  SetText(Id(S::RaidConfirmText), text.get());
  RunPopup(node::kPopupCancel, [disks, second] {
    Refresh(Find(gPopup, node::kPopupText));
    FillDiskRows(gPopup, node::kPopupDisk, S::RaidDisk1, disks, false);
    DebugTrace(0, "Foyer: RAID confirmation %d shown\n", second ? 2 : 1);
  });
  DebugTrace(0, "Foyer: RAID confirmation %d on disks 0x%x: %d\n", second ? 2 : 1, disks, gConfirmed ? 1 : 0);
  return gConfirmed;
}

void ShowRaidResult(UINT8 slot) {
  if (!BuildPopup(RaidResultRows(), RaidPopupLayout())) return;
  UINT8 members = 0;
  ReadVolumeMembers(slot, &members);
  PoolPtr<CHAR16> summary = DescribeRaidVolume(slot, false);
  SetText(Id(S::RaidVolumeText), summary.get());
  RunPopup(node::kPopupYes, [members] {
    Refresh(Find(gPopup, node::kInfoDetails));
    FillDiskRows(gPopup, node::kPopupDisk, S::RaidDisk1, members, true);
  });
}

void ShowRaidVolumeDetails(UINT8 slot) {
  UINT8 members = 0;
  ReadVolumeMembers(slot, &members);
  PoolPtr<CHAR16> details = DescribeRaidVolume(slot, true);
  SetText(Id(S::RaidVolumeText), details.get());
  Refresh(Find(gPopup, node::kInfoDetails));
  FillDiskRows(gPopup, node::kInfoMember, S::RaidMember1, members, true);
}

void CreateFromStep(RaidStep step, SetupNodeItem *clicked) {
  const RaidFunction function = step == RaidStep::SuperSpeedType ? RaidFunction::SuperSpeed : RaidFunction::EasyBackup;
  const RaidType type = OfferedRaidType(function, gRaidType, CountMatchingDisks());
  const UINT8 disks = DisksForRaidType(type);
  if (!ConfirmRaidCreate(false, disks) || !ConfirmRaidCreate(true, disks)) {
    ShowPageNode(gTuningWizardPage, clicked);
    return;
  }
  UINT8 slot = 0;
  const RaidCreateResult result = CreateRaidVolume(type, disks, &slot);
  DebugTrace(0, "Foyer: RAID wizard create of type %d: %d\n", static_cast<int>(type), static_cast<int>(result));
  if (result != RaidCreateResult::Created) {
    // Nothing to restart for: the disks are as they were.
    ShowMessageBox(Id(S::RaidTitle), Id(S::RaidCreateFailed), MessageBoxType::Ok);
    ShowPageNode(gTuningWizardPage, clicked);
    ShowRaidWizardStep(RaidStep::Storage);
    return;
  }
  ShowRaidResult(slot);
  ShowMessageBox(Id(S::RaidTitle), Id(S::RaidCompleted), MessageBoxType::Ok);
  GetEventLoop()->Quit = true;
  gResetRequested = 1;
}

void ChooseInStep(INT32 key) {
  switch (key) {
    case node::kPcieMode:
      gRaidDisks.PortMode = RaidPortMode::Pcie;
      break;
    case node::kSataMode:
      gRaidDisks.PortMode = RaidPortMode::Sata;
      break;
    case node::kEasyBackup:
      gRaidFunction = RaidFunction::EasyBackup;
      break;
    case node::kSuperSpeed:
      gRaidFunction = RaidFunction::SuperSpeed;
      break;
    case node::kRaid1:
      gRaidType = RaidType::Raid1;
      break;
    case node::kRaid10:
      gRaidType = RaidType::Raid10;
      break;
    case node::kRaid0:
      gRaidType = RaidType::Raid0;
      break;
    case node::kRaid5:
      gRaidType = RaidType::Raid5;
      break;
    default:
      return;
  }
  DebugTrace(0, "Foyer: RAID wizard chose ports %d, function %d, type %d\n", static_cast<int>(gRaidDisks.PortMode),
             static_cast<int>(gRaidFunction), static_cast<int>(gRaidType));
}

}  // namespace

SetupNode *BuildRaidWizardSteps() {
  auto kindOf = [](const PageTableRow &row) -> UINT32 {
    if (row.StringId == 0) return item_kind::kBoardStatic;
    return row.Handler != nullptr ? item_kind::kBoardButton : item_kind::kBoardLabel;
  };
  SetupNode *steps = nullptr;
  gSteps = BuildPageTable(RaidStepRows(), kindOf, RaidStepLayout(), {&steps, 1}) == 1 ? steps : nullptr;
  return gSteps;
}

void ShowRaidWizardFirstStep() { ShowRaidWizardStep(RaidStep::Ports); }

void RaidWizardButtonCallback(SetupNodeItem *item, void *, UINT32, void *event) {
  if (!Activated(event)) return;
  const INT32 key = KeyOf(gSteps, item);
  ChooseInStep(key);
  switch (key) {
    case node::kStep1Next:
    case node::kStep3Back:
      ShowRaidWizardStep(RaidStep::Storage);
      break;
    case node::kStep2Back:
      ShowRaidWizardStep(RaidStep::Ports);
      break;
    case node::kStep2Next:
    case node::kStep4Back:
    case node::kStep5Back:
      ShowRaidWizardStep(RaidStep::Function);
      break;
    case node::kStep3Next:
      ShowRaidWizardStep(gRaidFunction == RaidFunction::SuperSpeed ? RaidStep::SuperSpeedType
                                                                   : RaidStep::EasyBackupType);
      break;
    case node::kStep4Next:
      CreateFromStep(RaidStep::EasyBackupType, item);
      break;
    case node::kStep5Next:
      CreateFromStep(RaidStep::SuperSpeedType, item);
      break;
    default:
      break;
  }
}

// The switch of the storage controller itself is the platform's, at the
// restart.
void EnableRaidModeYes(SetupNodeItem *, void *, UINT32, void *event) {
  if (!Activated(event)) return;
  if (ShowMessageBox(Id(S::RaidTitle), Id(S::RaidEnableConfirm), MessageBoxType::YesNo) != kMessageBoxFirstButton)
    return;
  SaveChangesWithoutPrompt();
  GetEventLoop()->Quit = true;
  gResetRequested = 1;
  const UINT8 on = 1;
  gRT->SetVariable(const_cast<CHAR16 *>(kWizardRaidFlagName), const_cast<EFI_GUID *>(&kBoardVariableGuid),
                   kFlagAttributes, sizeof(on), const_cast<UINT8 *>(&on));
}

void ReturnFromRaidWizard(SetupNodeItem *, void *, UINT32, void *event) {
  if (Activated(event)) LeaveTuningWizard();
}

void ShowRaidVolumeInfo(SetupNodeItem *item, void *, UINT32, void *event) {
  if (!Activated(event) || !BuildPopup(RaidVolumeInfoRows(), RaidVolumeInfoLayout())) return;
  const RaidStep step = gRaidStep;
  gRaidStep = RaidStep::VolumeInformation;
  gRaidDisks.DescribeAll = true;
  UINT8 volumes = 0;
  ReadVolumes(&volumes);
  UINT8 first = rc::kVolumeSlots;
  for (UINT8 slot = 0; slot < rc::kVolumeSlots; ++slot) {
    if ((volumes & 1u << slot) == 0) continue;
    if (first == rc::kVolumeSlots) first = slot;
    PoolPtr<CHAR16> name = RaidVolumeName(slot);
    SetText(Nth(S::RaidVolumeButton1, slot), name.get());
  }
  RunPopup(first < rc::kVolumeSlots ? node::kInfoVolume + first : node::kInfoOk, [volumes, first] {
    for (UINT8 slot = 0; slot < rc::kVolumeSlots; ++slot) {
      SetupNode *button = Find(gPopup, node::kInfoVolume + slot);
      Refresh(button);
      SetState(button, (volumes & 1u << slot) != 0 ? ItemState::Normal : ItemState::Hidden);
    }
    if (first < rc::kVolumeSlots) ShowRaidVolumeDetails(first);
    DebugTrace(0, "Foyer: RAID volume information lists volumes 0x%x\n", volumes);
  });
  gRaidDisks.DescribeAll = false;
  gRaidStep = step;
  ShowPageNode(gTuningWizardPage, item);
}

void RaidVolumeButtonCallback(SetupNodeItem *item, void *, UINT32, void *event) {
  if (!Activated(event)) return;
  const INT32 slot = KeyOf(gPopup, item) - node::kInfoVolume;
  if (slot >= 0 && slot < static_cast<INT32>(rc::kVolumeSlots)) ShowRaidVolumeDetails(static_cast<UINT8>(slot));
}

void RaidVolumeInfoOk(SetupNodeItem *, void *, UINT32, void *event) {
  if (Activated(event)) GetEventLoop()->ModalQuit = true;
}

void RaidConfirmYes(SetupNodeItem *, void *, UINT32, void *event) {
  if (!Activated(event)) return;
  gConfirmed = true;
  GetEventLoop()->ModalQuit = true;
}

void RaidConfirmCancel(SetupNodeItem *, void *, UINT32, void *event) {
  if (!Activated(event)) return;
  gConfirmed = false;
  GetEventLoop()->ModalQuit = true;
}

void RaidResultYes(SetupNodeItem *, void *, UINT32, void *event) {
  if (Activated(event)) GetEventLoop()->ModalQuit = true;
}
