// The download protocol's members: the archive with its unpacking and USB
// copy, and the progress counters the download window reads.
#include "engine/core/util/debug.h"
#include "platform/pool.h"
#include "update/net/http_client.h"
#include "update/net/http_message.h"
#include "update/net/usb_copy.h"
#include "update/net/zip_extract.h"

namespace {

// The request path is copied so that the caller's buffer may change.
constexpr UINTN kPathCopySize = kHttpPathLimit + 1;

EFI_STATUS EFIAPI Download_File(KelmDownloadProtocol *self, CHAR8 *host, CHAR8 *path, BOOLEAN unzip, BOOLEAN copyToUsb,
                                void **image, UINTN *imageSize) {
  if (self == nullptr || self->Session == nullptr || host == nullptr || path == nullptr) return EFI_INVALID_PARAMETER;
  if (unzip && (image == nullptr || imageSize == nullptr)) return EFI_INVALID_PARAMETER;
  HttpSession *session = self->Session;
  CHAR8 pathCopy[kPathCopySize] = {};
  for (UINTN i = 0; path[i] != 0; ++i) {
    if (i + 1 == kPathCopySize) return EFI_INVALID_PARAMETER;
    pathCopy[i] = path[i];
  }
  FreePoolAndNull(session->ZipBuffer);
  session->ZipSize = 0;
  FreePoolAndNull(session->Rom);
  session->RomSize = 0;
  EFI_STATUS status = HttpExchange(session, host, pathCopy, &session->ZipBuffer, &session->ZipSize);
  if (status == kHttpFailed) DebugTrace(kNetTraceLevel, "HTTP_GET File cmd Fail\n");
  if (EFI_ERROR(status)) return status;
  if (unzip) {
    status = UnzipRom(session, gKelmHttpProtocol.FileName);
    if (EFI_ERROR(status)) return status;
    *image = session->Rom;
    *imageSize = session->RomSize;
  }
  if (copyToUsb) CopyFileToUSB(session, unzip, gKelmHttpProtocol.FileName);
  return status;
}

EFI_STATUS EFIAPI GetProgress(KelmDownloadProtocol *, UINT64 *total, UINT64 *received) {
  if (total == nullptr || received == nullptr) return EFI_INVALID_PARAMETER;
  *total = gDownloadTotal;
  *received = gDownloadReceived;
  return EFI_SUCCESS;
}

}  // namespace

KelmDownloadProtocol gKelmDownloadProtocol = {nullptr, Download_File, GetProgress};
