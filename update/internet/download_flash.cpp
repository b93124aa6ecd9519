// The note panel's OK: the download and the hand-over to the flash steps.
#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_pages.h"
#include "ui/runtime/setup/node_tree.h"
#include "update/internet/download_progress.h"
#include "update/internet/flash_steps.h"
#include "update/internet/internet_state.h"
#include "update/internet/internet_update.h"
#include "update/internet/network_errors.h"
#include "update/internet/network_page.h"
#include "update/internet/network_protocols.h"

namespace {

constexpr UINTN kInfoTextSize = 160;
constexpr CHAR16 kLastPathCharacter = 0x7E;

constexpr EFI_STRING_ID Text(EngineString id) { return static_cast<EFI_STRING_ID>(id); }

PoolPtr<CHAR16> StringOf(EngineString id) {
  PoolPtr<CHAR16> text(GetHiiStringCopy(gEngineHiiHandle, Text(id), nullptr));
  return text;
}

// The download path with "/" separators as an 8-bit request path; false
// for a character a request path cannot carry.
bool RequestPath(CHAR8 (&path)[kDownloadPathSize]) {
  UINTN i = 0;
  for (; i + 1 < kDownloadPathSize && gDownloadPath[i] != 0; ++i) {
    if (gDownloadPath[i] == u'\\') gDownloadPath[i] = u'/';
    if (gDownloadPath[i] > kLastPathCharacter) return false;
    path[i] = static_cast<CHAR8>(gDownloadPath[i]);
  }
  path[i] = 0;
  return i != 0;
}

void ShowFailure(EngineString title, const CHAR16 *text) {
  PoolPtr<CHAR16> heading = StringOf(title);
  ShowMessageBoxText(heading ? heading.get() : u"", text, MessageBoxType::Ok);
}

void ShowFailure(EngineString title, EngineString text) {
  PoolPtr<CHAR16> body = StringOf(text);
  ShowFailure(title, body ? body.get() : u"");
}

// Redraws the flash page at once, reading no input.
void RedrawFlashPage(SetupNode *flashPage) {
  if (flashPage != nullptr) ShowPageNode(flashPage, nullptr);
  GetEventLoop()->Redraw();
}

// Confirms with the started driver's information; true for Yes.
bool ConfirmUpdate() {
  if (gFlashSteps.ShowFlashFileInfo != nullptr) gFlashSteps.ShowFlashFileInfo();
  FlashImageInfo info;
  if (gFlashSteps.GetFlashImageInfo != nullptr) gFlashSteps.GetFlashImageInfo(&info);
  PoolPtr<CHAR16> done = StringOf(EngineString::DownloadSucceeded);
  PoolPtr<CHAR16> heading = StringOf(EngineString::FlashBiosInformation);
  PoolPtr<CHAR16> title = StringOf(EngineString::FlashConfirmUpdate);
  CHAR16 text[kInfoTextSize] = {};
  UnicodeSPrint(text, sizeof(text), u"%s\n%s\n  Model: %a\n  Ver. %a%a\n  Date: %a", done ? done.get() : u"",
                heading ? heading.get() : u"", info.Model != nullptr ? info.Model : "",
                info.Version1 != nullptr ? info.Version1 : "", info.Version2 != nullptr ? info.Version2 : "",
                info.Date != nullptr ? info.Date : "");
  return ShowMessageBoxText(title ? title.get() : u"", text, MessageBoxType::YesNo) == kMessageBoxFirstButton;
}

void FlashDownloadedImage(void *image, UINTN size) {
  const EFI_STATUS loaded =
      gFlashSteps.LoadFlashDriver != nullptr ? gFlashSteps.LoadFlashDriver(image, size, true) : EFI_NOT_FOUND;
  if (EFI_ERROR(loaded)) {
    // A driver the build does not trust is refused as no proper image.
    ShowFailure(EngineString::FlashToolTitle,
                loaded == EFI_SECURITY_VIOLATION ? EngineString::FlashNotProperBios : EngineString::FlashNotUefiBios);
    return;
  }
  PoolPtr<CHAR16> error = PoolPtr<CHAR16>::AllocateZero(kFlashErrorTextSize * sizeof(CHAR16));
  if (!error || gFlashSteps.CheckFlashImage == nullptr ||
      EFI_ERROR(gFlashSteps.CheckFlashImage(image, size, error.get()))) {
    ShowFailure(EngineString::FlashToolTitle, EngineString::FlashNotProperBios);
    return;
  }
  if (!ConfirmUpdate()) return;
  SetupNode *flashPage = gFlashSteps.FlashPage != nullptr ? gFlashSteps.FlashPage() : nullptr;
  RedrawFlashPage(flashPage);
  if (gFlashSteps.FlashFirmware != nullptr && !EFI_ERROR(gFlashSteps.FlashFirmware(image, size, error.get()))) {
    if (gFlashSteps.RunFlashResetSequence != nullptr) gFlashSteps.RunFlashResetSequence();
    return;
  }
  ShowFailure(EngineString::FlashUpdateFailed, error.get());
  RedrawFlashPage(nullptr);
}

}  // namespace

void DownloadAndFlash() {
  SetNetworkNodeVisible(NetworkNode::Downloading, true);
  RefreshNode(gNetworkPageNode != nullptr ? FindNodeById(gNetworkPageNode, static_cast<INT32>(NetworkNode::Downloading))
                                          : nullptr);
  GetEventLoop()->Redraw();
  CHAR8 path[kDownloadPathSize] = {};
  if (!RequestPath(path) || gKelmDownload == nullptr) {
    ShowNetworkError(NetworkError::Download);
    return;
  }
  PoolPtr<CHAR16> title = StringOf(EngineString::DownloadProgressTitle);
  PoolPtr<CHAR16> text = StringOf(EngineString::DownloadProgressText);
  ShowDownloadProgress(true, title.get(), text.get());
  void *image = nullptr;
  UINTN size = 0;
  const EFI_STATUS status =
      gKelmDownload->Download_File(gKelmDownload, const_cast<CHAR8 *>(gUpdateHost), path, TRUE, TRUE, &image, &size);
  ShowDownloadProgress(false, title.get(), text.get());
  DebugTrace(0, "Foyer: download %a = %r, %d bytes\n", path, status, static_cast<int>(size));
  if (EFI_ERROR(status) || image == nullptr) {
    ShowNetworkError(NetworkError::Download);
    return;
  }
  FlashDownloadedImage(image, size);
  ShowPageNode(gCurrentFormPageNode, nullptr);
}
