// Status codes and debug text through the Status Code Runtime protocol.
#include "engine/core/util/debug.h"

#include <stdarg.h>

#include "platform/memory.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"

namespace {
constexpr UINT32 kAsciiString = 0;
constexpr UINT32 kInstance = 0;
constexpr CHAR8 kOverflowMark[] = "... DEBUG BUFFER OVERFLOW!!!\n";
constexpr UINTN kTextCapacity = sizeof(StatusCodeStringData::Text);
constexpr UINTN kLongestWholeMessage = kTextCapacity - 2;
constexpr UINTN kOverflowMarkOffset = kTextCapacity - sizeof(kOverflowMark);
static_assert(kOverflowMarkOffset == 1978);
// Size counts the bytes after the common header, as the 20 + 2068 the
// listeners rely on.
constexpr UINT16 kRecordDataSize = 2068;
static_assert(sizeof(StatusCodeStringData) == sizeof(EFI_STATUS_CODE_DATA) + kRecordDataSize);

EFI_STATUS LocateStatusCodeProtocol(const EFI_STATUS_CODE_PROTOCOL **protocol) {
  void *interface = nullptr;
  const EFI_STATUS status = gBS->LocateProtocol(&gEfiStatusCodeRuntimeProtocolGuid, nullptr, &interface);
  if (EFI_ERROR(status)) return status;
  *protocol = static_cast<const EFI_STATUS_CODE_PROTOCOL *>(interface);
  return EFI_SUCCESS;
}

const EFI_STATUS_CODE_PROTOCOL *gStatusCode = nullptr;
}  // namespace

EFI_STATUS ReportStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value) {
  if (gStatusCode == nullptr) {
    const EFI_STATUS status = LocateStatusCodeProtocol(&gStatusCode);
    if (EFI_ERROR(status)) return status;
  }
  return gStatusCode->ReportStatusCode(type, value, kInstance, nullptr, nullptr);
}

EFI_STATUS DebugTrace(UINTN errorLevel, const CHAR8 *format, ...) {
  StatusCodeStringData record;
  ZeroMem(&record, sizeof(record));
  record.Header.HeaderSize = sizeof(EFI_STATUS_CODE_DATA);
  record.Header.Size = kRecordDataSize;
  record.Header.Type = gEfiStatusCodeDataTypeStringGuid;
  record.StringType = kAsciiString;
  record.String = record.Text;

  va_list arguments;
  va_start(arguments, format);
  const UINTN length = AsciiVSPrint(record.Text, kTextCapacity, format, arguments);
  va_end(arguments);
  if (length != ~UINTN{0} && length > kLongestWholeMessage)
    AsciiStrCpyS(record.Text + kOverflowMarkOffset, sizeof(kOverflowMark), kOverflowMark);

  // Located on every call: the listener may come and go during start-up.
  const EFI_STATUS_CODE_PROTOCOL *statusCode = nullptr;
  const EFI_STATUS status = LocateStatusCodeProtocol(&statusCode);
  if (EFI_ERROR(status)) return status;
  return statusCode->ReportStatusCode(EFI_DEBUG_CODE, EFI_SOFTWARE, kInstance, nullptr, &record.Header);
}
