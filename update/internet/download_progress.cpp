#include "update/internet/download_progress.h"

#include "engine/core/post_manager_protocol.h"
#include "engine/forms/text/post_box_records.h"
#include "platform/services.h"
#include "ui/runtime/dialogs/progress_window.h"
#include "update/internet/network_protocols.h"

namespace {

constexpr UINT64 kRefreshPeriod = 1'000'000;  // 0.1 s in 100-ns units
constexpr UINT64 kWhole = 100;

struct ProgressRecord {
  bool Open = false;
  EFI_EVENT Timer = nullptr;
  void *Window = nullptr;
  volatile bool Due = false;
};
ProgressRecord gProgress;

UINT64 PercentReceived() {
  if (gKelmDownload == nullptr || gKelmDownload->GetProgress == nullptr) return 0;
  UINT64 total = 0;
  UINT64 received = 0;
  if (EFI_ERROR(gKelmDownload->GetProgress(gKelmDownload, &total, &received)) || total == 0) return 0;
  return received * kWhole / total;
}

POST_MANAGER_PROTOCOL *PostManager() {
  void *protocol = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gPostManagerProtocolGuid, nullptr, &protocol))) return nullptr;
  return static_cast<POST_MANAGER_PROTOCOL *>(protocol);
}

}  // namespace

void EFIAPI DownloadProgressTimerCallback(EFI_EVENT, void *context) {
  static_cast<ProgressRecord *>(context)->Due = true;
}

void RunDueDownloadProgress() {
  if (!gProgress.Open || !gProgress.Due) return;
  gProgress.Due = false;
  RedrawProgressPopup(PercentReceived());
}

EFI_STATUS ShowDownloadProgress(bool open, const CHAR16 *title, const CHAR16 *text) {
  POST_MANAGER_PROTOCOL *postManager = PostManager();
  if (postManager == nullptr) return EFI_NOT_FOUND;
  PostKeyRecord key = {};
  if (open && !gProgress.Open) {
    postManager->DisplayPopup(static_cast<UINT8>(ProgressAction::Open), const_cast<CHAR16 *>(title),
                              const_cast<CHAR16 *>(text), nullptr, 0, &gProgress.Window, &key);
    EFI_STATUS status = gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, DownloadProgressTimerCallback,
                                         &gProgress, &gProgress.Timer);
    if (!EFI_ERROR(status)) status = gBS->SetTimer(gProgress.Timer, TimerPeriodic, kRefreshPeriod);
    gProgress.Due = false;
    gProgress.Open = true;
    gDownloadProgressStep = RunDueDownloadProgress;
    return status;
  }
  if (!open && gProgress.Open) {
    // The timer goes first, so that no refresh reopens the window.
    gDownloadProgressStep = nullptr;
    if (gProgress.Timer != nullptr) {
      gBS->SetTimer(gProgress.Timer, TimerCancel, 0);
      gBS->CloseEvent(gProgress.Timer);
      gProgress.Timer = nullptr;
    }
    gProgress.Open = false;
    gProgress.Due = false;
    postManager->DisplayPopup(static_cast<UINT8>(ProgressAction::Close), const_cast<CHAR16 *>(title),
                              const_cast<CHAR16 *>(text), nullptr, 0, &gProgress.Window, &key);
    return EFI_SUCCESS;
  }
  return EFI_INVALID_PARAMETER;
}
