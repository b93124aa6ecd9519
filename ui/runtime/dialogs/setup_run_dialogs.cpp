#include "ui/runtime/dialogs/setup_run_dialogs.h"

#include "engine/core/post_manager_protocol.h"
#include "platform/services.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/message_box.h"
#include "ui/runtime/dialogs/post_manager_dialogs.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/edit_box.h"

namespace {

POST_MANAGER_PROTOCOL *gRedirected = nullptr;

constexpr EFI_STRING_ID Id(EngineString text) { return static_cast<EFI_STRING_ID>(text); }

}  // namespace

void ShowEntryRangeError(CEditBox *box) {
  // The box may be rebuilt while the message is up; it keeps its view.
  Ref<CView> keep(box != nullptr ? box->GetView() : nullptr);
  ShowMessageBox(Id(EngineString::ErrorTitle), Id(EngineString::InvalidInputRange), MessageBoxType::Ok);
  // The person goes on where the refused number was typed.
  if (keep.get() != nullptr && keep->GetParent() != nullptr && keep->IsVisible())
    GetEventLoop()->BroadcastSetFocus(keep.get());
}

void ConnectRunDialogs() {
  gEntryRangeErrorHandler = &ShowEntryRangeError;
  if (gRedirected != nullptr) return;
  void *protocol = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gPostManagerProtocolGuid, nullptr, &protocol)) || protocol == nullptr) return;
  gRedirected = static_cast<POST_MANAGER_PROTOCOL *>(protocol);
  RedirectPostManagerToDialogs(*gRedirected);
}

void DisconnectRunDialogs() {
  gEntryRangeErrorHandler = nullptr;
  if (gRedirected == nullptr) return;
  RestorePostManagerMembers(*gRedirected);
  gRedirected = nullptr;
}
