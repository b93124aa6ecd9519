#include "board/profiles/profile_page.h"

#include <array>
#include <memory>

#include "board/advanced_mode/hii_set_string.h"
#include "board/file_system/directory_listing.h"
#include "board/file_system/file_access.h"
#include "board/file_system/file_system_list.h"
#include "board/file_system/listing_rows.h"
#include "board/profiles/profile_paths.h"
#include "board/profiles/settings_export.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/forms/action_tables.h"
#include "engine/forms/hii_strings.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/console.h"
#include "resources/build_settings.h"
#include "resources/engine_strings.h"
#include "resources/theme/theme.h"
#include "ui/runtime/dialogs/dialog_look.h"
#include "ui/runtime/dialogs/edit_box.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/board_list.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_sync.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/page_table.h"
#include "ui/widgets/widget_property.h"

namespace {

// Own ids 0xAB000 + n, layout groups 0xAB800 + n.
enum class Row : UINT32 {
  Root = 0x00,
  Decoration1 = 0x01,
  Description = 0x02,
  Decoration3 = 0x03,
  Decoration4 = 0x04,
  Decoration5 = 0x05,
  Heading = 0x06,
  Model = 0x07,
  Version = 0x08,
  Date = 0x09,
  FilePath = 0x0A,
  DriveLabel = 0x0B,
  FolderLabel = 0x0C,
  DriveBox = 0x0D,
  FolderBox = 0x0E,
  DriveList = 0x0F,
  FolderList = 0x10,
  HelpBox = 0x11,
  HelpPicture = 0x12,
  HelpTitle = 0x13,
  HelpKeys = 0x14,
  ExitBox = 0x15,
  Exit = 0x16,
};

constexpr UINT32 kIdBase = 0xAB000;
constexpr INT32 kLookBase = 0xAB800;
constexpr UINT32 Id(Row row) { return kIdBase + static_cast<UINT32>(row); }
constexpr INT32 Look(Row row) { return kLookBase + static_cast<INT32>(row); }
constexpr UINT16 Text(EngineString id) { return static_cast<UINT16>(id); }
constexpr EFI_STRING_ID StringId(EngineString id) { return static_cast<EFI_STRING_ID>(id); }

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
    {OcProfilePageKeyCallback, 0, ValueFormat::None, WidgetType::PageContainer, 0, Id(Row::Root), Look(Row::Root)},
    Plain(Row::Decoration1, Row::Root, WidgetType::Picture),
    Label(Row::Description, Row::Root, EngineString::ProfileDescription),
    Plain(Row::Decoration3, Row::Root, WidgetType::Picture),
    Plain(Row::Decoration4, Row::Root, WidgetType::Picture),
    Plain(Row::Decoration5, Row::Root, WidgetType::Picture),
    Label(Row::Heading, Row::Root, EngineString::ProfileHeading),
    Label(Row::Model, Row::Root, EngineString::ProfileModel),
    Label(Row::Version, Row::Root, EngineString::ProfileVersion),
    Label(Row::Date, Row::Root, EngineString::ProfileDate),
    Label(Row::FilePath, Row::Root, EngineString::ProfileFilePath),
    Label(Row::DriveLabel, Row::Root, EngineString::ProfileDrive),
    Label(Row::FolderLabel, Row::Root, EngineString::ProfileFolder),
    Plain(Row::DriveBox, Row::Root, WidgetType::PageContainer),
    Plain(Row::FolderBox, Row::Root, WidgetType::PageContainer),
    List(Row::DriveList, Row::DriveBox),
    List(Row::FolderList, Row::FolderBox),
    Plain(Row::HelpBox, Row::Root, WidgetType::PageContainer),
    Plain(Row::HelpPicture, Row::HelpBox, WidgetType::Picture),
    Label(Row::HelpTitle, Row::HelpBox, EngineString::ProfileHelpTitle),
    Label(Row::HelpKeys, Row::HelpBox, EngineString::ProfileKeyHelp),
    Plain(Row::ExitBox, Row::Root, WidgetType::PageContainer),
    {OcProfileExitButtonHandler, Text(EngineString::ProfileExit), ValueFormat::Text, WidgetType::TextButton,
     Id(Row::ExitBox), Id(Row::Exit), Look(Row::Exit)},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 23);

UINT32 KindOf(const PageTableRow &row) {
  switch (static_cast<Row>(row.OwnId - kIdBase)) {
    case Row::Root:
      return item_kind::kBoardKeyRoot;
    case Row::DriveList:
    case Row::FolderList:
      return item_kind::kBoardList;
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
constexpr auto kLine = Props(Set(Prop::TextColor, theme::Text), Set(Prop::TextSize, theme::RowText));
constexpr auto kSecondary = Props(Set(Prop::TextColor, theme::SecondaryText), Set(Prop::TextSize, theme::RowText));
constexpr layout::Property ListProperty(WidgetProperty id, UINT32 value) { return {static_cast<UINT32>(id), value}; }
// A list's frame is a divider, the accent while focused, and its current
// row has the focused-row look.
constexpr auto kList =
    style::Row + Props(Set(Prop::BackgroundColor, theme::Card),
                       ListProperty(WidgetProperty::ListBackgroundColor, theme::Card),
                       ListProperty(WidgetProperty::ListFocusBackgroundColor, theme::FocusedRow),
                       ListProperty(WidgetProperty::ListFocusTextColor, theme::Accent),
                       ListProperty(WidgetProperty::ListHoverBackgroundColor, theme::Field), Set(Prop::Border, 1),
                       Set(Prop::BorderNormal, theme::Divider), Set(Prop::BorderHover, theme::Divider),
                       Set(Prop::BorderFocus, theme::Accent));

// The folder's columns: the date, then "<DIR>" or the size, then the name.
constexpr UINT32 kDateColumnWidth = 160;
constexpr UINT32 kSizeColumnWidth = 96;
constexpr auto kFolderColumns = Props(ListProperty(WidgetProperty::ListFirstColumnWidth, kDateColumnWidth),
                                      ListProperty(WidgetProperty::ListSecondColumnWidth, kSizeColumnWidth));

// 1024 x 768: the title, what the page does and the running firmware at
// the top, the browser (drives, folder) in the middle, the keys below.
constexpr INT32 kMargin = 32;
constexpr INT32 kWide = theme::ScreenWidth - 2 * kMargin;
constexpr INT32 kLineHeight = 24;
constexpr INT32 kInfoTop = 104;
constexpr INT32 kBrowserTop = 264;
constexpr INT32 kBrowserHeight = 320;
constexpr INT32 kDriveWidth = 260;
constexpr INT32 kFolderLeft = kMargin + kDriveWidth + 16;
constexpr INT32 kFolderWidth = theme::ScreenWidth - kMargin - kFolderLeft;
constexpr INT32 kHelpTop = 600;

constexpr auto kLayout = layout::Layout(
    Group(Look(Row::Root), Rect(0, 0, theme::ScreenWidth, theme::ScreenHeight), Fill(theme::Page)),
    Group(Look(Row::Heading), Rect(kMargin, 24, kWide, 32), style::Title),
    Group(Look(Row::Description), Rect(kMargin, 64, kWide, kLineHeight), kSecondary),
    Group(Look(Row::Model), Rect(kMargin, kInfoTop, 560, kLineHeight), kLine),
    Group(Look(Row::Version), Rect(kMargin, kInfoTop + kLineHeight, 560, kLineHeight), kLine),
    Group(Look(Row::Date), Rect(kMargin, kInfoTop + 2 * kLineHeight, 560, kLineHeight), kLine),
    Group(Look(Row::FilePath), Rect(kMargin, 196, kWide, kLineHeight), kSecondary),
    Group(Look(Row::DriveLabel), Rect(kMargin, 232, kDriveWidth, kLineHeight), kLine),
    Group(Look(Row::FolderLabel), Rect(kFolderLeft, 232, kFolderWidth, kLineHeight), kLine),
    Group(Look(Row::DriveBox), Rect(kMargin, kBrowserTop, kDriveWidth, kBrowserHeight), Fill(theme::Card)),
    Group(Look(Row::DriveList), Rect(0, 0, kDriveWidth, kBrowserHeight), kList),
    Group(Look(Row::FolderBox), Rect(kFolderLeft, kBrowserTop, kFolderWidth, kBrowserHeight), Fill(theme::Card)),
    Group(Look(Row::FolderList), Rect(0, 0, kFolderWidth, kBrowserHeight), kList, kFolderColumns),
    Group(Look(Row::HelpBox), Rect(kMargin, kHelpTop, kWide, 96)),
    Group(Look(Row::HelpTitle), Rect(0, 0, kWide, kLineHeight), kLine),
    Group(Look(Row::HelpKeys), Rect(0, 30, kWide, 66), style::Help),
    Group(Look(Row::ExitBox),
          Rect(theme::ScreenWidth - kMargin - theme::ButtonWidth, 712, theme::ButtonWidth, theme::ButtonHeight)),
    Group(Look(Row::Exit), Rect(0, 0, theme::ButtonWidth, theme::ButtonHeight), style::DialogButton));

constexpr CHAR16 kPatternLower[] = u".cmo";
constexpr CHAR16 kPatternUpper[] = u".CMO";
constexpr CHAR16 kProfileSuffix[] = u".CMO";
constexpr CHAR16 kTextSuffix[] = u"_setting.txt";
constexpr CHAR16 kParentEntry[] = u"..";
// A tab starts each of the list's columns.
constexpr ListingRows::Format kFolderRow = {u"%s\t%s\t%s", u"%s\t%d\t%s"};
constexpr CHAR16 kCreateFailedTitle[] = u"OC Profile";
constexpr CHAR16 kCreateFailedText[] = u"USB flash drive with NTFS format is not supported.";
constexpr CHAR16 kSavedFormat[] = u"BIOS settings saved: %s";
constexpr UINTN kSavedChars = kProfilePathChars + 40;
constexpr UINTN kFileChars = kProfilePathChars + kProfileNameChars + 16;
// The running firmware's build date.
constexpr CHAR16 kRunningDate[] = u"02/09/2018";

struct ProfilePage {
  SetupNode *Page = nullptr;
  CHAR16 Path[kProfilePathChars] = {};
  ProfileCallback Callback = nullptr;
  bool Running = false;
  bool Leave = false;
  EFI_STATUS Result = EFI_SUCCESS;
  SetupNode *ReturnPage = nullptr;
  SetupNodeItem *ReturnFocus = nullptr;
  SetupNode *ReturnFormPage = nullptr;
  BoardListRecord Drives;
  BoardListRecord Folder;
  ListingRows Rows;
  // The setup's hot keys while the page runs elsewhere.
  std::array<HotKeyActionRecord, kHotKeyActionCount> SavedHotKeys{};
};

ProfilePage gProfile;

void FreeRows() {
  gProfile.Rows.Clear();
  gProfile.Folder.Texts = nullptr;
  gProfile.Folder.Count = 0;
}

SetupNode *Node(Row row) { return gProfile.Page != nullptr ? FindNodeById(gProfile.Page, Look(row)) : nullptr; }

PoolPtr<CHAR16> EngineText(EngineString id) {
  return PoolPtr<CHAR16>(GetHiiStringCopy(gEngineHiiHandle, StringId(id), nullptr));
}

void SetPathString() {
  PoolPtr<CHAR16> label = EngineText(EngineString::ProfileFilePathLabel);
  HiiSetStringFormatted(gEngineHiiHandle, StringId(EngineString::ProfileFilePath), u"%s%s", label ? label.get() : u"",
                        gProfile.Path);
  if (SetupNode *path = Node(Row::FilePath)) {
    MarkNodeForUpdate(path);
    RaiseUpdateLevel(path, UpdateLevel::Text);
  }
}

void SetLine(EngineString target, EngineString label, const CHAR16 *format, const CHAR8 *first,
             const CHAR8 *second = "") {
  PoolPtr<CHAR16> text = EngineText(label);
  HiiSetStringFormatted(gEngineHiiHandle, StringId(target), format, text ? text.get() : u"", first, second);
}

void Tell(EngineString title, EngineString text) {
  DebugTrace(0, "Foyer: profile page tells %d\n", static_cast<INT32>(text));
  ShowMessageBox(StringId(title), StringId(text), MessageBoxType::Ok);
}

void TellSaved(const CHAR16 *file) {
  PoolPtr<CHAR16> title = EngineText(EngineString::ProfileSaved);
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero(kSavedChars * sizeof(CHAR16));
  if (!text) return;
  UnicodeSPrint(text.get(), kSavedChars, kSavedFormat, file);
  ShowMessageBoxText(title ? title.get() : u"", text.get(), MessageBoxType::Ok);
}

// A failed create: the page tells and closes.
void CreateFailed() {
  DebugTrace(0, "Foyer: profile page tells the file was not created\n");
  ShowMessageBoxText(kCreateFailedTitle, kCreateFailedText, MessageBoxType::Ok);
  gProfile.Leave = true;
  GetEventLoop()->ModalQuit = true;
}

// The typed name; false for none. A name that would leave the folder is
// refused with the save failure.
bool AskName(EngineString question, CHAR16 (&name)[kProfileNameChars]) {
  ZeroMem(name, sizeof(name));
  ShowEditBox(gEngineHiiHandle, StringId(EngineString::ProfileTitle), StringId(question), name, kProfileNameChars);
  if (name[0] == 0) return false;
  if (!IsProfileNameAcceptable(name)) {
    DebugTrace(0, "Foyer: profile name refused\n");
    Tell(EngineString::ProfileTitle, EngineString::ProfileSaveFailed);
    return false;
  }
  return true;
}

void SaveProfile() {
  CHAR16 name[kProfileNameChars];
  if (!AskName(EngineString::ProfileSaveQuestion, name)) return;
  // The image first: a failed export leaves every file as it was.
  void *image = nullptr;
  UINTN size = 0;
  const EFI_STATUS exported =
      gProfile.Callback != nullptr ? gProfile.Callback(kProfileExport, &image, &size) : EFI_NOT_READY;
  PoolPtr<UINT8> owned(static_cast<UINT8 *>(image));
  if (EFI_ERROR(exported) || !owned || size == 0) {
    DebugTrace(0, "Foyer: profile export failed: %r\n", exported);
    Tell(EngineString::ProfileTitle, EngineString::ProfileSaveFailed);
    return;
  }
  CHAR16 file[kFileChars] = {};
  if (!JoinProfilePath(file, kFileChars, gProfile.Path, name, kProfileSuffix)) {
    Tell(EngineString::ProfileTitle, EngineString::ProfileSaveFailed);
    return;
  }
  EFI_FILE_PROTOCOL *handle = OpenFileOnFileSystem(gFileSystemList, file, kFileModeCreateReadWrite);
  if (handle == nullptr) {
    DebugTrace(0, "Foyer: profile file %s not created\n", file);
    CreateFailed();
    return;
  }
  UINTN written = 0;
  const bool saved = WriteFileBuffer(handle, owned.get(), &written, size) == size;
  const EFI_STATUS closed = handle->Close(handle);
  DebugTrace(0, "Foyer: profile saved to %s: %d bytes, closed %r\n", file, static_cast<INT32>(written), closed);
  if (saved && !EFI_ERROR(closed)) {
    TellSaved(file);
  } else {
    Tell(EngineString::ProfileTitle, EngineString::ProfileSaveFailed);
  }
}

void SaveSettingsText() {
  CHAR16 name[kProfileNameChars];
  if (!AskName(EngineString::ProfileTextSaveQuestion, name)) return;
  EFI_TIME time{};
  if (gRT == nullptr || EFI_ERROR(gRT->GetTime(&time, nullptr))) time = EFI_TIME{};
  SettingsTextExport text;
  if (EFI_ERROR(BuildSettingsTextExport(text, time))) return;
  CHAR16 file[kFileChars] = {};
  if (!JoinProfilePath(file, kFileChars, gProfile.Path, name, kTextSuffix)) {
    Tell(EngineString::ProfileTitle, EngineString::ProfileSaveFailed);
    return;
  }
  EFI_FILE_PROTOCOL *handle = OpenFileOnFileSystem(gFileSystemList, file, kFileModeCreateReadWrite);
  if (handle == nullptr) {
    DebugTrace(0, "Foyer: settings text %s not created\n", file);
    CreateFailed();
    return;
  }
  UINTN written = 0;
  const bool saved = WriteFileBuffer(handle, text.Text.get(), &written, text.Size) == text.Size;
  const EFI_STATUS closed = handle->Close(handle);
  DebugTrace(0, "Foyer: settings text saved to %s: %d lines, %d bytes, closed %r\n", file,
             static_cast<INT32>(text.LineCount), static_cast<INT32>(written), closed);
  if (saved && !EFI_ERROR(closed)) {
    TellSaved(file);
  } else {
    Tell(EngineString::ProfileTitle, EngineString::ProfileSaveFailed);
  }
}

void LoadProfile(const CHAR16 *name) {
  if (ShowMessageBox(StringId(EngineString::ProfileTitle), StringId(EngineString::ProfileLoadQuestion),
                     MessageBoxType::YesNo) != kMessageBoxFirstButton)
    return;
  CHAR16 file[kFileChars] = {};
  EFI_FILE_PROTOCOL *handle = JoinProfilePath(file, kFileChars, gProfile.Path, name, u"")
                                  ? OpenFileOnFileSystem(gFileSystemList, file, EFI_FILE_MODE_READ)
                                  : nullptr;
  if (handle == nullptr) {
    // Nothing more is said: the page closes.
    gProfile.Result = EFI_LOAD_ERROR;
    gProfile.Leave = true;
    GetEventLoop()->ModalQuit = true;
    return;
  }
  PoolPtr<UINT8> image;
  UINTN size = 0;
  const UINTN read = ReadWholeFile(handle, image, &size);
  const EFI_STATUS closed = handle->Close(handle);
  DebugTrace(0, "Foyer: profile %s read: %d bytes, closed %r\n", file, static_cast<INT32>(read), closed);
  if (read == 0 || !image) {
    Tell(EngineString::ProfileTitle, EngineString::ProfileReadFailed);
  } else {
    void *buffer = image.get();
    const EFI_STATUS loaded =
        gProfile.Callback != nullptr ? gProfile.Callback(kProfileImport, &buffer, &size) : EFI_NOT_READY;
    DebugTrace(0, "Foyer: profile %s loaded: %r\n", file, loaded);
    Tell(EngineString::ProfileTitle, EFI_ERROR(loaded) ? EngineString::ProfileLoadFailed : EngineString::ProfileLoaded);
  }
}

// The page's own keys, bound in the hot-key table while it runs.
void ProfileKeyHotKey(void *, void *, void *) { OcProfilePageKeyCallback(nullptr, nullptr, 0, nullptr); }

constexpr UINT32 kEitherControl = EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED;

void BindPageKeys() {
  gProfile.SavedHotKeys = gHotKeyActionTable;
  for (HotKeyActionRecord &row : gHotKeyActionTable) {
    // The screen capture works over the page too.
    if (&row != &HotKeyRow(HotKeyAction::ScreenCapture)) row.Handler = nullptr;
  }
  HotKeyActionRecord &plain = HotKeyRow(HotKeyAction::LoadPrevious);
  plain.ScanCode = SCAN_F2;
  plain.ShiftState = 0;
  plain.Handler = ProfileKeyHotKey;
  HotKeyActionRecord &withControl = HotKeyRow(HotKeyAction::LoadDefaults);
  withControl.ScanCode = SCAN_F2;
  withControl.Character = 0;
  withControl.ShiftState = kEitherControl;
  withControl.Handler = ProfileKeyHotKey;
}

void RestoreHotKeys() { gHotKeyActionTable = gProfile.SavedHotKeys; }

void ReleasePage() {
  if (gProfile.Page == nullptr) return;
  ReleaseNodeWidgets(gProfile.Page);
  FreeNodeTree(gProfile.Page);
  gProfile.Page = nullptr;
}

}  // namespace

const CHAR16 *OcProfilePath() { return gProfile.Path; }
UINT32 OcProfileRowCount() { return gProfile.Rows.Count; }
const CHAR16 *OcProfileRow(UINT32 row) {
  return row < gProfile.Rows.Count && gProfile.Rows.Texts ? gProfile.Rows.Texts[row] : nullptr;
}
SetupNode *OcProfilePageNode() { return gProfile.Page; }

void BuildOcProfilePage() {
  ReleasePage();
  SetupNode *root = nullptr;
  if (BuildPageTable(kRows, KindOf, kLayout, {&root, 1}) != 1 || root == nullptr) return;
  root->HasCallback = true;
  gProfile.Page = root;
  gProfile.Drives = BoardListRecord{};
  gProfile.Drives.Callback = OcProfileDriveListCallback;
  gProfile.Folder = BoardListRecord{};
  gProfile.Folder.Callback = OcProfileFileListCallback;
  for (Row row : {Row::DriveList, Row::FolderList}) {
    SetupNode *list = Node(row);
    if (list == nullptr) continue;
    list->Item->Data = row == Row::DriveList ? &gProfile.Drives : &gProfile.Folder;
    list->PayloadKind = NodePayloadKind::OptionList;
    list->HasCallback = true;
  }
}

void OpenOcProfilePage() {
  gProfile.Path[0] = 0;
  if (gFileSystemList.UsbCount != 0) StrCpyS(gProfile.Path, kProfilePathChars, gFileSystemList.UsbNames[0]);
  BuildOcProfilePage();
  SetPathString();
  SetLine(EngineString::ProfileModel, EngineString::ProfileModelLabel, u"%s %a", build_settings::kBoardModelName);
  SetLine(EngineString::ProfileVersion, EngineString::ProfileVersionLabel, u"%s %a%a",
          build_settings::kBiosVersionMajor, build_settings::kBiosVersionMinor);
  PoolPtr<CHAR16> date = EngineText(EngineString::ProfileDateLabel);
  HiiSetStringFormatted(gEngineHiiHandle, StringId(EngineString::ProfileDate), u"%s%s", date ? date.get() : u"",
                        kRunningDate);
  FillOcProfileFileList();
}

void FillOcProfileFileList() {
  FreeRows();
  if (!gProfile.Rows.Fill(ReadDirectoryEntries(gFileSystemList, gProfile.Path, kPatternLower, kPatternUpper),
                          kFolderRow))
    return;
  gProfile.Folder.Texts = gProfile.Rows.Texts.get();
  gProfile.Folder.Count = gProfile.Rows.Count;
  DebugTrace(0, "Foyer: profile page lists %s in %d rows\n", gProfile.Path, static_cast<INT32>(gProfile.Rows.Count));
  if (gProfile.Page == nullptr) return;
  RaiseUpdateLevel(gProfile.Page, UpdateLevel::Rebuild);
  SetupNode *list = Node(Row::FolderList);
  if (list != nullptr && list->Widget != nullptr) {
    SetPathString();
    ShowPageNode(gProfile.Page, list->Item);
  }
}

INT32 OcProfileDriveListCallback(SetupNodeItem *, INT32 *choice) {
  if (choice == nullptr) return 0;
  if (*choice == kBoardListFill) {
    gProfile.Drives.Texts = gFileSystemList.UsbNames;
    gProfile.Drives.Count = static_cast<UINT32>(gFileSystemList.UsbCount);
    return 0;
  }
  if (*choice == kBoardListEscape) {
    ConfirmOcProfileExit();
    return 0;
  }
  if (*choice < 0 || static_cast<UINT64>(*choice) >= gFileSystemList.UsbCount) return 0;
  StrCpyS(gProfile.Path, kProfilePathChars, gFileSystemList.UsbNames[*choice]);
  FillOcProfileFileList();
  return 0;
}

INT32 OcProfileFileListCallback(SetupNodeItem *, INT32 *choice) {
  if (choice == nullptr || *choice == kBoardListFill) return 0;
  if (*choice == kBoardListEscape) {
    ConfirmOcProfileExit();
    return 0;
  }
  // The folder as it is now; a stick pulled or a row gone only refreshes.
  std::unique_ptr<DirectoryListing> now =
      ReadDirectoryEntries(gFileSystemList, gProfile.Path, kPatternLower, kPatternUpper);
  if (now == nullptr || *choice < 0 || static_cast<UINT64>(*choice) >= now->Count) {
    FillOcProfileFileList();
    return 0;
  }
  const CHAR16 *name = now->Names[*choice];
  if (now->IsDirectory[*choice] != 0) {
    if (StrCmp(name, kParentEntry) == 0) {
      ProfilePathUp(gProfile.Path);
    } else if (!ProfilePathInto(gProfile.Path, name)) {
      return 0;
    }
    FillOcProfileFileList();
    return 0;
  }
  LoadProfile(name);
  if (!gProfile.Leave) {
    SetupNode *list = Node(Row::FolderList);
    ShowPageNode(gProfile.Page, list != nullptr ? list->Item : nullptr);
  }
  return 0;
}

void OcProfilePageKeyCallback(SetupNodeItem *, void *, UINT32, void *) {
  const KeyRecord &key = GetEventLoop()->Key;
  if (key.ScanCode == SCAN_ESC) {
    ConfirmOcProfileExit();
    return;
  }
  if (key.ScanCode != SCAN_F2 || key.UnicodeChar != 0) return;
  if ((key.ShiftState & EFI_SHIFT_STATE_VALID) != 0 && (key.ShiftState & kEitherControl) != 0) {
    SaveSettingsText();
  } else {
    SaveProfile();
  }
  if (gProfile.Leave) return;
  FillOcProfileFileList();
  SetupNode *list = Node(Row::FolderList);
  ShowPageNode(gProfile.Page, list != nullptr ? list->Item : nullptr);
}

void ConfirmOcProfileExit() {
  if (!gProfile.Running || gProfile.Leave) return;
  if (ShowMessageBox(StringId(EngineString::ProfileExitQuestion), StringId(EngineString::ProfileEmpty),
                     MessageBoxType::YesNo) == kMessageBoxFirstButton) {
    gProfile.Leave = true;
    GetEventLoop()->ModalQuit = true;
    return;
  }
  SetupNode *list = Node(Row::FolderList);
  ShowPageNode(gProfile.Page, list != nullptr ? list->Item : nullptr);
}

void OcProfileExitButtonHandler(SetupNodeItem *, void *, UINT32, void *) { ConfirmOcProfileExit(); }

EFI_STATUS PrepareOcProfilePage(ProfileCallback callback) {
  if (gProfile.Running) return EFI_ALREADY_STARTED;
  if (EFI_ERROR(RefreshFileSystemList()) || gFileSystemList.UsbCount == 0) {
    FreeFileSystemList();
    return EFI_NOT_FOUND;
  }
  gProfile.Callback = callback;
  gProfile.Leave = false;
  gProfile.Result = EFI_SUCCESS;
  gProfile.ReturnPage = gLastShownPageNode;
  gProfile.ReturnFocus = gFocusItem;
  gProfile.ReturnFormPage = gCurrentFormPageNode;
  OpenOcProfilePage();
  if (gProfile.Page == nullptr) {
    FreeFileSystemList();
    return EFI_OUT_OF_RESOURCES;
  }
  gProfile.Running = true;
  BindPageKeys();
  SetupNode *drives = Node(Row::DriveList);
  ShowPageNode(gProfile.Page, drives != nullptr ? drives->Item : nullptr);
  DebugTrace(0, "Foyer: profile page shown on %s\n", gProfile.Path);
  return EFI_SUCCESS;
}

bool OcProfilePageLeft() { return gProfile.Leave; }

EFI_STATUS CloseOcProfilePage() {
  if (!gProfile.Running) return EFI_NOT_STARTED;
  RestoreHotKeys();
  ReleasePage();
  FreeRows();
  FreeFileSystemList();
  gProfile.Running = false;
  gProfile.Callback = nullptr;
  gCurrentFormPageNode = gProfile.ReturnFormPage;
  gFocusItem = gProfile.ReturnFocus;
  ShowPageNode(gProfile.ReturnPage, gProfile.ReturnFocus);
  DebugTrace(0, "Foyer: profile page left: %r\n", gProfile.Result);
  return gProfile.Result;
}

EFI_STATUS LaunchOcProfilePage(ProfileCallback callback) {
  const EFI_STATUS prepared = PrepareOcProfilePage(callback);
  if (EFI_ERROR(prepared)) return prepared;
  CEventLoop *loop = GetEventLoop();
  // Every box ends the loop under it as well: the page's loop runs on
  // until the user leaves it.
  while (!gProfile.Leave && gModalLeaveRequest != kModalLeave) loop->RunModal();
  return CloseOcProfilePage();
}

void RegisterProfilePage() { gProfilePageLauncher = LaunchOcProfilePage; }
