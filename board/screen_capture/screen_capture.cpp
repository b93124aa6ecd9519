#include "board/screen_capture/screen_capture.h"

#include "board/file_system/file_access.h"
#include "board/screen_capture/bitmap_file.h"
#include "board/screen_capture/capture_file_name.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/forms/action_tables.h"
#include "engine/forms/hii_strings.h"
#include "platform/memory.h"
#include "platform/services.h"
#include "resources/engine_strings.h"
#include "resources/theme/theme.h"
#include "ui/runtime/dialogs/dialog_look.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/redraw/redraw_manager.h"
#include "ui/runtime/redraw/screen.h"
#include "ui/runtime/setup/board_list.h"
#include "ui/runtime/setup/item_kinds.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "ui/runtime/setup/node_widgets.h"
#include "ui/runtime/setup/question_rows.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/layout_helpers.h"
#include "ui/widgets/page_table.h"
#include "ui/widgets/widget_property.h"

ScreenCaptureState gScreenCapture;

namespace {

enum class Node : UINT32 {
  Root = 0xA000,
  Picture = 0xA001,
  Body = 0xA003,
  Prompt = 0xA004,
  Divider = 0xA006,
  Drives = 0xA007,
  Cancel = 0xA009,
};

enum class Look : INT32 {
  Root = 0xA00A,
  Backdrop = 0xA00B,
  Frame = 0xA00C,
  Body = 0xA00D,
  Prompt = 0xA00E,
  Divider = 0xA010,
  Drives = 0xA011,
  Cancel = 0xA013,
};

constexpr UINT32 Id(Node node) { return static_cast<UINT32>(node); }
constexpr INT32 At(Look look) { return static_cast<INT32>(look); }
constexpr UINT16 Text(EngineString id) { return static_cast<UINT16>(id); }
constexpr EFI_STRING_ID StringId(EngineString id) { return static_cast<EFI_STRING_ID>(id); }

constexpr PageTableRow kRows[] = {
    {nullptr, 0, ValueFormat::None, WidgetType::PopupPageContainer, 0, Id(Node::Root), At(Look::Root)},
    {nullptr, 0, ValueFormat::None, WidgetType::Picture, Id(Node::Root), Id(Node::Picture), At(Look::Backdrop)},
    {nullptr, 0, ValueFormat::None, WidgetType::Picture, Id(Node::Root), Id(Node::Picture), At(Look::Frame)},
    {nullptr, 0, ValueFormat::None, WidgetType::FlowContainer, Id(Node::Root), Id(Node::Body), At(Look::Body)},
    {nullptr, Text(EngineString::CaptureSelectDrive), ValueFormat::Text, WidgetType::StaticText, Id(Node::Body),
     Id(Node::Prompt), At(Look::Prompt)},
    {nullptr, 0, ValueFormat::None, WidgetType::Divider, Id(Node::Body), Id(Node::Divider), At(Look::Divider)},
    {nullptr, 0, ValueFormat::OneOf, WidgetType::OptionList, Id(Node::Body), Id(Node::Drives), At(Look::Drives)},
    {CloseCapturePage, Text(EngineString::Cancel), ValueFormat::Text, WidgetType::TextButton, Id(Node::Root),
     Id(Node::Cancel), At(Look::Cancel)},
};

UINT32 KindOf(const PageTableRow &row) {
  switch (static_cast<Node>(row.OwnId)) {
    case Node::Root:
      return item_kind::kBoardKeyRoot;
    case Node::Drives:
      return item_kind::kBoardList;
    case Node::Cancel:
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

constexpr auto kList = style::Row + Props(Set(Prop::BackgroundColor, theme::Field));

constexpr INT32 kCardWidth = 480;
constexpr INT32 kCardHeight = 300;
constexpr INT32 kInner = kCardWidth - 2 * theme::CardPadding;
// The body flows its rows downwards: the prompt, the divider, the list.
constexpr INT32 kPromptHeight = 40;
constexpr INT32 kGap = 12;
constexpr INT32 kBodyHeight = kCardHeight - 3 * theme::CardPadding - theme::ButtonHeight;
constexpr INT32 kListHeight = kBodyHeight - kPromptHeight - theme::DividerHeight - 2 * kGap;

constexpr auto kLayout = layout::Layout(
    Group(At(Look::Root), layout::Centred(kCardWidth, kCardHeight), style::Card),
    Group(At(Look::Backdrop), Rect(0, 0, 0, 0)), Group(At(Look::Frame), Rect(0, 0, 0, 0)),
    Group(At(Look::Body), Rect(theme::CardPadding, theme::CardPadding, kInner, kBodyHeight)),
    Group(At(Look::Prompt), Rect(0, 0, kInner, kPromptHeight), style::Title),
    Group(At(Look::Divider), Rect(0, kPromptHeight + kGap, kInner, theme::DividerHeight), style::Separator),
    Group(At(Look::Drives), Rect(0, kPromptHeight + theme::DividerHeight + 2 * kGap, kInner, kListHeight), kList),
    Group(At(Look::Cancel),
          Rect(kCardWidth - theme::CardPadding - theme::ButtonWidth,
               kCardHeight - theme::CardPadding - theme::ButtonHeight, theme::ButtonWidth, theme::ButtonHeight),
          style::DialogButton));

BoardListRecord gDriveRows;

constexpr CHAR16 kFailedTitle[] = u"Screen Capture Failed";
constexpr CHAR16 kNotSupported[] = u"USB flash drive with NTFS format is not supported.";
constexpr CHAR16 kOutOfResources[] = u"USB flash drive is out of resources.";
constexpr UINTN kSavedTextChars = 100;

// The list goes with the pop-up; its rows must not outlive it.
void ForgetVolumes() {
  ReleaseFileSystemList(gScreenCapture.Volumes);
  gDriveRows.Texts = nullptr;
  gDriveRows.Count = 0;
}

void ReturnToSavedPage() { ShowPageNode(gScreenCapture.SavedPage, gScreenCapture.SavedFocus); }

void ReleasePage() {
  if (gScreenCapture.Page == nullptr) return;
  ReleaseNodeWidgets(gScreenCapture.Page);
  FreeNodeTree(gScreenCapture.Page);
  gScreenCapture.Page = nullptr;
}

void ShowSaved(const EFI_TIME &time, const CHAR16 *volume) {
  PoolPtr<CHAR16> title(GetHiiStringCopy(gEngineHiiHandle, StringId(EngineString::CaptureSavedTitle), nullptr));
  PoolPtr<CHAR16> prefix(GetHiiStringCopy(gEngineHiiHandle, StringId(EngineString::CaptureSavedIn), nullptr));
  PoolPtr<CHAR16> text = PoolPtr<CHAR16>::AllocateZero(kSavedTextChars * sizeof(CHAR16));
  if (!text) return;
  FormatCaptureSavedText(text.get(), kSavedTextChars, prefix ? prefix.get() : u"", volume, time);
  ShowMessageBoxText(title ? title.get() : u"", text.get(), MessageBoxType::Ok);
}

}  // namespace

bool TakeScreenSnapshot() {
  gScreenCapture.Pixels.reset();
  gScreenCapture.PixelsSize = 0;
  gScreenCapture.Width = 0;
  CScreen *screen = GetScreen();
  const UINT32 width = screen->Width();
  const UINT32 height = screen->Height();
  if (width == 0 || height == 0) return false;
  const UINTN bytes = static_cast<UINTN>(width) * height * kBitmapBytesPerPixel;
  PoolPtr<UINT32> pixels = PoolPtr<UINT32>::Allocate(bytes);
  if (!pixels) return false;
  // What the screen shows, read back from it; the composed frame when the
  // output cannot be read.
  EFI_GRAPHICS_OUTPUT_PROTOCOL *output = screen->Output();
  bool taken = output != nullptr &&
               !EFI_ERROR(output->Blt(output, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(pixels.get()),
                                      EfiBltVideoToBltBuffer, 0, 0, 0, 0, width, height, 0));
  if (!taken) {
    const CSurface *frame = GetRedrawManager()->Bitmap();
    if (frame == nullptr || !frame->HasPixels() || static_cast<UINT32>(frame->Width()) != width ||
        static_cast<UINT32>(frame->Height()) != height)
      return false;
    CopyMem(pixels.get(), frame->Pixels(), bytes);
  }
  gScreenCapture.Pixels = std::move(pixels);
  gScreenCapture.PixelsSize = bytes;
  gScreenCapture.Width = width;
  return true;
}

void StartScreenCapture(void *, void *, void *) {
  if (gScreenCapture.Busy) return;
  if (gScreenCapture.Page != nullptr && gLastShownPageNode == gScreenCapture.Page) return;
  gScreenCapture.SavedPage = gLastShownPageNode;
  gScreenCapture.SavedFocus = gFocusItem;

  ReleaseFileSystemList(gScreenCapture.Volumes);
  if (!BuildFileSystemList(gScreenCapture.Volumes) || gScreenCapture.Volumes.UsbCount == 0) {
    ReleaseFileSystemList(gScreenCapture.Volumes);
    gScreenCapture.Busy = true;
    ShowMessageBox(StringId(EngineString::CaptureFailedTitle), StringId(EngineString::CaptureNoUsb),
                   MessageBoxType::Ok);
    gScreenCapture.Busy = false;
    ReturnToSavedPage();
    return;
  }
  // The pop-up is not in the picture: the screen is read before it shows.
  TakeScreenSnapshot();
  ReleasePage();
  BuildCapturePage();
  // The volume list takes the keys, so that Enter saves at once.
  SetupNode *drives = gScreenCapture.Page != nullptr ? FindNodeById(gScreenCapture.Page, At(Look::Drives)) : nullptr;
  ShowPageNode(gScreenCapture.Page, drives != nullptr ? drives->Item : nullptr);
}

void BuildCapturePage() {
  ReleasePage();
  SetupNode *root = nullptr;
  if (BuildPageTable(kRows, KindOf, kLayout, {&root, 1}) != 1 || root == nullptr) return;
  root->Item->Handler = CapturePageKeyCallback;
  root->HasCallback = true;
  gScreenCapture.Page = root;
  if (SetupNode *drives = FindNodeById(root, At(Look::Drives))) {
    gDriveRows = BoardListRecord{};
    gDriveRows.Callback = CaptureDriveListCallback;
    drives->Item->Data = &gDriveRows;
    drives->PayloadKind = NodePayloadKind::OptionList;
    drives->HasCallback = true;
  }
}

void SaveCaptureToVolume(UINT64 usbIndex) {
  const FileSystemList &volumes = gScreenCapture.Volumes;
  EFI_TIME time{};
  if (gRT == nullptr || EFI_ERROR(gRT->GetTime(&time, nullptr))) time = EFI_TIME{};
  const CHAR16 *volume = volumes.Names[volumes.UsbVolumeIndex[usbIndex]];
  CHAR16 name[kCaptureFileNameChars] = {};
  FormatCaptureFileName(name, kCaptureFileNameChars, volume, time);

  EFI_FILE_PROTOCOL *file = OpenFileOnFileSystem(volumes, name, kFileModeCreateReadWrite);
  if (file == nullptr) {
    ShowMessageBoxText(kFailedTitle, kNotSupported, MessageBoxType::Ok);
  } else {
    const EFI_STATUS status = WriteBitmapFile(file, gScreenCapture.Pixels.get(),
                                              gScreenCapture.PixelsSize / kBitmapBytesPerPixel, gScreenCapture.Width);
    file->Close(file);
    ShowPageNode(gCurrentFormPageNode, gFocusItem);
    DebugTrace(0, "Foyer: screen capture written to %s: %r\n", name, status);
    if (EFI_ERROR(status)) {
      ShowMessageBoxText(kFailedTitle, kOutOfResources, MessageBoxType::Ok);
    } else {
      ShowSaved(time, volume);
    }
  }
  ForgetVolumes();
  HideCapturePage();
  ReturnToSavedPage();
}

INT32 CaptureDriveListCallback(SetupNodeItem *, INT32 *choice) {
  if (choice != nullptr) {
    const INT32 k = *choice;
    if (k == kBoardListFill) {
      gDriveRows.Texts = gScreenCapture.Volumes.UsbSizedNames;
      gDriveRows.Count = static_cast<UINT32>(gScreenCapture.Volumes.UsbCount);
    } else if (k == kBoardListEscape) {
      if (GetEventLoop()->Key.ScanCode == SCAN_ESC) CloseCapturePage(nullptr, nullptr, 0, nullptr);
    } else if (k >= 0 && static_cast<UINT64>(k) < gScreenCapture.Volumes.UsbCount) {
      SaveCaptureToVolume(static_cast<UINT64>(k));
    }
  }
  gModalDialogActive = false;
  return 0;
}

void CapturePageKeyCallback(SetupNodeItem *, void *, UINT32, void *) {
  if (GetEventLoop()->Key.ScanCode == SCAN_ESC) CloseCapturePage(nullptr, nullptr, 0, nullptr);
}

void CloseCapturePage(SetupNodeItem *, void *, UINT32, void *) {
  ForgetVolumes();
  HideCapturePage();
  ReturnToSavedPage();
}

void HideCapturePage() {
  if (gScreenCapture.Page == nullptr) return;
  CView *view = NodeView(*gScreenCapture.Page);
  if (view == nullptr) return;
  view->SendToBack();
  view->MarkDirty();
}

void ReleaseScreenCapture() {
  ForgetVolumes();
  ReleasePage();
  gScreenCapture.Pixels.reset();
  gScreenCapture.PixelsSize = 0;
  gScreenCapture.Width = 0;
  gScreenCapture.SavedPage = nullptr;
  gScreenCapture.SavedFocus = nullptr;
}

void RegisterScreenCapture() { HotKeyRow(HotKeyAction::ScreenCapture).Handler = &StartScreenCapture; }
