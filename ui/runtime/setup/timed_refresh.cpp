#include "ui/runtime/setup/timed_refresh.h"

#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/questions/condition_queries.h"
#include "platform/memory.h"
#include "resources/board/setup_form_ids.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_ids.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/view.h"

bool gTimedRefreshEnabled = true;

namespace {

// Dates and times tick five times as often as their interval says, other
// questions ten times less often; an action refreshes at its interval.
constexpr UINT8 kClockDivisor = 5;
constexpr UINT8 kValueDivisor = 10;
// An action question refreshes its callback's data when the suppress-if
// around it compares with this value.
constexpr UINT16 kCallbackRefreshMarker = 11;
constexpr UINT8 kReadoutTicks = 3;

UINT8 Interval(const ControlInfo &control) {
  return static_cast<UINT8>((control.Flags & control_flags::kRefreshMask) >> control_flags::kRefreshShift);
}

bool HasCallback(const ControlInfo &control) { return (control.Flags & control_flags::kInteractive) != 0; }

// A readout scrolled off the screen waits until it is seen again.
bool OnScreen(const SetupNode &node) {
  const CView *view = NodeView(node);
  return view != nullptr && view->IntersectsRoot();
}

bool ToolFormShown() { return gCurrentFormPageNode == gRefreshPageNode && gCurrentFormId == setup_form::kTool; }

ControlInfo *TimedControl(const SetupNodeItem *item) {
  if (item == nullptr || item->Tag != ItemTag::Engine || item->Data == nullptr) return nullptr;
  if (item->Kind != item_kind::kValue) return nullptr;
  return static_cast<ControlInfo *>(item->Data);
}

// The row of a value node: its parent when that is a question row.
SetupNode *RowOf(SetupNode *node) {
  SetupNode *parent = node->Parent;
  return parent != nullptr && parent->Item != nullptr && parent->Item->Kind == item_kind::kQuestionRow ? parent
                                                                                                       : nullptr;
}

// Returns whether a callback ran.
bool RefreshOne(SetupNode *node, ControlInfo &control, bool *changed) {
  bool callbackRan = false;
  EFI_STATUS status = EFI_SUCCESS;
  switch (control.Type()) {
    case control_type::kDate:
    case control_type::kTime:
      RaiseUpdateLevel(node, UpdateLevel::Text);
      break;
    case control_type::kAction:
      RaiseUpdateLevel(node, UpdateLevel::Text);
      if (GetEnclosingSuppressIfValue(control.ConditionOpcode, control.QuestionOpcode) == kCallbackRefreshMarker) {
        if (HasCallback(control)) {
          status = CallFormCallbackRefresh(control, control.QuestionId);
          callbackRan = true;
        }
        SetupNode *row = RowOf(node);
        if (row != nullptr && row->Prev != nullptr) {
          for (SetupNode *child = row->Prev->FirstChild; child != nullptr; child = child->Next)
            RaiseUpdateLevel(child, UpdateLevel::Text);
        }
      }
      break;
    case control_type::kOneOf:
    case control_type::kCheckBox:
    case control_type::kString:
      if (!gTimedRefreshEnabled || (ToolFormShown() && PointerServiceBusy())) return false;
      if (control.Type() != control_type::kString && HasCallback(control)) {
        SaveControlOldValue(&control);
        status = CallFormCallback(control, control.QuestionId, nullptr, EngineAction::Changing);
        callbackRan = true;
      }
      MarkNodeForUpdate(node);
      break;
    default:
      MarkNodeForUpdate(node);
      break;
  }
  if (EFI_ERROR(status) && status != EFI_UNSUPPORTED) return callbackRan;
  *changed = true;
  SetupNode *row = RowOf(node);
  if (row != nullptr) UpdateNodeConditions(row, callbackRan);
  if (callbackRan && gCurrentFormPageNode == gRefreshPageNode) {
    if (node->NodeId == node_id::kOneOfValue && node->PayloadKind != NodePayloadKind::None)
      RaiseUpdateLevel(node, UpdateLevel::Content);
    MarkOptionNodesForUpdate(node);
  }
  return callbackRan;
}

void Tick(SetupNode *node, bool *changed) {
  SetupNodeItem *item = node->Item;
  if (item != nullptr && item->RefreshCountdown != 0 && --item->RefreshCountdown == 0) {
    if (item->Tag == ItemTag::Engine && item->Kind == item_kind::kReadout) {
      // A live readout is read again every few ticks, whatever its question.
      item->RefreshCountdown = kReadoutTicks;
      if (!PointerServiceBusy() && !gValueChangeInProgress && OnScreen(*node)) {
        RaiseUpdateLevel(node, UpdateLevel::Text);
        *changed = true;
      }
    } else if (ControlInfo *control = TimedControl(item)) {
      item->RefreshCountdown = TimedRefreshTicks(*control);
      RefreshOne(node, *control, changed);
    }
  }
  for (SetupNode *child = node->FirstChild; child != nullptr;) {
    SetupNode *next = child->Next;
    Tick(child, changed);
    child = next;
  }
}

}  // namespace

UINT8 TimedRefreshTicks(const ControlInfo &control) {
  const UINT8 interval = Interval(control);
  if (interval == 0) return 0;
  UINT8 ticks = interval;
  switch (control.Type()) {
    case control_type::kDate:
    case control_type::kTime:
      ticks = interval / kClockDivisor;
      break;
    case control_type::kAction:
      break;
    default:
      ticks = interval / kValueDivisor;
      break;
  }
  // A short interval still refreshes, at every tick.
  return ticks != 0 ? ticks : 1;
}

void RefreshTimedQuestions(SetupNode *node, bool *changed) {
  if (node == nullptr || changed == nullptr) return;
  Tick(node, changed);
}

void OnFrameTick(const void *payload) {
  if (payload != nullptr) {
    UINT32 value = 0;
    CopyMem(&value, payload, sizeof(value));
    if (value == kTimedRefreshOff) gTimedRefreshEnabled = false;
    if (value == kTimedRefreshOn) gTimedRefreshEnabled = true;
  }
  if (!gTimedRefreshEnabled || gCurrentFormPageNode == nullptr) return;
  SetupNode *page = gCurrentFormPageNode == gRefreshPageNode && gAdvancedFormPageNode != nullptr ? gAdvancedFormPageNode
                                                                                                 : gCurrentFormPageNode;
  bool changed = false;
  RefreshTimedQuestions(page, &changed);
  if (changed) SyncNodeWidget(page);
}
