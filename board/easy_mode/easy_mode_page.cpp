// The easy mode's page table, its builder, and the ways in and out.
#include <array>

#include "board/actions/confirmations.h"
#include "board/advanced_mode/frame_buttons.h"
#include "board/advanced_mode/hii_set_string.h"
#include "board/date_time/date_time_page.h"
#include "board/easy_mode/easy_mode.h"
#include "board/easy_mode/easy_mode_ids.h"
#include "board/easy_mode/easy_mode_layout.h"
#include "board/easy_mode/easy_mode_state.h"
#include "board/easy_mode/lumo_boot_list.h"
#include "board/easy_mode/lumo_performance.h"
#include "board/easy_mode/lumo_readings.h"
#include "board/easy_mode/widget_calls.h"
#include "board/fan_control/fan_page.h"
#include "board/system_info/board_info_callbacks.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/forms/action_tables.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/package_strings.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "ui/widgets/page_table.h"

// Null until the page table has been built, and null is how the functions below tell that there is
// no page yet. Find and NewValueString search from this node.
SetupNode *gLumoModePageNode = nullptr;
// Shared by the builder, the timer handler and the ways in and out: the value strings' ids, the
// fan data, the temperature samples and whether the page was shown before.
EasyModeState gEasyMode;

namespace {

using T = WidgetType;
using F = ValueFormat;
namespace row = easy_row;

// A row of the page table holds its text as a 16 bit string id.
constexpr UINT16 Text(EngineString id) { return static_cast<UINT16>(id); }
constexpr INT32 Look(EasyNode node) { return static_cast<INT32>(node); }
// For runs of consecutive groups: Look(EasyNode::PortFirst, 8) is 47165 + 8 = 47173, the ninth
// port line.
constexpr INT32 Look(EasyNode first, INT32 index) { return static_cast<INT32>(first) + index; }

// Handlers also hear events other than a press, and this lets only the press through. The action
// is a plain function pointer, so a lambda passed in cannot capture anything.
void Activated(void (*action)(), void *event) {
  if (EventCodeOf(event) == WidgetEvent::Activate) action();
}

// The lambda drops the UINTN result, for which Activated's parameter has no place.
void AdvancedButton(SetupNodeItem *, void *, UINT32, void *event) {
  Activated([] { ReturnToAdvancedMode(nullptr); }, event);
}
// Opens the same confirmation as DefaultsKey; no setting is changed at this point.
void DefaultButton(SetupNodeItem *, void *, UINT32, void *event) {
  Activated([] { ShowBoardConfirmation(BoardAction::LoadOptimizedDefaults); }, event);
}
void SaveExitButton(SetupNodeItem *, void *, UINT32, void *event) {
  Activated(
      [] {
        // The handler is looked up at the moment of the press, so once RegisterEasyModePages has
        // run this reaches SaveKey, which stores the performance mode before the summary opens.
        // Opening the summary directly would skip that step. With no handler in the row the press
        // does nothing.
        if (HotKeyHandler save = HotKeyRow(HotKeyAction::SaveSummary).Handler) save(nullptr, nullptr, nullptr);
      },
      event);
}
void BootMenuButton(SetupNodeItem *, void *, UINT32, void *event) {
  Activated(
      [] {
        // Goes through the key's row like the save button, so with the page shown the press ends
        // in BootMenuKey and button and key behave alike.
        if (HotKeyHandler menu = HotKeyRow(HotKeyAction::BootMenu).Handler) menu(nullptr, nullptr, nullptr);
      },
      event);
}
void WizardButton(SetupNodeItem *item, void *payload, UINT32, void *event) {
  // The wizard is optional: without a registered handler the button ignores every event.
  if (gBoardPages.TuningWizardButtonHandler == nullptr) return;
  switch (EventCodeOf(event)) {
    case WidgetEvent::Activate:
      // A press is passed on as a null second argument, whereas the pointer events below pass a
      // value.
      gBoardPages.TuningWizardButtonHandler(item, nullptr);
      break;
    // The button's value is the handler's own code: 0 entered, 1 left.
    case WidgetEvent::PointerEntered:
    case WidgetEvent::PointerLeft:
      // A pointer event without a payload is dropped, since handing on null would make it look
      // like a press.
      if (payload != nullptr) gBoardPages.TuningWizardButtonHandler(item, static_cast<UINT16 *>(payload));
      break;
    default:
      break;
  }
}

// Own id, parent, type, layout group, text and handler of each row.
constexpr PageTableRow kRows[] = {
    {LumoModeItemHandler, 0, F::None, T::PageContainer, 0, row::kRoot, Look(EasyNode::Root)},
    {nullptr, 0, F::None, T::Picture, row::kRoot, row::kTopBar, Look(EasyNode::TopBar)},
    {nullptr, 0, F::None, T::Picture, row::kRoot, 45058, Look(EasyNode::TopDivider)},
    {DateTimeCalendarCallback, 0, F::None, T::Calendar, row::kRoot, row::kCalendar, Look(EasyNode::Calendar)},
    {LanguageButtonCallback, Text(EngineString::LanguageButton), F::Text, T::TextButton, row::kRoot, row::kLanguage,
     Look(EasyNode::Language)},
    {WizardButton, Text(EngineString::TuningWizardButton), F::Text, T::TextButton, row::kRoot, row::kWizard,
     Look(EasyNode::Wizard)},
    {OpenFanControlPage, Text(EngineString::ZephyButton), F::Text, T::TextButton, row::kRoot, row::kFanPage,
     Look(EasyNode::FanPage)},

    {nullptr, 0, F::None, T::PageContainer, row::kRoot, row::kInformation, Look(EasyNode::Information)},
    {nullptr, Text(EngineString::LumoInformation), F::Text, T::StaticText, row::kInformation, 45082,
     Look(EasyNode::InformationTitle)},
    {nullptr, 0, F::Text, T::StaticText, row::kInformation, 45083, Look(EasyNode::Firmware)},
    {nullptr, 0, F::Text, T::StaticText, row::kInformation, 45084, Look(EasyNode::Processor)},
    {nullptr, 0, F::Text, T::StaticText, row::kInformation, 45085, Look(EasyNode::Speed)},
    {nullptr, 0, F::Text, T::StaticText, row::kInformation, 45086, Look(EasyNode::Memory)},

    {nullptr, 0, F::None, T::PageContainer, row::kRoot, row::kTemperature, Look(EasyNode::Temperature)},
    {nullptr, Text(EngineString::LumoCpuTemperature), F::Text, T::StaticText, row::kTemperature, 45088,
     Look(EasyNode::TemperatureTitle)},
    {nullptr, 0, F::None, T::LineGraph, row::kTemperature, 45089, Look(EasyNode::TemperatureGraph)},
    {nullptr, 0, F::Text, T::StaticText, row::kTemperature, 45090, Look(EasyNode::TemperatureValue)},
    {nullptr, Text(EngineString::LumoCpuCoreVoltage), F::Text, T::StaticText, row::kTemperature, 45092,
     Look(EasyNode::VoltageLabel)},
    {nullptr, 0, F::Text, T::StaticText, row::kTemperature, 45093, Look(EasyNode::VoltageValue)},
    {nullptr, Text(EngineString::LumoBoardTemperature), F::Text, T::StaticText, row::kTemperature, 45094,
     Look(EasyNode::BoardTemperatureLabel)},
    {nullptr, 0, F::Text, T::StaticText, row::kTemperature, 45095, Look(EasyNode::BoardTemperatureValue)},

    {nullptr, 0, F::None, T::PageContainer, row::kRoot, row::kDram, Look(EasyNode::Dram)},
    {nullptr, Text(EngineString::LumoDramStatus), F::Text, T::StaticText, row::kDram, 45098, Look(EasyNode::DramTitle)},
    {nullptr, 0, F::Text, T::StaticText, row::kDram, 45099, Look(EasyNode::DimmFirst, 0)},
    {nullptr, 0, F::Text, T::StaticText, row::kDram, 45100, Look(EasyNode::DimmFirst, 1)},
    {nullptr, 0, F::Text, T::StaticText, row::kDram, 45101, Look(EasyNode::DimmFirst, 2)},
    {nullptr, 0, F::Text, T::StaticText, row::kDram, 45102, Look(EasyNode::DimmFirst, 3)},

    {nullptr, 0, F::None, T::PageContainer, row::kRoot, row::kSata, Look(EasyNode::Sata)},
    {nullptr, Text(EngineString::LumoSataInformation), F::Text, T::StaticText, row::kSata, 45104,
     Look(EasyNode::SataTitle)},
    {nullptr, 0, F::Text, T::StaticText, row::kSata, 45105, Look(EasyNode::PortFirst, 0)},
    {nullptr, 0, F::Text, T::StaticText, row::kSata, 45106, Look(EasyNode::PortFirst, 1)},
    {nullptr, 0, F::Text, T::StaticText, row::kSata, 45107, Look(EasyNode::PortFirst, 2)},
    {nullptr, 0, F::Text, T::StaticText, row::kSata, 45108, Look(EasyNode::PortFirst, 3)},
    {nullptr, 0, F::Text, T::StaticText, row::kSata, 45109, Look(EasyNode::PortFirst, 4)},
    {nullptr, 0, F::Text, T::StaticText, row::kSata, 45110, Look(EasyNode::PortFirst, 5)},
    {nullptr, 0, F::Text, T::StaticText, row::kSata, 45111, Look(EasyNode::PortFirst, 6)},
    {nullptr, 0, F::Text, T::StaticText, row::kSata, 45112, Look(EasyNode::PortFirst, 7)},
    {nullptr, 0, F::Text, T::StaticText, row::kSata, 45113, Look(EasyNode::PortFirst, 8)},

    {nullptr, 0, F::None, T::PageContainer, row::kRoot, row::kFans, Look(EasyNode::Fans)},
    {nullptr, Text(EngineString::LumoFanProfile), F::Text, T::StaticText, row::kFans, 45132, Look(EasyNode::FansTitle)},
    {nullptr, 0, F::None, T::FlowContainer, row::kFans, row::kFanList, Look(EasyNode::FanList)},
    {nullptr, Text(EngineString::LumoCpuFanCurve), F::Text, T::StaticText, row::kFans, 45140,
     Look(EasyNode::CpuFanTitle)},
    {nullptr, 0, F::None, T::LineGraph, row::kFans, 45141, Look(EasyNode::CpuFanChart)},

    {nullptr, 0, F::None, T::PageContainer, row::kRoot, row::kPerformance, Look(EasyNode::Performance)},
    {nullptr, Text(EngineString::LumoSystemTuning), F::Text, T::StaticText, row::kPerformance, 45147,
     Look(EasyNode::PerformanceTitle)},
    {nullptr, 0, F::None, T::TransitionPicture, row::kPerformance, 45153, Look(EasyNode::ModeBadge)},
    {nullptr, Text(EngineString::LumoTuningHelp), F::Text, T::StaticText, row::kPerformance, 45148,
     Look(EasyNode::PerformanceHelp)},
    {LumoNextPerformanceMode, 0, F::None, T::TransitionPicture, row::kPerformance, 45149, Look(EasyNode::ModePicture)},
    {nullptr, Text(EngineString::LumoScaleEnergySaving), F::Text, T::StaticText, row::kPerformance, 45150,
     Look(EasyNode::ScaleEnergySaving)},
    {nullptr, Text(EngineString::LumoScaleQuiet), F::Text, T::StaticText, row::kPerformance, 45151,
     Look(EasyNode::ScaleQuiet)},
    {nullptr, Text(EngineString::LumoScalePerformance), F::Text, T::StaticText, row::kPerformance, 45152,
     Look(EasyNode::ScalePerformance)},
    {LumoPreviousPerformanceMode, 0, F::Text, T::TextButton, row::kPerformance, 45164, Look(EasyNode::ModePrevious)},
    {LumoNextPerformanceMode, Text(EngineString::LumoModeNormal), F::Text, T::TextButton, row::kPerformance, 45163,
     Look(EasyNode::ModeName)},
    {LumoNextModeButton, 0, F::Text, T::TextButton, row::kPerformance, 45165, Look(EasyNode::ModeNext)},

    {nullptr, 0, F::None, T::PageContainer, row::kRoot, row::kBoot, Look(EasyNode::Boot)},
    {nullptr, Text(EngineString::LumoBootPriority), F::Text, T::StaticText, row::kBoot, 45167,
     Look(EasyNode::BootTitle)},
    {LumoSwitchAllCallback, Text(EngineString::LumoSwitchAll), F::Text, T::TextButton, row::kBoot, 45169,
     Look(EasyNode::SwitchAll)},
    {nullptr, Text(EngineString::LumoBootPriorityHelp), F::Text, T::StaticText, row::kBoot, 45168,
     Look(EasyNode::BootHelp)},
    {LumoBootListCallback, 0, F::DragStrip, T::DragSortContainer, row::kBoot, row::kBootList, Look(EasyNode::BootList)},

    {nullptr, 0, F::None, T::PageContainer, row::kRoot, row::kBottomBar, Look(EasyNode::BottomBar)},
    {FaqButtonCallback, Text(EngineString::FaqButton), F::Text, T::TextButton, row::kBottomBar, 45179,
     Look(EasyNode::Faq)},
    {BootMenuButton, Text(EngineString::LumoBootMenuButton), F::Text, T::TextButton, row::kBottomBar, 45173,
     Look(EasyNode::BootMenu)},
    {DefaultButton, Text(EngineString::LumoDefaultButton), F::Text, T::TextButton, row::kBottomBar, 45176,
     Look(EasyNode::Default)},
    {SaveExitButton, Text(EngineString::LumoSaveExitButton), F::Text, T::TextButton, row::kBottomBar, 45177,
     Look(EasyNode::SaveExit)},
    {AdvancedButton, Text(EngineString::LumoAdvancedButton), F::Text, T::TextButton, row::kBottomBar, 45178,
     Look(EasyNode::Advanced)},
};

// Picks the item kind from the row's id first and from its handler and format after that. The ids
// named here all belong to rows with a handler, so testing the handler first would turn them into
// plain buttons, and the root would lose the kind that hears the timer.
UINT32 RowKind(const PageTableRow &r) {
  switch (r.OwnId) {
    case row::kRoot:
      return item_kind::kMonitorPanel;  // hears the page's timer
    case row::kBootList:
      return item_kind::kBoardStatic;
    // The buttons with a tooltip or a pop-up that follows the pointer.
    case row::kLanguage:
    case row::kWizard:
    case row::kFanPage:
    // The FAQ button's own id, written as a number because easy_row has no name for it; it must
    // stay equal to the id in kRows.
    case 45179:
      return item_kind::kBoardHoverLabel;
    default:
      break;
  }
  // Examples: the calendar has a handler and becomes a button, the title 45147 has only text and
  // becomes a label, and the graph 45089 has neither and becomes kBoardNothing.
  if (r.Handler != nullptr) return item_kind::kBoardButton;
  return r.Format == F::Text ? item_kind::kBoardLabel : item_kind::kBoardNothing;
}

// The group may have no node, so callers that dereference the result test it for null first.
SetupNode *Find(EasyNode node) { return FindNodeById(gLumoModePageNode, Look(node)); }

constexpr UINT32 kGraphOptions = 387;

// A text of the page that the information sources fill: its own string,
// "N/A" until they deliver.
EFI_STRING_ID NewValueString(EasyNode node) {
  // The translated text is a pool copy that PoolPtr frees on return; the literal below takes over
  // when there is no copy.
  PoolPtr<CHAR16> initial(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::LumoNotAvailable), nullptr));
  // Each value gets a string of its own, so a later update changes one row. With a shared id,
  // writing one value would change every row that shows it.
  const EFI_STRING_ID id = AddStringInEveryLanguage(gEngineHiiHandle, initial ? initial.get() : u"N/A");
  if (SetupNode *n = FindNodeById(gLumoModePageNode, Look(node))) {
    const BoardTextRecord record{id};
    static_assert(sizeof(record) <= sizeof(n->Item->BoardData));
    // The record lies in the item's own BoardData and Data points to it, so there is no separate
    // allocation to free. The row knows the id and not the text, so later updates only rewrite the
    // string.
    __builtin_memcpy(n->Item->BoardData, &record, sizeof(record));
    n->Item->Data = n->Item->BoardData;
  }
  // The id is returned even when no node was found; the string then exists without a row that
  // shows it.
  return id;
}

EFI_STRING_ID NewValueString(EasyNode first, INT32 index) {
  return NewValueString(static_cast<EasyNode>(Look(first, index)));
}

// A text from the information sources, with a label of ours before it.
void FillInformation(EFI_STRING_ID id, SystemInfoItem item, EngineString label) {
  // Without an id there is no string to write to, and without the callback there is no source to
  // ask.
  if (id == 0 || gBoardInfoCallbacks.GetSystemInfoString == nullptr) return;
  CHAR16 *text = nullptr;
  // The pointer starts as null and stands for the outcome: null or an empty text counts as nothing
  // delivered, and the row keeps what it showed, "N/A" at first.
  gBoardInfoCallbacks.GetSystemInfoString(item, &text, nullptr);
  // Each language gets the label in its own words.
  if (text != nullptr && text[0] != 0) {
    // EngineString{} means no label. The text is passed through "%s" and is not used as the format
    // itself, so a percent sign in it is shown as it stands.
    if (label == EngineString{})
      HiiSetStringFormatted(gEngineHiiHandle, id, u"%s", text);
    else
      HiiSetStringAfterLabel(gEngineHiiHandle, id, static_cast<EFI_STRING_ID>(label), text);
  }
  // The callback hands the buffer over, so it is freed here whether or not the text was used.
  FreePoolAndNull(text);
}

// Needs the string ids that BuildLumoModePage stores, so it runs after it. Speed and memory carry
// their label in the same string, while voltage and board temperature have theirs in separate
// rows.
void FillTexts(EasyModeState &state) {
  FillInformation(state.FirmwareId, SystemInfoItem::BiosVersion, EngineString{});
  FillInformation(state.ProcessorId, SystemInfoItem::ProcessorName, EngineString{});
  FillInformation(state.SpeedId, SystemInfoItem::CpuFrequency, EngineString::LumoSpeed);
  FillInformation(state.MemoryId, SystemInfoItem::MemorySummary, EngineString::LumoMemory);
  FillInformation(state.TemperatureId, SystemInfoItem::CpuTemperature, EngineString{});
  FillInformation(state.VoltageId, SystemInfoItem::CoreVoltage, EngineString{});
  FillInformation(state.BoardTemperatureId, SystemInfoItem::BoardTemperature, EngineString{});
  for (UINT8 dimm = 0; dimm < kEasyDimmLines; ++dimm) {
    if (gBoardInfoCallbacks.GetDimmInfoString == nullptr) break;
    CHAR16 *text = nullptr;
    gBoardInfoCallbacks.GetDimmInfoString(dimm, &text);
    if (text != nullptr && text[0] != 0) HiiSetStringFormatted(gEngineHiiHandle, state.DimmIds[dimm], u"%s", text);
    // A DIMM text is handed over to this loop and freed on each pass, in contrast to the port
    // texts below, which must not be freed here.
    FreePoolAndNull(text);
  }
  // A port that fails or has no text leaves its line as it was and the loop goes on with the next
  // one; only a missing callback ends it.
  for (UINT8 port = 0; port < kEasyPortLines; ++port) {
    if (gBoardInfoCallbacks.GetStoragePortText == nullptr) break;
    // The port lines stay the storage scan's own.
    CHAR16 *text = nullptr;
    if (!EFI_ERROR(gBoardInfoCallbacks.GetStoragePortText(port, &text)) && text != nullptr && text[0] != 0)
      HiiSetStringFormatted(gEngineHiiHandle, state.PortIds[port], u"%s", text);
  }
}

// Works in a fixed order: the node tree, the value strings, the fan rows, the layout, and last the
// graphs. The later steps look up nodes that the earlier ones made.
void BuildLumoModePage() {
  SetupNode *root = nullptr;
  // The table has a single row without a parent, so one root is expected. On any other result
  // gLumoModePageNode stays null and RefreshLumoModePage reports the page as not built.
  if (BuildPageTable(kRows, RowKind, EasyModeLayout(), {&root, 1}) != 1 || root == nullptr) return;
  root->HasCallback = true;
  // Has to be set before the strings are made, because NewValueString finds its rows through this
  // global.
  gLumoModePageNode = root;
  EasyModeState &state = gEasyMode;
  state.FirmwareId = NewValueString(EasyNode::Firmware);
  state.ProcessorId = NewValueString(EasyNode::Processor);
  state.SpeedId = NewValueString(EasyNode::Speed);
  state.MemoryId = NewValueString(EasyNode::Memory);
  state.TemperatureId = NewValueString(EasyNode::TemperatureValue);
  state.VoltageId = NewValueString(EasyNode::VoltageValue);
  state.BoardTemperatureId = NewValueString(EasyNode::BoardTemperatureValue);
  // kRows has four rows from DimmFirst and nine from PortFirst. A larger count here would make
  // strings that no row shows, so the counts, the rows and the layout groups change together.
  for (INT32 i = 0; i < static_cast<INT32>(kEasyDimmLines); ++i)
    state.DimmIds[i] = NewValueString(EasyNode::DimmFirst, i);
  for (INT32 i = 0; i < static_cast<INT32>(kEasyPortLines); ++i)
    state.PortIds[i] = NewValueString(EasyNode::PortFirst, i);
  // The graph keeps its own history of samples, drawn up to 100 degrees.
  if (SetupNode *graph = Find(EasyNode::TemperatureGraph)) graph->Item->Data = &state.Temperature;
  // The fan table comes first because the rows are built from the same state.
  InitLumoFanTable(state);
  BuildLumoFanRows(Find(EasyNode::FanList), state);
  // The fan rows were not in the tree when BuildPageTable ran, so the layout is applied again from
  // the root to reach them as well.
  ApplyLayoutTable(root, EasyModeLayout());
  if (SetupNode *graph = Find(EasyNode::TemperatureGraph)) {
    // The graph's options: history mode, scaled to the range's top.
    UINT8 options[16] = {};
    // A byte offset into the options: the range's top is copied as two bytes to offsets 6 and 7,
    // and the other fourteen bytes stay zero.
    constexpr UINTN kScaleMaximumAt = 6;
    CopyMem(options + kScaleMaximumAt, &state.Temperature.Range[3], sizeof(UINT16));
    AppendPropertyRecord(&graph->Properties, kGraphOptions, options);
  }
  // Starts from an empty chart record. The same record goes into every later refresh, both when
  // the page is shown and on each timer tick.
  state.FanChart = LumoFanChart{};
  RefreshLumoFanChart(Find(EasyNode::CpuFanChart), state.FanChart);
}

void ShowNewSample(const TemperatureHistory &history) {
  SetupNode *graph = Find(EasyNode::TemperatureGraph);
  // The push is meant for a line graph's widget, so the node's type is checked first. An empty
  // history has no newest sample, and Count - 1 would index outside the array.
  if (graph == nullptr || graph->TypeCode != WidgetType::LineGraph || history.Count == 0) return;
  // Only the newest sample is pushed: with a Count of 5 that is Samples[4].
  PushGraphSample(graph->Widget, history.Samples[history.Count - 1]);
}

// Easy-mode hot keys run first; elsewhere the keys keep what they did.
struct ChainedKey {
  // Names the row of the hot key table that Chain takes over; Previous stays null until then.
  HotKeyAction Action = HotKeyAction::Count;
  HotKeyHandler Previous = nullptr;
};
ChainedKey gModeSwitch{HotKeyAction::ModeSwitch};
ChainedKey gBootMenuKey{HotKeyAction::BootMenu};
ChainedKey gSaveKey{HotKeyAction::SaveSummary};
ChainedKey gDefaultsKey{HotKeyAction::LoadDefaults};

// A row may have had no handler before, in which case the key does nothing outside the easy mode.
void CallPrevious(const ChainedKey &key) {
  if (key.Previous != nullptr) key.Previous(nullptr, nullptr, nullptr);
}

// With the easy mode shown the press ends here and the earlier handler is not called. On any other
// page the earlier handler decides alone.
void ModeSwitchKey(void *, void *, void *) {
  if (LumoModePageShown()) {
    ReturnToAdvancedMode(nullptr);
    return;
  }
  CallPrevious(gModeSwitch);
}

void BootMenuKey(void *, void *, void *) {
  if (LumoModePageShown()) {
    OpenEasyModeBootMenu();
    return;
  }
  CallPrevious(gBootMenuKey);
}

void SaveKey(void *, void *, void *) {
  if (LumoModePageShown()) {
    // Stored before the summary opens, so the mode chosen on the page is already among the
    // settings by then.
    StoreLumoPerformanceMode();
    OpenEasyModeSaveSummary();
    return;
  }
  CallPrevious(gSaveKey);
}

void DefaultsKey(void *, void *, void *) {
  if (LumoModePageShown()) {
    ShowBoardConfirmation(BoardAction::LoadOptimizedDefaults);
    return;
  }
  CallPrevious(gDefaultsKey);
}

// Keeps the row's present handler and puts ours in its place, so earlier handlers must be in the
// table by now. Run it once for each key: a second run would save our own handler as Previous, and
// a press outside the easy mode would then call itself without end.
void Chain(ChainedKey &key, HotKeyHandler handler) {
  HotKeyActionRecord &record = HotKeyRow(key.Action);
  key.Previous = record.Handler;
  record.Handler = handler;
}

}  // namespace

// The null test matters before the page is built: if no page has been shown either, both pointers
// are null and would compare equal.
bool LumoModePageShown() { return gLumoModePageNode != nullptr && gLastShownPageNode == gLumoModePageNode; }

void FillLumoModeSystemInfo() {
  // The page is built once for each start, so later calls return here and keep the existing nodes
  // and strings.
  if (gEasyMode.Built || gLumoModePageNode != nullptr) return;
  BuildLumoModePage();
  FillTexts(gEasyMode);
  LoadLumoPerformanceMode();
}

UINTN RefreshLumoModePage(void *) {
  // Builds the page on first use if nobody has filled it before. The second test below catches a
  // build that failed; the result is 0 in that case too, so callers cannot tell the two apart by
  // it.
  if (gLumoModePageNode == nullptr) FillLumoModeSystemInfo();
  if (gLumoModePageNode == nullptr) {
    DebugTrace(0, "Foyer: easy mode not built\n");
    return 0;
  }
  SetupNode *list = Find(EasyNode::BootList);
  // Before the first showing the list has no entries to remove. Later the old ones must go first,
  // or the rebuilt list would hold them twice.
  if (gEasyMode.ShownBefore) DestroyLumoBootList(list);
  BuildLumoBootList(list);
  // Reads the mode before the page appears; ShowLumoPerformanceMode further down puts it on the
  // picture, badge and name.
  LoadLumoPerformanceMode();
  RaiseUpdateLevel(gLumoModePageNode, UpdateLevel::Content);
  // No focus item is given here; the focus goes to the page's root item a few lines below.
  ShowPageNode(gLumoModePageNode, nullptr);
  RefreshLumoFanChart(Find(EasyNode::CpuFanChart), gEasyMode.FanChart);
  UpdateLumoFanIcons(gLumoModePageNode, gEasyMode, true);
  ShowLumoPerformanceMode();
  // From here on the easy page counts as the current form page, until ReturnToAdvancedMode sets
  // the advanced one again.
  gCurrentFormPageNode = gLumoModePageNode;
  gFocusItem = gLumoModePageNode->Item;
  // Set at the end, so the next call knows that there is a boot list to remove.
  gEasyMode.ShownBefore = true;
  DebugTrace(0, "Foyer: easy mode shown\n");
  return 0;
}

void ReloadLumoModePage() {
  // Values can be loaded before the page was ever built, and then there is nothing to bring up to
  // date.
  if (gLumoModePageNode == nullptr) return;
  if (SetupNode *list = Find(EasyNode::BootList)) {
    DestroyLumoBootList(list);
    BuildLumoBootList(list);
  }
  // Reads the mode without storing first, so a choice on the page that was not yet stored gives
  // way to the loaded value. Storing here would write the old choice over the defaults.
  LoadLumoPerformanceMode();
  ShowLumoPerformanceMode();
  RaiseUpdateLevel(gLumoModePageNode, UpdateLevel::Content);
}

UINTN ReturnToAdvancedMode(void *) {
  // The counterpart of the call with true in RefreshLumoModePage, made while leaving the page.
  if (gLumoModePageNode != nullptr) UpdateLumoFanIcons(gLumoModePageNode, gEasyMode, false);
  // Comes before the early return below, so the chosen mode is stored even when there is no
  // advanced page to go to.
  StoreLumoPerformanceMode();
  // Without an advanced frame nothing is switched, and the easy mode stays the page shown.
  if (gRefreshPageNode == nullptr) return 0;
  // The focus returns to the item remembered on entry, or to the frame's root item if none was
  // remembered.
  SetupNodeItem *focus = gLumoModeReturnItem != nullptr ? gLumoModeReturnItem : gRefreshPageNode->Item;
  gFocusItem = focus;
  ShowPageNode(gRefreshPageNode, focus);
  // A setup that opened in the easy mode has no row to go back to: the
  // current form's tab takes the focus, as when the setup opens in the
  // advanced mode, or the arrows would reach no tab.
  if (gLumoModeReturnItem == nullptr && gBoardPages.FocusTopMenuEntry != nullptr)
    gBoardPages.FocusTopMenuEntry(gCurrentFormId != 0 ? gCurrentFormId : gStartFormId);
  // The form in the frame may show settings that changed meanwhile, such as the mode just stored,
  // so its node is marked and its widget synced separately.
  if (gAdvancedFormPageNode != nullptr) {
    MarkNodeForUpdate(gAdvancedFormPageNode);
    SyncNodeWidget(gAdvancedFormPageNode);
  }
  RaiseUpdateLevel(gRefreshPageNode, UpdateLevel::Content);
  gCurrentFormPageNode = gRefreshPageNode;
  DebugTrace(0, "Foyer: easy mode left\n");
  return 0;
}

void LumoModeItemHandler(SetupNodeItem *, void *, UINT32, void *event) {
  // The root's handler gets other events too, and ticks may arrive while another page is shown;
  // both are ignored, so the readings advance only while the page is visible.
  if (EventCodeOf(event) != WidgetEvent::Tick || !LumoModePageShown()) return;
  const LumoTick tick = RunLumoReadingCycle(gEasyMode);
  // A tick does not always bring a sample. Pushing without this flag would draw the last one again
  // and stretch the curve.
  if (tick.TemperatureSampled) ShowNewSample(gEasyMode.Temperature);
  if (tick.FansWrapped) UpdateLumoFanIcons(gLumoModePageNode, gEasyMode, true);
  // The fan page's applies change the CPU fan's record behind the page.
  RefreshLumoFanChart(Find(EasyNode::CpuFanChart), gEasyMode.FanChart);
  // Only these two cards are refreshed on a tick; the other cards are left alone to save redrawing
  // them.
  for (EasyNode node : {EasyNode::FanList, EasyNode::Temperature}) {
    SetupNode *n = Find(node);
    if (n == nullptr) continue;
    // A reading that changes behind the same string id alters nothing in its node, so every node
    // of the card is raised before the card's widget is synced.
    ForEachNode(n, [](SetupNode *each) { RaiseUpdateLevel(each, UpdateLevel::Content); });
    SyncNodeWidget(n);
  }
}

// Must run once, after the handlers it wraps are in the hot key table. Other code reaches the page
// through the two gBoardPages entries, so until this has run they do not lead here.
void RegisterEasyModePages() {
  gBoardPages.FillLumoModeSystemInfo = FillLumoModeSystemInfo;
  gBoardPages.RefreshLumoModePage = RefreshLumoModePage;
  Chain(gModeSwitch, ModeSwitchKey);
  Chain(gBootMenuKey, BootMenuKey);
  Chain(gSaveKey, SaveKey);
  Chain(gDefaultsKey, DefaultsKey);
}
