#include "board/easy_mode/lumo_performance.h"

#include <array>

#include "board/advanced_mode/frame_buttons.h"
#include "board/boot_popup/boot_menu_popup.h"
#include "board/change_log/save_summary_page.h"
#include "board/easy_mode/easy_mode.h"
#include "board/easy_mode/easy_mode_ids.h"
#include "board/easy_mode/easy_mode_layout.h"
#include "board/easy_mode/easy_mode_state.h"
#include "board/easy_mode/node_look.h"
#include "board/easy_mode/performance_selector.h"
#include "board/easy_mode/widget_calls.h"
#include "board/performance/performance_mode.h"
#include "board/system_info/board_info_callbacks.h"
#include "resources/engine_strings.h"
#include "resources/theme/theme.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT32 kImageId = 372;
constexpr UINT32 kTextColour = 305;
constexpr UINT32 kFocusTextColour = 314;
constexpr UINT32 kHoverTextColour = 316;
constexpr UINT32 kHoverFocusTextColour = 317;
constexpr UINT32 kY = 302;
constexpr UINT32 kHeight = 304;

struct ModeLook {
  EngineString Name;
  UINT32 Colour;
};
constexpr std::array<ModeLook, 4> kModes = {{
    {EngineString::LumoModePowerSaving, theme::Accent},
    {EngineString::LumoModeNormal, theme::Text},
    {EngineString::LumoModeOptimal, theme::Danger},
    {EngineString::LumoModeCustomized, theme::Warning},
}};

SetupNode *Find(EasyNode node) { return FindNodeById(gLumoModePageNode, static_cast<INT32>(node)); }

void Choose(SetupNodeItem *item, std::optional<UINT8> mode) {
  if (!mode) return;
  gFocusItem = item;
  gEasyMode.Mode = *mode;
  StoreLumoPerformanceMode();
  ShowLumoPerformanceMode();
}

// The first time a mode picture simply shows; later it slides in over the
// picture of the mode shown before.
void ShowModePicture(SetupNode *node, UINT16 first, UINT8 before, UINT8 mode) {
  if (node == nullptr) return;
  const UINT16 image = static_cast<UINT16>(first + mode);
  SetNodeProperty(node, kImageId, image);
  if (node->TypeCode != WidgetType::TransitionPicture || node->Widget == nullptr) return;
  SlideInPicture(node->Widget, before < kModes.size() ? static_cast<UINT16>(first + before) : 0, image);
}

INT32 ScaledY(INT32 design) { return static_cast<INT32>(static_cast<float>(design) * CurrentLayoutScale().Y); }

}  // namespace

void LoadLumoPerformanceMode() {
  // Overclocking settings edited by hand on the advanced pages make the
  // stored mode Customized before it is read.
  CheckOcmrOverride();
  UINT8 mode = 0;
  UINT8 count = 0;
  if (gBoardInfoCallbacks.GetPerformanceMode == nullptr ||
      EFI_ERROR(gBoardInfoCallbacks.GetPerformanceMode(&mode, &count)) || count == 0) {
    gEasyMode.ModeCount = 0;
    gEasyMode.Mode = 0;
    return;
  }
  gEasyMode.ModeCount = count;
  gEasyMode.Mode = mode < count ? mode : static_cast<UINT8>(count - 1);
}

void ShowLumoPerformanceMode() {
  EasyModeState &state = gEasyMode;
  if (state.Mode >= kModes.size() || state.Mode == state.ModeShown) return;
  const ModeLook &look = kModes[state.Mode];
  if (SetupNode *name = Find(EasyNode::ModeName)) {
    SetNodeString(name, static_cast<EFI_STRING_ID>(look.Name));
    for (UINT32 id : {kTextColour, kFocusTextColour, kHoverTextColour, kHoverFocusTextColour})
      SetNodeProperty(name, id, look.Colour);
    SyncNodeWidget(name);
  }
  ShowModePicture(Find(EasyNode::ModePicture), easy_image::kModePictureFirst, state.ModeShown, state.Mode);
  ShowModePicture(Find(EasyNode::ModeBadge), easy_image::kModeBadgeFirst, state.ModeShown, state.Mode);
  state.ModeShown = state.Mode;
}

void StoreLumoPerformanceMode() {
  if (gEasyMode.ModeCount == 0 || gBoardInfoCallbacks.SetPerformanceMode == nullptr) return;
  gBoardInfoCallbacks.SetPerformanceMode(gEasyMode.Mode);
}

void LumoNextPerformanceMode(SetupNodeItem *item, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  Choose(item, NextPerformanceMode(gEasyMode.Mode, gEasyMode.ModeCount));
}

void LumoPreviousPerformanceMode(SetupNodeItem *item, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  Choose(item, PreviousPerformanceMode(gEasyMode.Mode, gEasyMode.ModeCount));
}

void LumoNextModeButton(SetupNodeItem *item, void *payload, UINT32 kind, void *event) {
  LumoNextPerformanceMode(item, payload, kind, event);
}

void LumoSwitchAllCallback(SetupNodeItem *item, void *, UINT32, void *event) {
  if (EventCodeOf(event) != WidgetEvent::Activate) return;
  gFocusItem = item;
  EasyModeState &state = gEasyMode;
  state.SwitchAll = !state.SwitchAll;
  using namespace easy_extent;
  if (SetupNode *performance = Find(EasyNode::Performance)) {
    if (CView *view = NodeView(*performance)) {
      view->SetVisible(!state.SwitchAll);
      view->MarkDirty();
    }
  }
  SetNodeProperty(Find(EasyNode::Boot), kY, ScaledY(state.SwitchAll ? kBootCardTallY : kBootCardY));
  SetNodeProperty(Find(EasyNode::Boot), kHeight, ScaledY(state.SwitchAll ? kBootCardTallHeight : kBootCardHeight));
  SetNodeProperty(Find(EasyNode::BootList), kHeight, ScaledY(state.SwitchAll ? kBootListTallHeight : kBootListHeight));
  if (SetupNode *boot = Find(EasyNode::Boot)) {
    if (CView *view = NodeView(*boot)) view->MarkDirty();
  }
}

void OpenEasyModeBootMenu() { OpenBootMenuPopup(); }

void OpenEasyModeSaveSummary() { OpenSaveSummaryPage(nullptr); }
