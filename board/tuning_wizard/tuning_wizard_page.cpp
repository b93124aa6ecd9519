// The wizard's steps are containers of which one is shown at a time; the
// answers live in gAnswers until the setup ends, and the estimate and the
// tuning go through tuning_answers.h.
#include "board/tuning_wizard/tuning_wizard_page.h"

#include "board/advanced_mode/frame_buttons.h"
#include "board/advanced_mode/hii_set_string.h"
#include "board/easy_mode/easy_mode.h"
#include "board/raid_wizard/raid_wizard_part.h"
#include "board/system_info/system_info.h"
#include "board/tuning_wizard/intro_spin.h"
#include "board/tuning_wizard/tuning_answers.h"
#include "board/tuning_wizard/tuning_wizard_ids.h"
#include "board/tuning_wizard/tuning_wizard_rows.h"
#include "engine/core/reset_request.h"
#include "engine/core/save/save_changes.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/forms/action_tables.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_pages.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup_main/setup_pages_entry.h"
#include "ui/runtime/text/label_box.h"
#include "ui/runtime/views/root_controller.h"
#include "ui/runtime/views/view.h"

SetupNode *gTuningWizardPage = nullptr;

namespace {

namespace node = tuning_node;

constexpr INT32 kOcSteps[] = {node::kStep1, node::kStep2, node::kStep3, node::kStep4};
// The view each step focuses when it is shown.
constexpr INT32 kStepFocus[] = {node::kStep1Next, node::kDailyComputing, node::kBoxCooler, node::kStep4Next};
constexpr UINTN kStepCount = sizeof(kOcSteps) / sizeof(kOcSteps[0]);

// The wizard button handler's events.
constexpr UINT16 kPointerEntered = 0;
constexpr UINT16 kPointerLeft = 1;

TuningAnswers gAnswers;
bool gSummariesFilled = false;

// The first opening of a setup run shows the summaries only after a
// short spin of the picture.
enum class Intro : UINT8 { Waiting, Spinning, Done };
Intro gIntro = Intro::Waiting;
constexpr UINT16 kIntroSpinImage = 2323;
constexpr UINT64 kIntroTicks = 30;
// The page shown when the wizard opened, shown again when it closes.
SetupNode *gReturnPage = nullptr;
SetupNodeItem *gReturnItem = nullptr;

// A step of choices opens on the answer it holds, so that the answer is
// seen.
INT32 StepFocus(UINTN step) {
  constexpr INT32 kCoolers[] = {node::kBoxCooler, node::kTowerCooler, node::kWaterCooler, node::kNotSure};
  const auto cooler = static_cast<UINTN>(gAnswers.Cooler);
  if (step == 1 && gAnswers.Scenario == TuningScenario::GamingMediaEditing) return node::kGaming;
  if (step == 2 && cooler < sizeof(kCoolers) / sizeof(kCoolers[0])) return kCoolers[cooler];
  return kStepFocus[step];
}

SetupNode *Find(INT32 key) { return gTuningWizardPage != nullptr ? FindNodeById(gTuningWizardPage, key) : nullptr; }

void SetSubtreeState(SetupNode *top, ItemState state) {
  ForEachNode(top, [state](SetupNode *n) {
    if (n->Item == nullptr) return;
    n->Item->State = state;
    SyncNodeState(n);
  });
}

void Focus(INT32 key) {
  SetupNode *n = Find(key);
  CView *view = n != nullptr ? NodeView(*n) : nullptr;
  if (view != nullptr) GetEventLoop()->BroadcastSetFocus(view);
}

CControl *IntroPicture() {
  SetupNode *n = Find(node::kIntroPicture);
  return n != nullptr && n->TypeCode == WidgetType::AnimatedPicture ? n->Widget : nullptr;
}

// The spin is seen only while it turns, the summaries only when it is not.
void ShowIntroState() {
  const bool spinning = gIntro == Intro::Spinning;
  SetSubtreeState(Find(node::kIntroPicture), spinning ? ItemState::Normal : ItemState::Hidden);
  for (INT32 summary : {node::kCpuSummary, node::kDramSummary})
    SetSubtreeState(Find(summary), spinning ? ItemState::Hidden : ItemState::Normal);
}

void IntroTick(void *, UINT64 ticks) {
  if (ticks < kIntroTicks) return;
  if (CControl *picture = IntroPicture()) intro_spin::Stop(picture);
  gIntro = Intro::Done;
  ShowIntroState();
  DebugTrace(0, "Foyer: tuning wizard shows its summaries\n");
}

void StartIntro() {
  CControl *picture = IntroPicture();
  if (gIntro != Intro::Waiting || picture == nullptr) return;
  gIntro = Intro::Spinning;
  ShowIntroState();
  intro_spin::Start(picture, kIntroSpinImage, IntroTick);
}

void ShowStep(UINTN step) {
  for (UINTN k = 0; k < kStepCount; ++k)
    if (k != step) SetSubtreeState(Find(kOcSteps[k]), ItemState::Hidden);
  SetupNode *shown = Find(kOcSteps[step]);
  SetSubtreeState(shown, ItemState::Normal);
  if (step == 0) ShowIntroState();
  if (CView *view = shown != nullptr ? NodeView(*shown) : nullptr) view->BringToFront();
  Focus(StepFocus(step));
  DebugTrace(0, "Foyer: tuning wizard step %d\n", static_cast<int>(step + 1));
}

constexpr UINTN kMaxTextCharacters = 1024;
constexpr UINTN kMaxLanguageCharacters = 16;
constexpr CHAR8 kLanguageSeparator = ';';

// The values put into each language's own pattern and set in that
// language, in every language of the engine's strings: whichever language
// the wizard first opens in, the others read their own words.
template <typename... Args>
void SetFormatted(EngineString target, EngineString format, Args... args) {
  UINTN size = 0;
  if (gHiiString == nullptr ||
      gHiiString->GetLanguages(gHiiString, gEngineHiiHandle, nullptr, &size) != EFI_BUFFER_TOO_SMALL)
    return;
  PoolPtr<CHAR8> languages = PoolPtr<CHAR8>::AllocateZero(size + 1);
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero(kMaxTextCharacters * sizeof(CHAR16));
  if (!languages || !text || EFI_ERROR(gHiiString->GetLanguages(gHiiString, gEngineHiiHandle, languages.get(), &size)))
    return;
  CHAR8 *language = languages.get();
  while (*language != 0) {
    CHAR8 *end = language;
    while (*end != 0 && *end != kLanguageSeparator) ++end;
    const bool last = *end == 0;
    *end = 0;
    CHAR16 wide[kMaxLanguageCharacters] = {};
    for (UINTN k = 0; k + 1 < kMaxLanguageCharacters && language[k] != 0; ++k)
      wide[k] = static_cast<CHAR16>(language[k]);
    PoolPtr<CHAR16> pattern(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(format), wide));
    if (pattern) {
      UnicodeSPrint(text.get(), kMaxTextCharacters, pattern.get(), args...);
      gHiiString->SetString(gHiiString, gEngineHiiHandle, static_cast<EFI_STRING_ID>(target), language, text.get(),
                            nullptr);
    }
    if (last) break;
    language = end + 1;
  }
}

PoolPtr<CHAR16> InfoText(SystemInfoItem item) {
  CHAR16 *text = nullptr;
  UINT64 value = 0;
  if (EFI_ERROR(GetSystemInfoString(item, &text, &value))) return PoolPtr<CHAR16>();
  return PoolPtr<CHAR16>(text);
}
const CHAR16 *OrEmpty(const PoolPtr<CHAR16> &text) { return text ? text.get() : u""; }

void FillSummaries() {
  if (gSummariesFilled) return;
  gSummariesFilled = true;
  const PoolPtr<CHAR16> frequency = InfoText(SystemInfoItem::CpuFrequency);
  const PoolPtr<CHAR16> ratio = InfoText(SystemInfoItem::CoreRatio);
  const PoolPtr<CHAR16> baseClock = InfoText(SystemInfoItem::BaseClock);
  const PoolPtr<CHAR16> temperature = InfoText(SystemInfoItem::CpuTemperature);
  const PoolPtr<CHAR16> memory = InfoText(SystemInfoItem::MemorySummary);
  SetFormatted(EngineString::TuningCpuSummary, EngineString::TuningCpuSummaryFormat, OrEmpty(frequency), OrEmpty(ratio),
               OrEmpty(baseClock), OrEmpty(temperature));
  SetFormatted(EngineString::TuningDramSummary, EngineString::TuningDramSummaryFormat, OrEmpty(memory));
}

void ShowEstimate() {
  const TuningEstimate estimate = EstimateTuning(gAnswers);
  if (estimate.Known) {
    SetFormatted(EngineString::TuningCpuGain, EngineString::TuningGainFormat, static_cast<int>(estimate.ProcessorGain));
    SetFormatted(EngineString::TuningDramGain, EngineString::TuningGainFormat, static_cast<int>(estimate.MemoryGain));
  } else {
    // No figure is better than one the platform did not give.
    HiiSetStringFormatted(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::TuningCpuGain), u"");
    HiiSetStringFormatted(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::TuningDramGain), u"");
  }
  DebugTrace(0, "Foyer: tuning estimate %d: %d%%, %d%%\n", estimate.Known ? 1 : 0,
             static_cast<int>(estimate.ProcessorGain), static_cast<int>(estimate.MemoryGain));
  SetupNode *step = Find(node::kStep4);
  MarkNodeForUpdate(step);
  SyncNodeWidget(step);
}

void Apply() {
  DebugTrace(0, "Foyer: tuning wizard asks before it applies\n");
  const UINT8 answer =
      ShowMessageBox(static_cast<EFI_STRING_ID>(EngineString::TuningNotice),
                     static_cast<EFI_STRING_ID>(EngineString::TuningUnstableNote), MessageBoxType::YesNo);
  if (answer != kMessageBoxFirstButton) {
    LeaveTuningWizard();
    return;
  }
  const TuningApplyResult result = ApplyTuning(gAnswers);
  DebugTrace(0, "Foyer: tuning wizard applies scenario %d, cooler %d: %d\n", static_cast<int>(gAnswers.Scenario),
             static_cast<int>(gAnswers.Cooler), static_cast<int>(result));
  if (result != TuningApplyResult::Applied) {
    LeaveTuningWizard();
    return;
  }
  SaveChangesWithoutPrompt();
  GetEventLoop()->Quit = true;
  gResetRequested = 1;
}

INT32 KeyOf(const SetupNodeItem *item) {
  SetupNode *found =
      gTuningWizardPage != nullptr && item != nullptr ? FindNodeByControl(item, gTuningWizardPage) : nullptr;
  return found != nullptr ? found->NodeId : 0;
}

void ShowTooltip() {
  CLabelBox *tooltip = GetRootController()->Tooltip;
  CView *view = tooltip != nullptr ? tooltip->GetView() : nullptr;
  CView *layer = GetPageLayerView();
  if (view == nullptr || layer == nullptr) return;
  constexpr INT32 kWidth = 115;
  constexpr INT32 kHeight = 25;
  constexpr INT32 kRoomY = 57;
  constexpr INT32 kBelow = 32;
  const auto px = static_cast<INT32>(GetEventLoop()->PointerX);
  const auto py = static_cast<INT32>(GetEventLoop()->PointerY);
  if (px + kWidth < layer->GetWidth() && py + kRoomY < layer->GetHeight()) {
    PoolPtr<CHAR16> text(
        GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::TuningWizardTooltip), nullptr));
    view->SetX(px);
    view->SetY(py + kBelow);
    view->SetWidth(kWidth);
    view->SetHeight(kHeight);
    view->SetVisible(true);
    if (text) tooltip->SetTextAndFit(text.get());
  }
  view->BringToFront();
}

void HideTooltip() {
  CLabelBox *tooltip = GetRootController()->Tooltip;
  CView *view = tooltip != nullptr ? tooltip->GetView() : nullptr;
  if (view == nullptr) return;
  view->SendToBack();
  view->MarkDirty();
}

void OpenWizard() {
  if (gTuningWizardPage == nullptr) return;
  HideTooltip();
  if (gLastShownPageNode != gTuningWizardPage) {
    gReturnPage = gLastShownPageNode;
    gReturnItem = gFocusItem;
  }
  FillSummaries();
  MarkNodeForUpdate(gTuningWizardPage);
  ShowPageNode(gTuningWizardPage, nullptr);
  ShowTuningWizardTab(gWizardKind != 0 ? node::kOcTab : node::kRaidTab);
  // The next opening starts on the OC part again.
  gWizardKind = 1;
}

}  // namespace

void BuildTuningWizardPage() {
  if (gTuningWizardPage != nullptr) return;
  SetupNode *root = nullptr;
  auto kindOf = [](const PageTableRow &row) -> UINT32 {
    if (row.ParentId == 0) return kPageRootKind;
    if (row.StringId == 0) return item_kind::kBoardStatic;
    return row.Handler != nullptr ? item_kind::kBoardButton : item_kind::kBoardLabel;
  };
  if (BuildPageTable(TuningWizardRows(), kindOf, TuningWizardLayout(), {&root, 1}) != 1) return;
  // A new page is a new setup run.
  gSummariesFilled = false;
  gIntro = Intro::Waiting;
  root->HasCallback = true;
  SetupNode *raidPart = FindNodeById(root, node::kRaidPart);
  SetupNode *raidSteps = BuildRaidWizardSteps();
  if (raidPart != nullptr && raidSteps != nullptr) AppendChildNode(raidPart, raidSteps);
  gTuningWizardPage = root;
}

void ShowTuningWizardTab(INT32 tab) {
  const bool oc = tab != node::kRaidTab;
  SetSubtreeState(Find(oc ? node::kRaidPart : node::kOcPart), ItemState::Hidden);
  SetSubtreeState(Find(oc ? node::kOcPart : node::kRaidPart), ItemState::Normal);
  if (oc) {
    ShowStep(0);
    StartIntro();
  } else
    ShowRaidWizardFirstStep();
}

void LeaveTuningWizard() {
  SetupNode *page = gReturnPage != nullptr ? gReturnPage : gCurrentFormPageNode;
  SetupNodeItem *item = gReturnPage != nullptr ? gReturnItem : gFocusItem;
  MarkNodeForUpdate(page);
  ShowPageNode(page, item);
}

void TuningWizardTabCallback(SetupNodeItem *item, void *, UINT32, void *event) {
  if (EventCodeOf(event) == WidgetEvent::Activate) ShowTuningWizardTab(KeyOf(item));
}

namespace {

// The choice buttons set an answer and leave the step as it is.
void ChooseAnswer(INT32 key) {
  switch (key) {
    case node::kDailyComputing:
      gAnswers.Scenario = TuningScenario::DailyComputing;
      break;
    case node::kGaming:
      gAnswers.Scenario = TuningScenario::GamingMediaEditing;
      break;
    case node::kBoxCooler:
      gAnswers.Cooler = TuningCooler::Box;
      break;
    case node::kTowerCooler:
      gAnswers.Cooler = TuningCooler::Tower;
      break;
    case node::kWaterCooler:
      gAnswers.Cooler = TuningCooler::Water;
      break;
    case node::kNotSure:
      gAnswers.Cooler = TuningCooler::NotSure;
      break;
    default:
      return;
  }
  DebugTrace(0, "Foyer: tuning wizard answers scenario %d, cooler %d\n", static_cast<int>(gAnswers.Scenario),
             static_cast<int>(gAnswers.Cooler));
}

}  // namespace

void TuningWizardButtonCallback(SetupNodeItem *item, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  const INT32 key = KeyOf(item);
  ChooseAnswer(key);
  switch (key) {
    case node::kStep1Next:
    case node::kStep3Back:
      ShowStep(1);
      break;
    case node::kStep2Next:
    case node::kStep4Back:
      ShowStep(2);
      break;
    case node::kStep3Next:
      ShowStep(3);
      ShowEstimate();
      break;
    case node::kStep4Next:
      Apply();
      break;
    case node::kStep1Cancel:
    case node::kStep2Cancel:
    case node::kStep3Cancel:
    case node::kStep4Cancel:
      LeaveTuningWizard();
      break;
    default:
      break;
  }
}

void TuningWizardButtonHandler(SetupNodeItem *, UINT16 *event) {
  if (event == nullptr) {
    OpenWizard();
    return;
  }
  if (*event == kPointerEntered) ShowTooltip();
  if (*event == kPointerLeft) HideTooltip();
}

void TuningWizardButtonItem(SetupNodeItem *item, void *, UINT32, void *event) {
  UINT16 pointer = 0;
  switch (EventCodeOf(event)) {
    case WidgetEvent::PointerEntered:
      pointer = kPointerEntered;
      TuningWizardButtonHandler(item, &pointer);
      break;
    case WidgetEvent::PointerLeft:
      pointer = kPointerLeft;
      TuningWizardButtonHandler(item, &pointer);
      break;
    case WidgetEvent::Activate:
      TuningWizardButtonHandler(item, nullptr);
      break;
    default:
      break;
  }
}

void OpenTuningWizardHotKey(void *, void *, void *) {
  const bool onFrame = gRefreshPageNode != nullptr && gLastShownPageNode == gRefreshPageNode;
  if (onFrame || LumoModePageShown()) OpenWizard();
}

void RegisterTuningWizard() {
  gBoardPages.BuildTuningWizardPage = &BuildTuningWizardPage;
  gBoardPages.TuningWizardButtonHandler = &TuningWizardButtonHandler;
  HotKeyRow(HotKeyAction::TuningWizard).Handler = &OpenTuningWizardHotKey;
}
