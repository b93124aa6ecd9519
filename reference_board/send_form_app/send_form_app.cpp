// A UEFI application that shows a formset of its own through the form
// browser: it owns a 16-byte buffer store served by its Config Access
// protocol, registers the package list, and calls SendForm. When the
// browser asks for the questions' values, its callback reads the browser's
// copy of the store, writes two bytes of it through BrowserCallback, and
// reads it again, reporting each on the debug port for the machine test.
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/hii.h"
#include "reference_board/common/buffer_store_access.h"
#include "reference_board/common/debug_report.h"
#include "reference_board/send_form_app/demo_forms.h"
#include "reference_board/send_form_app/demo_forms_package.h"

namespace {

using namespace board::send_form_app;
using board::AppendHex;
using board::BufferStore;
using board::ExtractStoreConfig;
using board::RouteStoreConfig;

// The block the callback writes: two bytes at offset 4.
constexpr CHAR16 kPartialWrite[] = u"OFFSET=4&WIDTH=2&VALUE=beef";

constexpr board::VendorDevicePath kDriverPath = board::VendorPathOf(kDemoFormSetGuid);

// Byte 0 is the mode (0 or 1), byte 1 the level (0-9); the rest a pattern
// that shows which bytes a write touched.
UINT8 gStore[kDemoStoreSize] = {0,    3,    0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
                                0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
bool gPartialWriteDone = false;

using board::Report;

constexpr BufferStore kStore = {gStore,         sizeof gStore,       &kDemoStoreGuid,
                                kDemoStoreName, &kDriverPath.Vendor, sizeof kDriverPath};

EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *request, EFI_STRING *progress,
                                EFI_STRING *results) {
  return ExtractStoreConfig(kStore, request, progress, results);
}

EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *configuration,
                              EFI_STRING *progress) {
  const EFI_STATUS status = RouteStoreConfig(kStore, configuration, progress);
  if (EFI_ERROR(status)) return status;
  CHAR16 hex[2 * kDemoStoreSize + 1];
  AppendHex(hex, gStore, sizeof gStore);
  Report("send form app: stored %s", hex);
  return EFI_SUCCESS;
}

const EFI_FORM_BROWSER2_PROTOCOL *Browser() {
  void *browser = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gEfiFormBrowser2ProtocolGuid, nullptr, &browser))) return nullptr;
  return static_cast<const EFI_FORM_BROWSER2_PROTOCOL *>(browser);
}

CHAR16 gStoreName[sizeof(kDemoStoreName)] = {};

// The browser's copy of the store, as it hands it out.
void ReportBrowserCopy(const EFI_FORM_BROWSER2_PROTOCOL *browser, const CHAR8 *label) {
  UINTN size = 0;
  EFI_STATUS status = browser->BrowserCallback(browser, &size, nullptr, TRUE, &kDemoStoreGuid, gStoreName);
  if (status != EFI_BUFFER_TOO_SMALL) {
    Report("send form app: %a: %r", label, status);
    return;
  }
  PoolPtr<CHAR16> text(static_cast<CHAR16 *>(AllocateZeroPool(size)));
  if (!text) return;
  status = browser->BrowserCallback(browser, &size, text.get(), TRUE, &kDemoStoreGuid, gStoreName);
  if (EFI_ERROR(status))
    Report("send form app: %a: %r", label, status);
  else
    Report("send form app: %a %s", label, text.get());
}

EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                           UINT8, EFI_IFR_TYPE_VALUE *value, EFI_BROWSER_ACTION_REQUEST *) {
  if (question != kDemoModeQuestion) return EFI_UNSUPPORTED;
  if (action == EFI_BROWSER_ACTION_CHANGED && value != nullptr) Report("send form app: mode %d", value->Bytes[0]);
  if (action != EFI_BROWSER_ACTION_RETRIEVE || gPartialWriteDone) return EFI_SUCCESS;
  gPartialWriteDone = true;
  const EFI_FORM_BROWSER2_PROTOCOL *browser = Browser();
  if (browser == nullptr) return EFI_SUCCESS;
  ReportBrowserCopy(browser, "before");
  UINTN size = sizeof kPartialWrite;
  const EFI_STATUS status =
      browser->BrowserCallback(browser, &size, const_cast<CHAR16 *>(kPartialWrite), FALSE, &kDemoStoreGuid, gStoreName);
  Report("send form app: partial write %r", status);
  ReportBrowserCopy(browser, "after");
  return EFI_SUCCESS;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gConfigAccess = {ExtractConfig, RouteConfig, Callback};

}  // namespace

EFI_STATUS EFIAPI SendFormAppEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *) {
  for (UINTN i = 0; kDemoStoreName[i] != 0; ++i) gStoreName[i] = static_cast<CHAR16>(kDemoStoreName[i]);
  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = gBS->InstallMultipleProtocolInterfaces(&driver, &gEfiDevicePathProtocolGuid,
                                                             const_cast<board::VendorDevicePath *>(&kDriverPath),
                                                             &gEfiHiiConfigAccessProtocolGuid, &gConfigAccess, nullptr);
  if (EFI_ERROR(status)) {
    Report("send form app: no driver handle: %r", status);
    return status;
  }
  void *database = nullptr;
  status = gBS->LocateProtocol(&gEfiHiiDatabaseProtocolGuid, nullptr, &database);
  EFI_HII_HANDLE forms = nullptr;
  if (!EFI_ERROR(status)) {
    auto *hii = static_cast<EFI_HII_DATABASE_PROTOCOL *>(database);
    status = hii->NewPackageList(hii, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER *>(kDemoPackageList), driver,
                                 &forms);
  }
  const EFI_FORM_BROWSER2_PROTOCOL *browser = Browser();
  if (EFI_ERROR(status) || browser == nullptr) {
    Report("send form app: no forms or no browser: %r", status);
    return EFI_NOT_FOUND;
  }
  Report("send form app: calling SendForm");
  status = browser->SendForm(browser, &forms, 1, &kDemoFormSetGuid, 0, nullptr, nullptr);
  Report("send form app: SendForm returned %r", status);
  auto *hii = static_cast<EFI_HII_DATABASE_PROTOCOL *>(database);
  hii->RemovePackageList(hii, forms);
  gBS->UninstallMultipleProtocolInterfaces(driver, &gEfiDevicePathProtocolGuid,
                                           const_cast<board::VendorDevicePath *>(&kDriverPath),
                                           &gEfiHiiConfigAccessProtocolGuid, &gConfigAccess, nullptr);
  return status;
}
