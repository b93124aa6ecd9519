// Widget events on engine questions. Every change keeps the old value for
// the formset's callback, writes the current values at the question's
// width, runs the callback when the question asks for it and refreshes the
// page; a callback that fails leaves the value as the engine restored it,
// and the widget shows that value again.
#include "ui/runtime/setup/node_events.h"

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/cached_values.h"
#include "engine/core/reset_request.h"
#include "engine/core/save/special_control.h"
#include "engine/forms/action_tables.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/config_routing.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "ui/runtime/dialogs/edit_box.h"
#include "ui/runtime/dialogs/info_popup.h"
#include "ui/runtime/dialogs/option_list_state.h"
#include "ui/runtime/dialogs/password_entry_page.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_entry_fields.h"
#include "ui/runtime/setup/board_list.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/date_time_fields.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_items.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/setup/timed_refresh.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/view.h"

void (*gOpenEnginePage)(UINT16 pageIndex) = &OpenFormPageById;

namespace {

constexpr UINTN kNoItem = ~UINTN{0};
// The widest value a question of a single value has (the 64-bit numbers).
constexpr UINT32 kMaxNumberWidth = sizeof(UINT64);
// The setup variables of the one-of lists whose choice deletes the boot or
// driver option it names; index 0 of such a list deletes nothing.
constexpr UINT32 kBootOptionToDelete = 9;
constexpr UINT32 kDriverOptionToDelete = 25;

ControlInfo *EngineControlOf(SetupNodeItem *item) {
  if (item == nullptr || item->Tag != ItemTag::Engine || item->Data == nullptr) return nullptr;
  switch (item->Kind) {
    case item_kind::kPrompt:
    case item_kind::kValue:
    case item_kind::kQuestionRow:
    case item_kind::kActivePrompt:
      return static_cast<ControlInfo *>(item->Data);
    default:
      return nullptr;
  }
}

// The page whose nodes a one-of or checkbox change can touch.
SetupNode *ChangedPage() { return gAdvancedFormPageNode != nullptr ? gAdvancedFormPageNode : gCurrentFormPageNode; }

bool HasCallback(const ControlInfo &control) { return (control.Flags & control_flags::kInteractive) != 0; }

// Runs the formset's callback; on a failure the widget of the item shows
// the value the engine kept.
EFI_STATUS RunCallback(ControlInfo &control, SetupNodeItem *item) {
  if (!HasCallback(control)) return EFI_SUCCESS;
  EFI_STATUS status = CallFormCallback(control, control.QuestionId, nullptr, EngineAction::Changing);
  if (EFI_ERROR(status)) {
    SetupNode *node = FindNodeByControl(item, gCurrentFormPageNode);
    if (node == nullptr) node = FindNodeByControl(item, ChangedPage());
    RaiseUpdateLevel(node, UpdateLevel::Text);
  }
  return status;
}

void NoteResetRequired(const ControlInfo &control, EFI_STATUS status) {
  if (!EFI_ERROR(status) && (control.Flags & control_flags::kResetRequired) != 0) gResetRequested = 1;
}

void RefreshChangedPage() {
  SetupNode *page = ChangedPage();
  MarkNodeForUpdate(page);
  SyncNodeWidget(page);
  if (page != gCurrentFormPageNode) SyncNodeWidget(gCurrentFormPageNode);
}

EFI_STATUS WriteValue(const ControlInfo &control, UINT32 width, const void *value) {
  return SetVariableValue(control.VariableIndex, GetQuestionVarOffset(control), width, value);
}

void ChangeOneOf(ControlInfo &control, SetupNodeItem *item, const void *payload) {
  if (payload == nullptr) return;
  UINT32 index = 0;
  CopyMem(&index, payload, sizeof(index));
  if (item->Options == nullptr && !BuildItemOptionList(item)) return;
  // An index past the options names nothing to write.
  if (index >= item->Options->Count) return;
  const UINT32 width = GetQuestionWidth(QuestionOf(control));
  if (width == 0 || width > kMaxNumberWidth) return;
  const UINT64 value = item->Options->Entries[index].Value;
  SaveControlOldValue(&control);
  EFI_STATUS status = WriteValue(control, width, &value);
  if (!EFI_ERROR(status)) status = RunCallback(control, item);
  NoteResetRequired(control, status);
  const bool deletesBoot = control.VariableIndex == kBootOptionToDelete;
  if (index != 0 && (deletesBoot || control.VariableIndex == kDriverOptionToDelete)) {
    const auto number = static_cast<UINT16>(value);
    if (deletesBoot)
      DeleteBootOption(number);
    else
      DeleteDriverOption(number);
    // The page opens again, its rows following the shortened lists.
    gOpenEnginePage(gCurrentPageId);
    return;
  }
  RefreshChangedPage();
}

void ChangeCheckBox(ControlInfo &control, SetupNodeItem *item, const void *payload) {
  if (payload == nullptr) return;
  SaveControlOldValue(&control);
  UINT8 value = 0;
  CopyMem(&value, payload, sizeof(value));
  EFI_STATUS status = WriteValue(control, sizeof(value), &value);
  if (!EFI_ERROR(status)) status = RunCallback(control, item);
  NoteResetRequired(control, status);
  RefreshChangedPage();
}

void ChangeDateTime(ControlInfo &control, SetupNodeItem *item, const void *payload) {
  if (payload != nullptr) {
    EFI_TIME time{};
    CopyMem(&time, payload, sizeof(time));
    SaveControlOldValue(&control);
    EFI_STATUS status = SetDateTimeValue(control, time);
    if (!EFI_ERROR(status)) RunCallback(control, item);
  }
  RefreshCurrentFormPage();
}

// NUMERIC, STRING and the rest: the payload is the value, a text for a
// string, copied no further than the question's width.
void ChangeEntry(ControlInfo &control, SetupNodeItem *item, const void *payload) {
  if (payload == nullptr) return;
  const UINT32 width = GetQuestionWidth(QuestionOf(control));
  if (width == 0) return;
  PoolPtr<UINT8> value = PoolPtr<UINT8>::AllocateZero(width);
  if (!value) return;
  if (control.Type() == control_type::kString) {
    const auto *text = static_cast<const CHAR16 *>(payload);
    UINTN bytes = StrLen(text) * sizeof(CHAR16);
    CopyMem(value.get(), text, bytes < width ? bytes : width);
  } else {
    CopyMem(value.get(), payload, width < kMaxNumberWidth ? width : kMaxNumberWidth);
  }
  SaveControlOldValue(&control);
  EFI_STATUS status = WriteValue(control, width, value.get());
  if (!EFI_ERROR(status)) {
    status = RunCallback(control, item);
    if (HasCallback(control)) MarkEntryNodesForUpdate(FindNodeByControl(item, gCurrentFormPageNode));
  }
  NoteResetRequired(control, status);
  gValueChangeInProgress = true;
  RefreshCurrentFormPage();
  gValueChangeInProgress = false;
}

// The menu actions that pick from a list in the information pop-up.
bool PicksFromAList(UINT16 code) { return code == 12 || code == 13; }

// The information pop-up belongs to the question while work that may show
// a list for it runs.
void FillInfoPopupFor(SetupNodeItem *item) {
  BuildInfoPopup();
  FillInfoPopup(gInfoPopupNode, item);
}
void ForgetInfoPopupQuestion() { FillInfoPopup(gInfoPopupNode, nullptr); }

// A link whose entry names a menu action runs that row of the menu-action
// table (the board's confirmations and pages); the engine has none. The
// actions that pick from a list show the form page under the pop-up.
bool RunLinkMenuAction(const ControlInfo &control, SetupNodeItem *item) {
  std::optional<SpecialVariable> record;
  const UINT16 entry = GetConditionCompareValue(control, &record);
  if (entry == kNoCompareValue || !record || !record->Has(special_flags::kAction)) return false;
  if (record->Action != SpecialAction::MenuAction) return false;
  if (PicksFromAList(entry)) {
    ShowPageNode(gCurrentFormPageNode, gFocusItem);
    FillInfoPopupFor(item);
  }
  RunMenuAction(static_cast<UINT8>(entry));
  if (PicksFromAList(entry)) ForgetInfoPopupQuestion();
  return true;
}

// A link: a special row runs its action; otherwise its page opens, unless
// the formset's callback fails, which keeps the link's own page. A list
// the callback shows is the link's.
void FollowLink(ControlInfo &control, SetupNodeItem *item) {
  SaveControlOldValue(&control);
  if (RunLinkMenuAction(control, item)) return;
  if (HandleSpecialControl(control)) {
    RefreshChangedPage();
    ShowPageNode(gCurrentFormPageNode, gFocusItem);
    return;
  }
  if (control.DestinationPage == kNoDestinationPage) return;
  UINT16 target = control.DestinationPage;
  if (HasCallback(control)) {
    FillInfoPopupFor(item);
    EFI_STATUS status = CallFormCallback(control, control.QuestionId, nullptr, EngineAction::Changing);
    ForgetInfoPopupQuestion();
    if (EFI_ERROR(status) && status != EFI_UNSUPPORTED) target = control.PageIndex;
  }
  gOpenEnginePage(target);
}

// A button question: its driver hears it through the callback, with no
// old value to go back to.
void RunAction(ControlInfo &control, SetupNodeItem *item) {
  RouteActionQuestionConfig(&control);
  SaveControlOldValue(nullptr);
  const EFI_STATUS status = RunCallback(control, item);
  NoteResetRequired(control, status);
}

void ActivateEngineItem(SetupNodeItem *item, const void *payload) {
  ControlInfo *control = EngineControlOf(item);
  if (control == nullptr) return;
  switch (control->Type()) {
    case control_type::kLink:
      FollowLink(*control, item);
      break;
    case control_type::kOneOf:
      ChangeOneOf(*control, item, payload);
      break;
    case control_type::kCheckBox:
    case control_type::kSwitch:
      ChangeCheckBox(*control, item, payload);
      break;
    case control_type::kDate:
    case control_type::kTime:
      ChangeDateTime(*control, item, payload);
      break;
    case control_type::kNumeric:
    case control_type::kString:
      ChangeEntry(*control, item, payload);
      break;
    case control_type::kPassword:
      OpenPasswordEntry(control);
      break;
    case control_type::kAction:
      RunAction(*control, item);
      break;
    default:
      break;
  }
}

// The focus moves on from a clicked text of a question row.
void FocusNextInRow(SetupNodeItem *item) {
  SetupNode *node = FindNodeByControl(item, gCurrentFormPageNode);
  if (node == nullptr || node->Widget == nullptr || node->Parent == nullptr || node->Parent->Item == nullptr ||
      node->Parent->Item->Kind != item_kind::kQuestionRow) {
    return;
  }
  CView *view = node->Widget->GetView();
  CView *next = view != nullptr ? view->NextFocusable(view) : nullptr;
  if (next != nullptr) GetEventLoop()->BroadcastSetFocus(next);
}

// Kinds whose cancel ends the dialog that runs, or else shows the form
// page again.
bool EndsDialogOnCancel(UINT32 kind) {
  switch (kind) {
    case item_kind::kOptionListRows:
    case item_kind::kDialogRoot:
    case item_kind::kPasswordDialogRoot:
    case item_kind::kBoardCancelList:
    case item_kind::kBoardCancelPage:
    case item_kind::kEditBoxEntry:
    case item_kind::kPasswordEntryField:
      return true;
    default:
      return false;
  }
}

void EndDialogOrReturn() {
  if (gModalDialogActive) {
    GetEventLoop()->ModalQuit = true;
  } else {
    ShowPageNode(gCurrentFormPageNode, gFocusItem);
  }
}

void ActivateBoardItem(SetupNodeItem *item, void *payload, void *event) {
  // A field of the date and time page takes the typed value first; its
  // handler then sees the date as stored.
  if (IsDateTimeFieldKind(item->Kind)) {
    if (payload != nullptr) {
      UINT16 value = 0;
      CopyMem(&value, payload, sizeof(value));
      StoreDateTimeField(item->Kind, value);
    }
    payload = nullptr;
  }
  // A board entry box fills its page's buffer; the handler sees it stored.
  if (IsBoardEntryKind(item->Kind)) {
    StoreBoardEntry(*item, payload);
    payload = nullptr;
  }
  if (item->Kind == item_kind::kEditBoxEntry) {
    if (payload != nullptr) CommitEditBoxText(static_cast<const CHAR16 *>(payload));
    return;
  }
  // A board item's own handler, when it has one.
  if (item->Handler != nullptr) {
    const UINT32 freedBefore = gFreedNodeItems;
    item->Handler(item, payload, item->Kind, event);
    // The handler may have built its page anew (the fan page's chassis
    // group does on OK): then the item may be gone with the old page.
    if (gFreedNodeItems != freedBefore) return;
  }
  // A board page's list hears the row chosen.
  if (BoardListRecord *list = BoardListOf(item); list != nullptr && list->Callback != nullptr && payload != nullptr) {
    INT32 choice = 0;
    CopyMem(&choice, payload, sizeof(choice));
    list->Callback(item, &choice);
    return;
  }
  // A row of the option-list pop-up: its index among the rows shown.
  if (item->Kind == item_kind::kOptionListRows && gModalDialogActive && payload != nullptr) {
    UINT32 index = 0;
    CopyMem(&index, payload, sizeof(index));
    if (ChooseOptionListRow(index)) GetEventLoop()->ModalQuit = true;
  }
}

// The codes under which a password box reports a typed character.
bool IsTypedCharacter(WidgetEvent code) {
  constexpr UINT32 kLastCharacterAction = 17;
  return static_cast<UINT32>(code) <= kLastCharacterAction && code != WidgetEvent::PasswordBackspace;
}

// Containers pass on the key actions (up to Space) that they did not use;
// the page timer's tick shares their range.
bool IsUnusedKey(WidgetEvent code) {
  constexpr UINT32 kLastKeyAction = 24;
  const auto value = static_cast<UINT32>(code);
  return value <= kLastKeyAction && code != WidgetEvent::Tick;
}

// A key no widget used reaches the hot keys; in a dialog only the screen
// capture does. The container learns that the key was used, so that it
// runs once.
void DispatchPageKey(void *handled) {
  const KeyRecord &key = GetEventLoop()->Key;
  if (gModalDialogActive && !IsScreenCaptureKey(key)) return;
  if (RunHotKeyHandlers(key) != 0 && handled != nullptr) *static_cast<UINT8 *>(handled) = 1;
}

}  // namespace

void OnNodeWidgetEvent(void *context, void *event, void *payload) {
  if (event == nullptr) return;
  WidgetEventRecord record;
  CopyMem(&record, event, sizeof(record));
  if (record.Code == WidgetEvent::FocusMoved) {
    gFocusItem = static_cast<SetupNodeItem *>(payload);
    return;
  }
  if (context == nullptr || reinterpret_cast<UINTN>(context) == kNoItem) return;
  auto *item = static_cast<SetupNodeItem *>(context);
  switch (record.Code) {
    case WidgetEvent::Activate:
      if (item->Tag == ItemTag::Engine)
        ActivateEngineItem(item, payload);
      else if (item->Tag == ItemTag::Board)
        ActivateBoardItem(item, payload, event);
      break;
    case WidgetEvent::Cancel:
      if (BoardListRecord *list = BoardListOf(item);
          list != nullptr && list->Callback != nullptr && item->Kind == item_kind::kBoardList) {
        INT32 choice = kBoardListEscape;
        list->Callback(item, &choice);
      }
      if (EndsDialogOnCancel(item->Kind)) EndDialogOrReturn();
      if (item->Tag == ItemTag::Board && item->Kind == item_kind::kBoardKeyRoot && item->Handler != nullptr) {
        item->Handler(item, payload, item->Kind, event);
        if (payload != nullptr) *static_cast<UINT8 *>(payload) = 1;
      }
      // On the frame Esc goes back a page; on a top page it is the hot
      // key that leaves.
      if (item->Kind == item_kind::kAdvancedFrame) {
        if (gBoardPages.GoBackFromFormPage != nullptr && gBoardPages.GoBackFromFormPage()) {
          if (payload != nullptr) *static_cast<UINT8 *>(payload) = 1;
        } else {
          DispatchPageKey(payload);
        }
      }
      break;
    case WidgetEvent::FlowFocus:
      // A question row gained (no value) or lost the focus: its help.
      if (item->Tag == ItemTag::Engine && item->Kind == item_kind::kQuestionRow && item->Handler != nullptr)
        item->Handler(item, nullptr, item->Kind, payload);
      if (item->Tag == ItemTag::Board && item->Kind == item_kind::kPinlistEntry && item->Handler != nullptr)
        item->Handler(item, payload, item->Kind, event);
      break;
    case WidgetEvent::PointerEntered:
    case WidgetEvent::PointerLeft:
      if (item->Tag == ItemTag::Board && item->Kind == item_kind::kBoardHoverLabel && item->Handler != nullptr)
        item->Handler(item, payload, item->Kind, event);
      break;
    case WidgetEvent::Clicked:
      if (item->Tag == ItemTag::Engine) FocusNextInRow(item);
      break;
    case WidgetEvent::Tick:
      if (item->Kind == item_kind::kAdvancedFrame) OnFrameTick(payload);
      // A board page's root hears its page's timer.
      if (item->Tag == ItemTag::Board &&
          (item->Kind == item_kind::kDialogRoot || item->Kind == item_kind::kMonitorPanel) && item->Handler != nullptr)
        item->Handler(item, nullptr, item->Kind, event);
      break;
    case WidgetEvent::EditBegan:
      // A date or time field tells its page that typing began (the event
      // stands for the argument its handler expects).
      if (item->Tag == ItemTag::Board && IsDateTimeFieldKind(item->Kind) && item->Handler != nullptr)
        item->Handler(item, event, item->Kind, event);
      break;
    case WidgetEvent::PasswordBackspace:
      EntryPageKey(item, nullptr, true);
      break;
    default:
      if (item->Kind == item_kind::kPasswordEntryField) {
        EntryPageKey(item, static_cast<CHAR16 *>(payload), false);
        break;
      }
      // A password question's own box, and a board page's hidden entry, take
      // printable characters only.
      if (const ControlInfo *control = EngineControlOf(item);
          ((item->Kind == item_kind::kBoardSecretEntry && IsTypedCharacter(record.Code)) ||
           (control != nullptr && control->Type() == control_type::kPassword)) &&
          payload != nullptr) {
        KeepPasswordCharacter(static_cast<CHAR16 *>(payload));
        break;
      }
      if (IsUnusedKey(record.Code)) DispatchPageKey(payload);
      break;
  }
}
