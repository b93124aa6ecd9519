// The numbers of the advanced mode: the board's forms it treats apart, the
// layout groups of its frame and form pages, the own ids of the frame's
// rows and the item kinds of its board items.
#pragma once

#include "platform/uefi/types.h"
#include "resources/board/setup_form_ids.h"
#include "ui/runtime/setup/item_kinds.h"

// Forms of the board's setup formset that the advanced mode knows by id.
namespace advanced_form = ::setup_form;

// Layout groups (the nodes' ids) of the frame, its pop-ups and form pages.
namespace advanced_node {
inline constexpr INT32 kFrame = 30720;
inline constexpr INT32 kBackground = 30721;
inline constexpr INT32 kTopBarBackground = 30722;
inline constexpr INT32 kBottomBarBackground = 30723;
inline constexpr INT32 kPanelBackground = 30724;
inline constexpr INT32 kAccentLine = 30725;
inline constexpr INT32 kVersion = 30726;
inline constexpr INT32 kTopBar = 30727;
inline constexpr INT32 kClockArea = 30728;
inline constexpr INT32 kCalendar = 30729;
inline constexpr INT32 kSeparatorLeft = 30730;
inline constexpr INT32 kSeparatorRight = 30731;
inline constexpr INT32 kTopButtons = 30732;
inline constexpr INT32 kHotKeysButton = 30733;
inline constexpr INT32 kPinlistButton = 30734;
inline constexpr INT32 kLanguageButton = 30737;
inline constexpr INT32 kFanButton = 30738;
inline constexpr INT32 kWizardButton = 30740;
inline constexpr INT32 kSetupPages = 30741;
inline constexpr INT32 kTopMenu = 30742;
inline constexpr INT32 kTopMenuEntry = 30743;
inline constexpr INT32 kParentLinkButton = 30744;
inline constexpr INT32 kFormPageStack = 30745;
inline constexpr INT32 kFormPage = 30746;
inline constexpr INT32 kFormPageFrame = 30747;
inline constexpr INT32 kItemList = 30748;
inline constexpr INT32 kHelpIcon = 30750;
inline constexpr INT32 kHelpText = 30751;
inline constexpr INT32 kMonitorPanel = 30752;
inline constexpr INT32 kMonitorList = 30753;
inline constexpr INT32 kMonitorHeader = 30754;
inline constexpr INT32 kMonitorIcon = 30755;
inline constexpr INT32 kMonitorTitle = 30756;
inline constexpr INT32 kMonitorGroupTitle = 30757;
inline constexpr INT32 kMonitorCell = 30758;
inline constexpr INT32 kMonitorWideCell = 30759;
inline constexpr INT32 kMonitorLabel = 30760;
inline constexpr INT32 kMonitorWideLabel = 30761;
inline constexpr INT32 kMonitorValue = 30762;
inline constexpr INT32 kMonitorWideValue = 30763;
inline constexpr INT32 kMonitorDivider = 30764;
inline constexpr INT32 kBottomBar = 30765;
inline constexpr INT32 kLastModifiedButton = 30768;
inline constexpr INT32 kBottomSeparator = 30769;
inline constexpr INT32 kLumoModeButton = 30770;
inline constexpr INT32 kFaqButton = 30771;
inline constexpr INT32 kFaqPopup = 30772;
inline constexpr INT32 kFaqBackground = 30773;
inline constexpr INT32 kFaqPage = 30774;
inline constexpr INT32 kFaqPicture = 30775;
inline constexpr INT32 kFaqText = 30776;
inline constexpr INT32 kLinkArrow = 30788;
inline constexpr INT32 kBackIcon = 30789;
inline constexpr INT32 kDividerPrompt = 30787;
// A question's live readouts: one per channel (+ index), a count, or a
// voltage.
inline constexpr INT32 kReadoutValue = 30781;
inline constexpr INT32 kReadoutCount = 30785;
inline constexpr INT32 kReadoutVoltage = 30786;
inline constexpr INT32 kLanguagePopup = 2;
inline constexpr INT32 kLanguageList = 3;

// The rows of a form page and their prompts.
inline constexpr INT32 kRow = 65536;
inline constexpr INT32 kPrompt = 65537;
inline constexpr INT32 kButtonPrompt = 65538;
inline constexpr INT32 kSubtitleOpPrompt = 65541;
inline constexpr INT32 kTextPrompt = 65542;
inline constexpr INT32 kCheckBoxPrompt = 65545;
inline constexpr INT32 kOneOfPrompt = 65547;
inline constexpr INT32 kSubtitlePrompt = 65549;
inline constexpr INT32 kParentLinkGroup = 65553;
// Prompts narrowed for the readouts beside them: + the readout kind 0-3,
// + 4 for any other kind.
inline constexpr INT32 kReadoutPrompt = 65555;
inline constexpr INT32 kReadoutOneOfPrompt = 65560;
inline constexpr INT32 kWideSubtitlePrompt = 65565;
inline constexpr INT32 kWideTextPrompt = 65566;
inline constexpr INT32 kWideTextValue = 65567;
inline constexpr INT32 kTextRow = 65568;
inline constexpr INT32 kDateTimeRow = 65569;
inline constexpr INT32 kLinkRow = 65570;
}  // namespace advanced_node

// Own ids of the frame's rows.
namespace frame_row {
inline constexpr UINT32 kRoot = 28672;
inline constexpr UINT32 kCalendar = 28681;
inline constexpr UINT32 kHotKeys = 28685;
inline constexpr UINT32 kPinlist = 28686;
inline constexpr UINT32 kLanguage = 28689;
inline constexpr UINT32 kFan = 28690;
inline constexpr UINT32 kWizard = 28692;
inline constexpr UINT32 kSetupPages = 28693;
inline constexpr UINT32 kTopMenu = 28694;
inline constexpr UINT32 kTopMenuEntry = 28695;
inline constexpr UINT32 kFormPageStack = 28696;
inline constexpr UINT32 kItemList = 28698;
inline constexpr UINT32 kMonitorPanel = 28702;
inline constexpr UINT32 kLastModified = 28713;
inline constexpr UINT32 kLumoMode = 28715;
inline constexpr UINT32 kFaq = 28716;
inline constexpr UINT32 kFaqPopup = 28717;
}  // namespace frame_row

// Board item kinds of the advanced mode beyond those the runtime names.
namespace advanced_kind {
inline constexpr UINT32 kTopMenuEntry = item_kind::kTopMenuEntry;
inline constexpr UINT32 kTopMenu = 65551;
inline constexpr UINT32 kPageContainer = 65552;
inline constexpr UINT32 kFrameRoot = item_kind::kAdvancedFrame;
inline constexpr UINT32 kParentLink = item_kind::kParentLink;
inline constexpr UINT32 kMonitorPanel = item_kind::kMonitorPanel;
inline constexpr UINT32 kLanguageList = 65566;
}  // namespace advanced_kind

// Pictures of the board's image package that the frame shows (the plain
// line-icon set starts at 2385, the accent set at 2415).
namespace advanced_image {
inline constexpr UINT16 kHelp = 2385 + 27;     // circle-help
inline constexpr UINT16 kMonitor = 2415 + 20;  // gauge, accent
inline constexpr UINT16 kFaq = 2573;
inline constexpr UINT16 kLinkArrow = 2575;
inline constexpr UINT16 kBackArrow = 2576;
}  // namespace advanced_image
