// Puts a whole variable image into the Form Browser's edit buffer, so that
// open forms show it.
#include "engine/core/util/config.h"

#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"

namespace {
// The browser's text carries no routing header; this placeholder makes it
// a request that BlockToConfig accepts.
constexpr CHAR16 kPlaceholderHeader[] = u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&";
constexpr UINTN kPlaceholderLength = sizeof(kPlaceholderHeader) / sizeof(CHAR16) - 1;
static_assert(kPlaceholderLength * sizeof(CHAR16) == 112);

const EFI_FORM_BROWSER2_PROTOCOL *gFormBrowser = nullptr;

const EFI_FORM_BROWSER2_PROTOCOL *FormBrowser() {
  if (gFormBrowser == nullptr) {
    void *interface = nullptr;
    if (!EFI_ERROR(gBS->LocateProtocol(&gEfiFormBrowser2ProtocolGuid, nullptr, &interface)))
      gFormBrowser = static_cast<const EFI_FORM_BROWSER2_PROTOCOL *>(interface);
  }
  return gFormBrowser;
}
}  // namespace

EFI_STATUS HiiSetBrowserData(UINTN blockSize, const UINT8 *block, const EFI_GUID *variableGuid,
                             const CHAR16 *variableName) {
  const EFI_FORM_BROWSER2_PROTOCOL *browser = FormBrowser();
  const EFI_HII_CONFIG_ROUTING_PROTOCOL *routing = HiiConfigRouting();
  if (browser == nullptr || routing == nullptr) return EFI_NOT_FOUND;

  UINTN size = 0;
  EFI_STATUS status = browser->BrowserCallback(browser, &size, nullptr, TRUE, variableGuid, variableName);
  if (status != EFI_BUFFER_TOO_SMALL) return status;

  // The placeholder, the browser's text, and a terminator the browser may omit.
  const UINTN requestBytes = sizeof(kPlaceholderHeader) - sizeof(CHAR16) + size + sizeof(CHAR16);
  PoolPtr<CHAR16> request(static_cast<CHAR16 *>(AllocateZeroPool(requestBytes)));
  if (!request) return EFI_OUT_OF_RESOURCES;
  StrCpyS(request.get(), kPlaceholderLength + 1, kPlaceholderHeader);
  status =
      browser->BrowserCallback(browser, &size, request.get() + kPlaceholderLength, TRUE, variableGuid, variableName);
  if (EFI_ERROR(status)) return status;
  StripConfigValues(request.get());

  PoolPtr<CHAR16> results;
  EFI_STRING progress = nullptr;
  status = routing->BlockToConfig(routing, request.get(), block, blockSize, results.out(), &progress);
  if (EFI_ERROR(status)) return status;
  UINTN resultsSize = StrSize(results.get());
  return browser->BrowserCallback(browser, &resultsSize, results.get(), FALSE, variableGuid, variableName);
}
