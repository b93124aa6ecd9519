// The frame's page table and its builder.
#include "board/advanced_mode/advanced_frame.h"

#include "board/advanced_mode/advanced_ids.h"
#include "board/advanced_mode/advanced_layouts.h"
#include "board/advanced_mode/frame_buttons.h"
#include "board/date_time/date_time_page.h"
#include "board/fan_control/fan_page.h"
#include "board/favourites/pinlist_page.h"
#include "board/tuning_wizard/tuning_wizard_page.h"
#include "resources/engine_strings.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"

namespace {

namespace node = advanced_node;
namespace row = frame_row;

constexpr UINT16 Text(EngineString id) { return static_cast<UINT16>(id); }
constexpr UINT16 kVersionLine = 4;

using T = WidgetType;
using F = ValueFormat;

// Own id, parent, type, layout group, text and handler of each row, in
// table order: a row goes under the first row whose own id is its parent.
constexpr PageTableRow kFrameRows[] = {
    {nullptr, 0, F::None, T::PageContainer, 0, row::kRoot, node::kFrame},
    {nullptr, 0, F::None, T::PageContainer, row::kRoot, 28673, node::kBackground},
    {nullptr, 0, F::None, T::Picture, row::kRoot, 28674, node::kTopBarBackground},
    {nullptr, 0, F::None, T::Picture, row::kRoot, 28675, node::kBottomBarBackground},
    {nullptr, 0, F::None, T::Picture, row::kRoot, 28676, node::kPanelBackground},
    {nullptr, 0, F::None, T::Picture, row::kRoot, 28677, node::kAccentLine},
    {nullptr, kVersionLine, F::Text, T::StaticText, row::kRoot, 28678, node::kVersion},
    // The tabs, the form pages and the help line: Left and Right anywhere
    // on them move along the tabs.
    {nullptr, 0, F::None, T::SetupPageContainer, row::kRoot, row::kSetupPages, node::kSetupPages},
    {nullptr, 0, F::None, T::HorizontalListContainer, row::kSetupPages, row::kTopMenu, node::kTopMenu},
    {nullptr, 0, F::None, T::PageContainer, row::kSetupPages, row::kFormPageStack, node::kFormPageStack},
    {nullptr, 0, F::None, T::Picture, row::kSetupPages, 28700, node::kHelpIcon},
    {nullptr, 0, F::Text, T::StaticText, row::kSetupPages, 28701, node::kHelpText},
    // The top bar.
    {nullptr, 0, F::None, T::PageContainer, row::kRoot, 28679, node::kTopBar},
    {nullptr, 0, F::None, T::PageContainer, 28679, 28680, node::kClockArea},
    {DateTimeCalendarCallback, 0, F::None, T::Calendar, 28680, row::kCalendar, node::kCalendar},
    {nullptr, 0, F::None, T::Picture, 28679, 28682, node::kSeparatorLeft},
    {nullptr, 0, F::None, T::Picture, 28679, 28683, node::kSeparatorRight},
    {nullptr, 0, F::None, T::HorizontalListContainer, 28679, 28684, node::kTopButtons},
    {LanguageButtonCallback, Text(EngineString::LanguageButton), F::Text, T::TextButton, 28684, row::kLanguage,
     node::kLanguageButton},
    {PinlistButtonCallback, Text(EngineString::PinlistButton), F::Text, T::TextButton, 28684, row::kPinlist,
     node::kPinlistButton},
    {OpenFanControlPage, Text(EngineString::ZephyButton), F::Text, T::TextButton, 28684, row::kFan, node::kFanButton},
    {TuningWizardButtonItem, Text(EngineString::TuningWizardButton), F::Text, T::TextButton, 28684, row::kWizard,
     node::kWizardButton},
    {HotKeysButtonCallback, Text(EngineString::HotKeysButton), F::Text, T::TextButton, 28684, row::kHotKeys,
     node::kHotKeysButton},
    // The bottom bar.
    {nullptr, 0, F::None, T::HorizontalListContainer, row::kRoot, 28710, node::kBottomBar},
    {LastModifiedButtonCallback, Text(EngineString::LastModifiedButton), F::Text, T::TextButton, 28710,
     row::kLastModified, node::kLastModifiedButton},
    {nullptr, 0, F::None, T::Picture, 28710, 28714, node::kBottomSeparator},
    {LumoModeButtonCallback, Text(EngineString::LumoModeButton), F::Text, T::TextButton, 28710, row::kLumoMode,
     node::kLumoModeButton},
    {nullptr, 0, F::None, T::Picture, 28710, 28714, node::kBottomSeparator},
    {FaqButtonCallback, Text(EngineString::FaqButton), F::Text, T::TextButton, 28710, row::kFaq, node::kFaqButton},
    // The hardware monitor.
    {MonitorPanelCallback, 0, F::None, T::PageContainer, row::kRoot, row::kMonitorPanel, node::kMonitorPanel},
    {nullptr, 0, F::None, T::FlowContainer, row::kMonitorPanel, 28703, node::kMonitorList},
    {nullptr, 0, F::None, T::FlowContainer, 28703, 28704, node::kMonitorHeader},
    {nullptr, 0, F::None, T::Picture, 28704, 28705, node::kMonitorIcon},
    {nullptr, Text(EngineString::HardwareMonitor), F::Text, T::StaticText, 28704, 28706, node::kMonitorTitle},
};
static_assert(sizeof(kFrameRows) / sizeof(kFrameRows[0]) == 34);

}  // namespace

std::span<const PageTableRow> FrameRows() { return kFrameRows; }

UINT32 FrameRowKind(const PageTableRow &r) {
  switch (r.OwnId) {
    case row::kRoot:
      return advanced_kind::kFrameRoot;
    case row::kSetupPages:
    case row::kFormPageStack:
      return advanced_kind::kPageContainer;
    case row::kTopMenu:
      return advanced_kind::kTopMenu;
    case row::kMonitorPanel:
      return advanced_kind::kMonitorPanel;
    case row::kCalendar:
    case row::kLastModified:
    case row::kLumoMode:
      return item_kind::kBoardButton;
    case row::kLanguage:
    case row::kPinlist:
    case row::kFan:
    case row::kWizard:
    case row::kHotKeys:
    case row::kFaq:
      return item_kind::kBoardHoverLabel;
    default:
      return r.StringId != 0 && r.Handler == nullptr ? item_kind::kBoardLabel : item_kind::kBoardNothing;
  }
}

void BuildAdvancedFrame() {
  SetupNode *root = nullptr;
  if (BuildPageTable(kFrameRows, FrameRowKind, FrameLayout(), {&root, 1}) == 0) root = nullptr;
  // The root hears the page's timer and the keys no page used; the setup
  // pages' container reports its events too.
  if (root != nullptr) {
    root->HasCallback = true;
    if (SetupNode *pages = FindNodeById(root, node::kSetupPages)) pages->HasCallback = true;
  }
  gRefreshPageNode = root;
}
