// A row stands for the entry of the listing it was made from; a choice is
// acted on only while the folder still lists that entry at that row, so a
// stick changed or pulled since the list was filled never reaches a read.
#include "update/flash/file_browser.h"

#include <memory>

#include "board/file_system/directory_listing.h"
#include "board/file_system/file_access.h"
#include "board/file_system/file_system_list.h"
#include "board/file_system/listing_rows.h"
#include "board/performance/cached_setup_variables.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/core/util/variables.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/package_strings.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/setup/board_list.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "update/capsule/capsule_flash.h"
#include "update/flash/flash_ids.h"
#include "update/flash/flash_page.h"
#include "update/flash/flash_state.h"
#include "update/flash/flash_tool.h"

using flash_node::Look;
using flash_node::Row;

namespace {

constexpr CHAR16 kPatternLower[] = u".cap";
constexpr CHAR16 kPatternUpper[] = u".CAP";
constexpr CHAR16 kParentEntry[] = u"..";
// A row: the date, then "<DIR>" or the size, then the name.
constexpr ListingRows::Format kFileRow = {u"%s          %s        %s", u"%s     %10d        %s"};
// The confirmation's text.
constexpr UINTN kConfirmChars = 100;
constexpr CHAR16 kConfirmFormat[] = u"%s\n  Model: %a\n  Ver. %a%a\n  Date: %a";
// The name the image is written as, after the path.
constexpr CHAR16 kWrittenNameFormat[] = u"%s%s%a-KELM-%a%a.CAP";
constexpr UINTN kWrittenNameChars = kMaxFilePathChars + 100;

// Byte of "Setup" that is set once the user was told about disk encryption.
constexpr UINTN kBitlockerNoticeOffset = 74;

// FileListCallback's answer when the chosen file could not be read.
constexpr INT32 kFileUnreadable = 1;

BoardListRecord gDriveList;
BoardListRecord gFileList;

ListingRows gRows;

void FreeRows() {
  gRows.Clear();
  gFileList.Texts = nullptr;
  gFileList.Count = 0;
}

SetupNode *FileListNode() { return FindNodeById(gFlashTool.FlashPage, Look(Row::FileList)); }

void ShowFlashPage() { ShowPageNode(gFlashTool.FlashPage, nullptr); }

UINT8 Ask(EngineString title, EngineString text) {
  return ShowMessageBox(static_cast<EFI_STRING_ID>(title), static_cast<EFI_STRING_ID>(text), MessageBoxType::YesNo);
}
void Tell(EngineString title, EngineString text) {
  ShowMessageBox(static_cast<EFI_STRING_ID>(title), static_cast<EFI_STRING_ID>(text), MessageBoxType::Ok);
}

// The user has been told about disk encryption before when "Setup" says so.
bool BitlockerNoticeDone() {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> setup(
      static_cast<UINT8 *>(ReadVariableAlloc(kPlatformSetupName, &kPlatformSetupGuid, &attributes, &size)));
  return setup && size > kBitlockerNoticeOffset && setup[kBitlockerNoticeOffset] != 0;
}

// The path of an entry of the folder; false when it would be too long.
bool JoinPath(CHAR16 *out, UINTN capacity, const CHAR16 *name, const CHAR16 *suffix) {
  if (StrLen(gFlashTool.Path) + StrLen(name) + StrLen(suffix) >= capacity) return false;
  StrCpyS(out, capacity, gFlashTool.Path);
  StrCatS(out, capacity, name);
  StrCatS(out, capacity, suffix);
  return true;
}

// Up one folder: the path is cut after its second-to-last "\".
void GoUp() {
  UINTN length = StrLen(gFlashTool.Path);
  if (length < 2) return;
  UINTN cut = length - 1;
  while (cut > 0 && gFlashTool.Path[cut - 1] != u'\\') --cut;
  if (cut == 0) return;  // already at the volume's root
  gFlashTool.Path[cut] = 0;
}

void AskConfirmText(CHAR16 *text, const FlashImageInfo &info) {
  PoolPtr<CHAR16> heading(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::FlashBiosInformation), nullptr));
  UnicodeSPrint(text, kConfirmChars, kConfirmFormat, heading ? heading.get() : u"", info.Model, info.Version1,
                info.Version2, info.Date);
}

void ShowWrittenName(const FlashImageInfo &info) {
  PoolPtr<CHAR16> label(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::FlashFilePathLabel), nullptr));
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero(kWrittenNameChars * sizeof(CHAR16));
  if (!text) return;
  UnicodeSPrint(text.get(), kWrittenNameChars, kWrittenNameFormat, label ? label.get() : u"", gFlashTool.Path,
                info.Model, info.Version1, info.Version2);
  HiiSetStringAllLanguages(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::FlashFilePath), text.get());
  RefreshFlashNode(Look(Row::FilePath));
}

// The image read from the stick, through the driver it carries.
void FlashImage(UINT8 *image, UINTN size) {
  const EFI_STATUS loaded = LoadFlashDriver(image, size, false);
  if (EFI_ERROR(loaded)) {
    DebugTrace(0, "Foyer: flash tool refused the file: not a UEFI BIOS (%r)\n", loaded);
    Tell(EngineString::FlashToolTitle,
         loaded == EFI_SECURITY_VIOLATION ? EngineString::FlashNotProperBios : EngineString::FlashNotUefiBios);
    return;
  }
  PoolPtr<CHAR16> errorText = PoolPtr<CHAR16>::AllocateZero(kFlashErrorTextSize * sizeof(CHAR16));
  if (!errorText) return;
  FlashImageInfo info;
  if (EFI_ERROR(CheckFlashImage(image, size, errorText.get())) || EFI_ERROR(GetFlashImageInfo(&info))) {
    DebugTrace(0, "Foyer: flash tool refused the file: not a proper BIOS\n");
    Tell(EngineString::FlashToolTitle, EngineString::FlashNotProperBios);
    return;
  }
  ShowFlashFileInfo(info);
  DebugTrace(0, "Foyer: flash tool asks to write %a %a%a\n", info.Model, info.Version1, info.Version2);
  CHAR16 confirm[kConfirmChars] = {};
  AskConfirmText(confirm, info);
  PoolPtr<CHAR16> title(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::FlashConfirmUpdate), nullptr));
  if (ShowMessageBoxText(title ? title.get() : u"", confirm, MessageBoxType::YesNo) != kMessageBoxFirstButton) return;
  ShowFlashPage();
  RedrawFlashPage();
  ShowWrittenName(info);
  const EFI_STATUS written = FlashFirmware(image, size, errorText.get());
  if (!EFI_ERROR(written)) RunFlashResetSequence();
  DebugTrace(0, "Foyer: flash tool write failed (%r): %s\n", written, errorText.get());
  PoolPtr<CHAR16> failed(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::FlashUpdateFailed), nullptr));
  ShowMessageBoxText(failed ? failed.get() : u"", errorText.get(), MessageBoxType::Ok);
  // The page as before the write, for another try.
  ShowFlashProgressBar(FlashProgressMode::Hidden);
  RefreshFlashNode(Look(Row::HelpGroup));
  RedrawFlashPage();
}

// What choosing a file does; EFI_LOAD_ERROR when it cannot be read.
EFI_STATUS ChooseFile(const CHAR16 *name) {
  if (!BitlockerNoticeDone() &&
      Ask(EngineString::BitlockerNoticeTitle, EngineString::BitlockerNotice) != kMessageBoxFirstButton) {
    return EFI_SUCCESS;
  }
  if (Ask(EngineString::FlashToolTitle, EngineString::FlashReadQuestion) != kMessageBoxFirstButton) return EFI_SUCCESS;
  CHAR16 path[kMaxFilePathChars + 1] = {};
  if (!JoinPath(path, sizeof(path) / sizeof(path[0]), name, u"")) return EFI_LOAD_ERROR;
  EFI_FILE_PROTOCOL *file = OpenFileOnFileSystem(gFileSystemList, path, EFI_FILE_MODE_READ);
  if (file == nullptr) return EFI_LOAD_ERROR;
  PoolPtr<UINT8> image;
  UINTN size = 0;
  const UINTN read = ReadWholeFile(file, image, &size);
  file->Close(file);
  if (read == 0 || !image) {
    Tell(EngineString::FlashToolTitle, EngineString::FlashReadingFailed);
    return EFI_LOAD_ERROR;
  }
  FlashImage(image.get(), size);
  return EFI_SUCCESS;
}

}  // namespace

void BindBrowserList(SetupNode &node, bool drives) {
  BoardListRecord &list = drives ? gDriveList : gFileList;
  list = BoardListRecord{};
  list.Callback = drives ? DriveListCallback : FileListCallback;
  if (!drives && gRows.Texts) {
    list.Texts = gRows.Texts.get();
    list.Count = gRows.Count;
  }
  node.Item->Data = &list;
  node.PayloadKind = NodePayloadKind::OptionList;
  node.HasCallback = true;
}

UINT32 FileListRowCount() { return gRows.Count; }

const CHAR16 *FileListRow(UINT32 row) { return row < gRows.Count && gRows.Texts ? gRows.Texts[row] : nullptr; }

void ReleaseFileList() { FreeRows(); }

void FillFileList() {
  FreeRows();
  gRows.Fill(ReadDirectoryEntries(gFileSystemList, gFlashTool.Path, kPatternLower, kPatternUpper), kFileRow);
  gFileList.Texts = gRows.Texts.get();
  gFileList.Count = gRows.Count;
  DebugTrace(0, "Foyer: flash tool lists %s in %d rows\n", gFlashTool.Path, static_cast<INT32>(gRows.Count));
  for (UINT32 row = 0; row < gRows.Count; ++row) {
    DebugTrace(0, "Foyer: flash tool row %d %s\n", static_cast<INT32>(row), gRows.Listing->Names[row]);
  }
  SetupNode *list = FileListNode();
  if (gFlashTool.FlashPage != nullptr) RaiseUpdateLevel(gFlashTool.FlashPage, UpdateLevel::Rebuild);
  if (list != nullptr && list->Widget != nullptr) {
    ShowFlashFilePath(gFlashTool.Path);
    ShowPageNode(gFlashTool.FlashPage, list->Item);
    ShowFlashProgressBar(FlashProgressMode::Hidden);
  }
}

INT32 DriveListCallback(SetupNodeItem *, INT32 *index) {
  if (index == nullptr) return 0;
  if (*index == kBoardListFill) {
    gDriveList.Texts = gFileSystemList.SizedNames;
    gDriveList.Count = static_cast<UINT32>(gFileSystemList.VolumeCount);
    return 0;
  }
  if (*index == kBoardListEscape) {
    ConfirmLeaveLumoFlash();
    return 0;
  }
  if (*index < 0 || static_cast<UINT64>(*index) >= gFileSystemList.VolumeCount) return 0;
  UnicodeSPrint(gFlashTool.Path, kMaxFilePathChars + 1, u"fs%d:\\", *index);
  FillFileList();
  return 0;
}

INT32 FileListCallback(SetupNodeItem *, INT32 *index) {
  if (index == nullptr) return 0;
  if (gFileSystemList.VolumeCount == 0) RefreshFileSystemList();
  if (*index == kBoardListFill) return 0;
  if (*index == kBoardListEscape) {
    ConfirmLeaveLumoFlash();
    return 0;
  }
  // The folder as it is now must still hold the entry of the row chosen.
  std::unique_ptr<DirectoryListing> now =
      ReadDirectoryEntries(gFileSystemList, gFlashTool.Path, kPatternLower, kPatternUpper);
  const DirectoryListing *shown = gRows.Listing.get();
  if (now == nullptr || shown == nullptr || *index < 0 || static_cast<UINT64>(*index) >= now->Count ||
      static_cast<UINT64>(*index) >= shown->Count || StrCmp(now->Names[*index], shown->Names[*index]) != 0 ||
      now->IsDirectory[*index] != shown->IsDirectory[*index]) {
    FillFileList();
    return 0;
  }
  const CHAR16 *name = now->Names[*index];
  if (now->IsDirectory[*index] != 0) {
    if (StrCmp(name, kParentEntry) == 0) {
      GoUp();
    } else {
      CHAR16 path[kMaxFilePathChars + 1] = {};
      // A folder whose path would not fit is not entered.
      if (!JoinPath(path, sizeof(path) / sizeof(path[0]), name, u"\\")) return 0;
      StrCpyS(gFlashTool.Path, kMaxFilePathChars + 1, path);
    }
    FillFileList();
    return 0;
  }
  const EFI_STATUS status = ChooseFile(name);
  // The list keeps the focus, for another choice.
  SetupNode *list = FileListNode();
  ShowPageNode(gFlashTool.FlashPage, list != nullptr ? list->Item : nullptr);
  return status == EFI_LOAD_ERROR ? kFileUnreadable : 0;
}
