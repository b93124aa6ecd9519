#include "engine/forms/form_browser.h"

#include "engine/forms/title_strings.h"
#include "platform/pool.h"
#include "platform/services.h"

namespace {

// Showing forms comes with the engine's form pages; until then the browser
// refuses every request. The title and version lines are completed first
// in any case, since a form shown by another driver may name them.
EFI_STATUS EFIAPI SendForm(const EFI_FORM_BROWSER2_PROTOCOL *, EFI_HII_HANDLE *, UINTN, const EFI_GUID *, EFI_FORM_ID,
                           const EFI_SCREEN_DESCRIPTOR *, EFI_BROWSER_ACTION_REQUEST *) {
  FillTitleAndVersionStrings();
  return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL *, UINTN *, EFI_STRING, BOOLEAN, const EFI_GUID *,
                                  const CHAR16 *) {
  return EFI_UNSUPPORTED;
}

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL gFormBrowser2 = {SendForm, BrowserCallback};

void TakeOverFormBrowser2(EFI_HANDLE, RemovedInterface *removed) {
  UINTN size = 0;
  EFI_STATUS status = gBS->LocateHandle(ByProtocol, &gEfiFormBrowser2ProtocolGuid, nullptr, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL || size == 0) return;
  PoolPtr<EFI_HANDLE> handles = PoolPtr<EFI_HANDLE>::Allocate(size);
  if (!handles) return;
  status = gBS->LocateHandle(ByProtocol, &gEfiFormBrowser2ProtocolGuid, nullptr, &size, handles.get());
  if (EFI_ERROR(status)) return;
  void *interface = nullptr;
  if (EFI_ERROR(gBS->HandleProtocol(handles[0], &gEfiFormBrowser2ProtocolGuid, &interface))) return;
  status = gBS->UninstallMultipleProtocolInterfaces(handles[0], &gEfiFormBrowser2ProtocolGuid, interface, nullptr);
  if (!EFI_ERROR(status) && removed != nullptr && interface != &gFormBrowser2) {
    removed->Handle = handles[0];
    removed->Interface = interface;
  }
}

void RestoreFormBrowser2(RemovedInterface &removed) {
  if (removed.Interface == nullptr) return;
  EFI_HANDLE handle = removed.Handle;
  gBS->InstallMultipleProtocolInterfaces(&handle, &gEfiFormBrowser2ProtocolGuid, removed.Interface, nullptr);
  removed = {};
}
