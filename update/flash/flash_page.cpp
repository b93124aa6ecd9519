#include "update/flash/flash_page.h"

#include "board/advanced_mode/hii_set_string.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/flash_driver.h"
#include "resources/build_settings.h"
#include "resources/engine_strings.h"
#include "resources/theme/theme.h"
#include "ui/runtime/dialogs/dialog_look.h"
#include "ui/runtime/dialogs/progress_window.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_list.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/page_table.h"
#include "ui/widgets/widget_property.h"
#include "update/capsule/capsule_flash.h"
#include "update/flash/file_browser.h"
#include "update/flash/flash_ids.h"
#include "update/flash/flash_state.h"
#include "update/flash/flash_tool.h"

using flash_node::Id;
using flash_node::Look;
using flash_node::Row;

namespace {

constexpr UINT16 Text(EngineString id) { return static_cast<UINT16>(id); }

constexpr PageTableRow Plain(Row row, Row parent, WidgetType type) {
  return {nullptr, 0, ValueFormat::None, type, Id(parent), Id(row), Look(row)};
}
constexpr PageTableRow Label(Row row, Row parent, EngineString text) {
  return {nullptr, Text(text), ValueFormat::Text, WidgetType::StaticText, Id(parent), Id(row), Look(row)};
}
constexpr PageTableRow List(Row row, Row parent) {
  return {nullptr, 0, ValueFormat::OneOf, WidgetType::OptionList, Id(parent), Id(row), Look(row)};
}

constexpr PageTableRow kRows[] = {
    {FlashPageKeyCallback, 0, ValueFormat::None, WidgetType::PageContainer, 0, Id(Row::Root), Look(Row::Root)},
    Plain(Row::Decoration1, Row::Root, WidgetType::Picture),
    Plain(Row::Decoration2, Row::Root, WidgetType::Picture),
    Plain(Row::Decoration3, Row::Root, WidgetType::Picture),
    Label(Row::Title, Row::Root, EngineString::FlashUtilityTitle),
    Plain(Row::TitlePicture, Row::Root, WidgetType::Picture),
    Label(Row::Heading, Row::Root, EngineString::FlashHeading),
    Label(Row::RunningModel, Row::Root, EngineString::FlashRunningModel),
    Label(Row::RunningVersion, Row::Root, EngineString::FlashRunningVersion),
    Label(Row::RunningDate, Row::Root, EngineString::FlashRunningDate),
    Label(Row::FilePath, Row::Root, EngineString::FlashFilePath),
    Label(Row::DriveLabel, Row::Root, EngineString::FlashDrive),
    Label(Row::FolderLabel, Row::Root, EngineString::FlashFolder),
    Plain(Row::InternetGroup, Row::Root, WidgetType::PageContainer),
    {nullptr, Text(EngineString::InternetButton), ValueFormat::Text, WidgetType::TextButton, Id(Row::InternetGroup),
     Id(Row::InternetButton), Look(Row::InternetButton)},
    Plain(Row::Divider, Row::Root, WidgetType::Divider),
    Plain(Row::StorageHeading, Row::Root, WidgetType::PageContainer),
    Plain(Row::StoragePicture, Row::StorageHeading, WidgetType::Picture),
    Label(Row::StorageLabel, Row::StorageHeading, EngineString::StorageDevices),
    Plain(Row::DriveGroup, Row::Root, WidgetType::PageContainer),
    Plain(Row::FileGroup, Row::Root, WidgetType::PageContainer),
    List(Row::DriveList, Row::DriveGroup),
    List(Row::FileList, Row::FileGroup),
    Plain(Row::FileInfoGroup, Row::Root, WidgetType::PageContainer),
    Plain(Row::FileInfoPicture, Row::FileInfoGroup, WidgetType::Picture),
    Label(Row::FileInfoLabel, Row::FileInfoGroup, EngineString::FlashFile),
    Label(Row::FileModel, Row::FileInfoGroup, EngineString::FlashFileModel),
    Label(Row::FileVersion, Row::FileInfoGroup, EngineString::FlashFileVersion),
    Label(Row::FileDate, Row::FileInfoGroup, EngineString::FlashFileDate),
    Plain(Row::HelpGroup, Row::Root, WidgetType::PageContainer),
    Plain(Row::HelpPicture, Row::HelpGroup, WidgetType::Picture),
    Label(Row::HelpTitle, Row::HelpGroup, EngineString::FlashHelpTitle),
    Label(Row::HelpKeys, Row::HelpGroup, EngineString::FlashHelpKeys),
    Label(Row::ProgressText, Row::Root, EngineString::FlashProgressText),
    Plain(Row::ProgressBar, Row::Root, WidgetType::ProgressBar),
    Plain(Row::ExitGroup, Row::Root, WidgetType::PageContainer),
    {LumoFlashExitHandler, Text(EngineString::FlashExit), ValueFormat::Text, WidgetType::TextButton, Id(Row::ExitGroup),
     Id(Row::Exit), Look(Row::Exit)},
};

// Without storage the browser's lists are left out.
constexpr UINTN kRowCount = sizeof(kRows) / sizeof(kRows[0]);

UINT32 KindOf(const PageTableRow &row) {
  switch (static_cast<Row>(row.OwnId)) {
    case Row::Root:
      return flash_kind::kFlashPageRoot;
    case Row::InternetButton:
      return item_kind::kBoardHoverLabel;
    case Row::DriveList:
    case Row::FileList:
      return item_kind::kBoardList;
    case Row::ProgressBar:
      return item_kind::kProgressBar;
    case Row::Exit:
      return item_kind::kBoardButton;
    default:
      return row.StringId != 0 ? item_kind::kBoardLabel : item_kind::kBoardNothing;
  }
}

using layout::Group;
using layout::Props;
using layout::Rect;
using layout::Set;

using Prop = layout::Id;
using style::Fill;
constexpr auto kAccentTitle = Props(Set(Prop::TextColor, theme::Accent), Set(Prop::TextSize, theme::TitleText));
constexpr auto kLine = Props(Set(Prop::TextColor, theme::Text), Set(Prop::TextSize, theme::RowText));
// Buttons centre their text; the lists lie on the card colour.
constexpr auto kList =
    style::Row + Props(Set(Prop::BackgroundColor, theme::Card),
                       layout::Property{static_cast<UINT32>(WidgetProperty::ListBackgroundColor), theme::Card});
constexpr auto kSecondary = Props(Set(Prop::TextColor, theme::SecondaryText), Set(Prop::TextSize, theme::RowText));

// 1024 x 768: the title bar, the running firmware on the left and the
// Internet button on the right, then the browser (drives, folder) beside
// the chosen file's information, and the help or the progress below.
constexpr INT32 kMargin = 32;
constexpr INT32 kWide = theme::ScreenWidth - 2 * kMargin;
constexpr INT32 kLineHeight = 24;
constexpr INT32 kInfoTop = 96;
constexpr INT32 kDividerTop = 180;
constexpr INT32 kBrowserTop = 288;
constexpr INT32 kBrowserHeight = 296;
constexpr INT32 kDriveWidth = 240;
constexpr INT32 kFolderLeft = kMargin + kDriveWidth + 16;
constexpr INT32 kFolderWidth = 420;
constexpr INT32 kFileInfoLeft = kFolderLeft + kFolderWidth + 16;
constexpr INT32 kFileInfoWidth = theme::ScreenWidth - kMargin - kFileInfoLeft;
constexpr INT32 kBottomTop = 604;
constexpr INT32 kBarHeight = 20;
constexpr INT32 kInternetWidth = 240;

constexpr auto kLayout = layout::Layout(
    Group(Look(Row::Root), Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
    Group(Look(Row::Title), Rect(kMargin, 20, kWide, 36), style::Title),
    Group(Look(Row::Heading), Rect(kMargin, 60, 300, 30), kAccentTitle),
    Group(Look(Row::RunningModel), Rect(kMargin, kInfoTop, 560, kLineHeight), kLine),
    Group(Look(Row::RunningVersion), Rect(kMargin, kInfoTop + kLineHeight, 560, kLineHeight), kLine),
    Group(Look(Row::RunningDate), Rect(kMargin, kInfoTop + 2 * kLineHeight, 560, kLineHeight), kLine),
    Group(Look(Row::InternetGroup),
          Rect(theme::ScreenWidth - kMargin - kInternetWidth, kInfoTop, kInternetWidth, theme::ButtonHeight)),
    Group(Look(Row::InternetButton), Rect(0, 0, kInternetWidth, theme::ButtonHeight), style::DialogButton),
    Group(Look(Row::Divider), Rect(kMargin, kDividerTop, kWide, theme::DividerHeight), style::Separator),
    Group(Look(Row::StorageHeading), Rect(kMargin, kDividerTop + 12, kWide, 30)),
    Group(Look(Row::StorageLabel), Rect(0, 0, kWide, 30), style::Title),
    Group(Look(Row::FilePath), Rect(kMargin, 226, kWide, kLineHeight), kSecondary),
    Group(Look(Row::DriveLabel), Rect(kMargin, 256, kDriveWidth, kLineHeight), kLine),
    Group(Look(Row::FolderLabel), Rect(kFolderLeft, 256, kFolderWidth, kLineHeight), kLine),
    Group(Look(Row::DriveGroup), Rect(kMargin, kBrowserTop, kDriveWidth, kBrowserHeight), Fill(theme::Card)),
    Group(Look(Row::DriveList), Rect(0, 0, kDriveWidth, kBrowserHeight), kList),
    Group(Look(Row::FileGroup), Rect(kFolderLeft, kBrowserTop, kFolderWidth, kBrowserHeight), Fill(theme::Card)),
    Group(Look(Row::FileList), Rect(0, 0, kFolderWidth, kBrowserHeight), kList),
    Group(Look(Row::FileInfoGroup), Rect(kFileInfoLeft, 256, kFileInfoWidth, 176), style::Card),
    Group(Look(Row::FileInfoLabel), Rect(12, 10, kFileInfoWidth - 24, 28), style::Title),
    Group(Look(Row::FileModel), Rect(12, 48, kFileInfoWidth - 24, kLineHeight), kLine),
    Group(Look(Row::FileVersion), Rect(12, 48 + kLineHeight, kFileInfoWidth - 24, kLineHeight), kLine),
    Group(Look(Row::FileDate), Rect(12, 48 + 2 * kLineHeight, kFileInfoWidth - 24, kLineHeight), kLine),
    Group(Look(Row::HelpGroup), Rect(kMargin, kBottomTop, kWide, 64)),
    Group(Look(Row::HelpTitle), Rect(0, 0, kWide, kLineHeight), kLine),
    Group(Look(Row::HelpKeys), Rect(0, 30, kWide, kLineHeight), style::Help),
    Group(Look(Row::ProgressText), Rect(kMargin, kBottomTop, kWide, kLineHeight), kLine),
    Group(Look(Row::ProgressBar), Rect(kMargin, kBottomTop + 32, kWide, kBarHeight)),
    Group(Look(Row::ExitGroup),
          Rect(theme::ScreenWidth - kMargin - theme::ButtonWidth, 700, theme::ButtonWidth, theme::ButtonHeight)),
    Group(Look(Row::Exit), Rect(0, 0, theme::ButtonWidth, theme::ButtonHeight), style::DialogButton));

// The running firmware's date, the build's own.
constexpr CHAR16 kRunningDate[] = u"02/09/2018";

ProgressValueRecord gBar;

void SetString(EngineString id, const CHAR16 *format, const CHAR16 *text) {
  HiiSetStringFormatted(gEngineHiiHandle, static_cast<EFI_STRING_ID>(id), format, text);
}

CHAR16 *StringText(EngineString id) {
  return GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(id), nullptr);
}

// label's text followed by the parts, each an ASCII text.
void SetLine(EngineString target, EngineString label, const CHAR16 *format, const CHAR8 *first,
             const CHAR8 *second = nullptr) {
  PoolPtr<CHAR16> text(StringText(label));
  HiiSetStringFormatted(gEngineHiiHandle, static_cast<EFI_STRING_ID>(target), format, text ? text.get() : u"",
                        first != nullptr ? first : "", second != nullptr ? second : "");
}

FLASH_DRIVER_PROTOCOL *ResidentDriver() {
  FLASH_DRIVER_PROTOCOL *driver = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gFlashDriverProtocolGuid, nullptr, reinterpret_cast<void **>(&driver))))
    return nullptr;
  return driver != nullptr && driver->Data != nullptr ? driver : nullptr;
}

SetupNode *FlashNode(Row row) { return FindNodeById(gFlashTool.FlashPage, Look(row)); }

}  // namespace

void RefreshFlashNode(INT32 look) {
  SetupNode *node = FindNodeById(gFlashTool.FlashPage, look);
  if (node == nullptr) return;
  MarkNodeForUpdate(node);
  RaiseUpdateLevel(node, UpdateLevel::Rebuild);
  if (node->Widget != nullptr) SyncNodeWidget(node);
}

void BuildLumoFlashPage() {
  if (gFlashTool.FlashPage != nullptr) {
    ReleaseNodeWidgets(gFlashTool.FlashPage);
    FreeNodeTree(gFlashTool.FlashPage);
    gFlashTool.FlashPage = nullptr;
  }
  PageTableRow rows[kRowCount];
  UINTN count = 0;
  for (const PageTableRow &row : kRows) {
    const bool list = row.OwnId == Id(Row::DriveList) || row.OwnId == Id(Row::FileList);
    if (list && !gFlashTool.StorageAvailable) continue;
    rows[count++] = row;
  }
  SetupNode *root = nullptr;
  if (BuildPageTable({rows, count}, KindOf, kLayout, {&root, 1}) != 1 || root == nullptr) return;
  gFlashTool.FlashPage = root;
  ForEachNode(root, [](SetupNode *node) {
    if (node->Item == nullptr || node->Item->Kind != item_kind::kBoardList) return;
    BindBrowserList(*node, node->SubId == Id(Row::DriveList));
  });
  // A page built anew shows no earlier write's progress: its help stands
  // where the progress text would.
  SetString(EngineString::FlashProgressText, u"%s", u"");
  if (SetupNode *bar = FlashNode(Row::ProgressBar)) {
    gBar = ProgressValueRecord{};
    bar->Item->Data = &gBar;
    bar->FormatCode = ValueFormat::Int64;
    bar->PayloadKind = NodePayloadKind::ProgressBar;
  }
  if (SetupNode *internet = FlashNode(Row::InternetButton)) {
    internet->Item->Handler = gFlashToolInternet.Button;
    internet->HasCallback = true;
  }
  PoolPtr<CHAR16> offline(StringText(EngineString::InternetOffline));
  SetString(EngineString::InternetButton, u"%s", offline ? offline.get() : u"");
  RefreshFlashNode(Look(Row::InternetButton));
}

void ShowRunningBiosInfo() {
  FLASH_DRIVER_PROTOCOL *driver = ResidentDriver();
  if (driver == nullptr) return;
  // The running firmware's version and date are the build's own.
  SetLine(EngineString::FlashRunningModel, EngineString::FlashModelLabel, u"%s %a", driver->Data->Model);
  SetLine(EngineString::FlashRunningVersion, EngineString::FlashVersionLabel, u"%s %a%a",
          build_settings::kBiosVersionMajor, build_settings::kBiosVersionMinor);
  PoolPtr<CHAR16> date(StringText(EngineString::FlashDateLabel));
  HiiSetStringFormatted(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::FlashRunningDate), u"%s%s",
                        date ? date.get() : u"", kRunningDate);
  gFlashTool.RunningInfoShown = true;
}

void ShowFlashFileInfo(const FlashImageInfo &info) {
  SetLine(EngineString::FlashFileModel, EngineString::FlashModelLabel, u"%s%a", info.Model);
  SetLine(EngineString::FlashFileVersion, EngineString::FlashVersionLabel, u"%s%a%a", info.Version1, info.Version2);
  SetLine(EngineString::FlashFileDate, EngineString::FlashDateLabel, u"%s%a", info.Date);
  RefreshFlashNode(Look(Row::FileInfoGroup));
}

void ShowFlashFilePath(const CHAR16 *path) {
  PoolPtr<CHAR16> label(StringText(EngineString::FlashFilePathLabel));
  HiiSetStringFormatted(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::FlashFilePath), u"%s%s",
                        label ? label.get() : u"", path != nullptr ? path : u"");
  RefreshFlashNode(Look(Row::FilePath));
}

void ShowFlashProgressBar(FlashProgressMode mode) {
  SetupNode *bar = FlashNode(Row::ProgressBar);
  CView *view = bar != nullptr ? NodeView(*bar) : nullptr;
  if (view == nullptr) return;
  if (mode == FlashProgressMode::Hidden) {
    view->SetVisible(false);
    view->SendToBack();
  } else {
    view->SetVisible(true);
    view->BringToFront();
  }
}

void BeginFlashProgress() {
  PoolPtr<CHAR16> processing(StringText(EngineString::FlashProcessing));
  SetString(EngineString::FlashProgressText, u"%s", processing ? processing.get() : u"");
  RefreshFlashNode(Look(Row::ProgressText));
  if (SetupNode *help = FlashNode(Row::HelpGroup)) ReleaseNodeWidgets(help);
  gBar.Percent = 0;
  RefreshFlashNode(Look(Row::ProgressBar));
  ShowFlashProgressBar(FlashProgressMode::Shown);
  RedrawFlashPage();
}

void ShowFlashProgress(UINT32 done, UINT32 whole) {
  if (whole == 0 || done > whole) return;
  constexpr UINT64 kHundred = 100;
  gBar.Percent = static_cast<UINT32>(static_cast<UINT64>(done) * kHundred / whole);
  RefreshFlashNode(Look(Row::ProgressBar));
}

void RedrawFlashPage() { GetEventLoop()->DrawOnly(); }

UINT32 FlashProgressPercent() { return gBar.Percent; }
