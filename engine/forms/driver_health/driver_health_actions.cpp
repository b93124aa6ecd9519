#include "engine/forms/driver_health/driver_health_actions.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/core/util/debug.h"
#include "engine/forms/driver_health/driver_health_list.h"
#include "engine/forms/driver_health/driver_health_messages.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/message_box_control.h"
#include "engine/forms/text_pages/application_object.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "resources/engine_strings.h"

namespace {

constexpr UINT8 kOkChoice = 0;

// The latest answer of the driver about one node.
struct HealthReport {
  EFI_STATUS Status = EFI_NOT_READY;
  EFI_DRIVER_HEALTH_STATUS Health = EfiDriverHealthStatusHealthy;
  EFI_DRIVER_HEALTH_HII_MESSAGE *Messages = nullptr;  // the driver's pool
  EFI_HII_HANDLE Form = nullptr;

  void Read(const DriverHealthNode &node) {
    Release();
    Status = gDriverHealthProtocol->GetHealthStatus(gDriverHealthProtocol, node.ControllerHandle, node.ChildHandle,
                                                    &Health, &Messages, &Form);
  }
  void ShowMessages() const {
    if (Messages != nullptr) ShowDriverHealthMessages(Messages);
  }
  void Release() {
    FreePoolAndNull(Messages);
    Form = nullptr;
  }
  ~HealthReport() { Release(); }
};

PoolPtr<CHAR16> EngineText(EngineString id) {
  return PoolPtr<CHAR16>(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(id), nullptr));
}

// The Ok/Cancel box of the Driver Health title; true on Ok.
bool Confirmed(POST_MANAGER_PROTOCOL &postManager, EngineString message) {
  PoolPtr<CHAR16> title = EngineText(EngineString::DriverHealthTitle);
  PoolPtr<CHAR16> text = EngineText(message);
  UINT8 choice = kMessageBoxNotShown;
  const EFI_STATUS status = postManager.DisplayMessageBox(title ? title.get() : const_cast<CHAR16 *>(u""),
                                                          text ? text.get() : const_cast<CHAR16 *>(u""),
                                                          static_cast<UINT8>(MessageBoxButtons::OkCancel), &choice);
  return !EFI_ERROR(status) && choice == kOkChoice;
}

EFI_STATUS Repair(const DriverHealthNode &node) {
  return gDriverHealthProtocol->Repair(gDriverHealthProtocol, node.ControllerHandle, node.ChildHandle, nullptr);
}

// The first page of the driver's form package leads on from the row.
void OpenConfigurationForm(ControlInfo *control, EFI_HII_HANDLE form) {
  const UINT32 count = GetPageCount();
  for (UINT32 index = 0; index < count; ++index) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(index, &page)) || page == nullptr || page->Handle() != form) continue;
    if (control != nullptr) {
      control->DestinationPage = page->PageIndex;
      page->ParentPage = control->PageIndex;
    }
    page->Flags &= ~page_flags::kNotTopLevel;
    // The text-mode setup shows the changed page and goes there.
    if (gApplication != nullptr && !EFI_ERROR(gApplication->RebuildPage(page->PageIndex)))
      gApplication->SetCurrentPage(page->PageIndex);
    return;
  }
}

}  // namespace

void ProcessDriverHealthController(ControlInfo *control, UINT16 n) {
  POST_MANAGER_PROTOCOL *postManager = DriverHealthPostManager();
  if (postManager == nullptr || gDriverHealthProtocol == nullptr) return;
  DriverHealthNode *node = DriverHealthNodeAt(n);
  if (node == nullptr) return;
  const UINT32 stored = node->HealthStatus;
  DebugTrace(0, "Foyer: driver health controller %d chosen, status %d\n", n, stored);
  HealthReport report;

  switch (stored) {
    case EfiDriverHealthStatusHealthy:
      report.Read(*node);
      report.ShowMessages();
      break;
    case EfiDriverHealthStatusRepairRequired:
      if (EFI_ERROR(Repair(*node))) return;
      report.Read(*node);
      report.ShowMessages();
      break;
    default:
      break;
  }

  const bool readAlready = !EFI_ERROR(report.Status) && report.Health == EfiDriverHealthStatusConfigurationRequired;
  if (stored == EfiDriverHealthStatusConfigurationRequired || readAlready) {
    if (!readAlready) report.Read(*node);
    if (!EFI_ERROR(report.Status) && report.Form != nullptr) {
      report.ShowMessages();
      OpenConfigurationForm(control, report.Form);
    }
    return;
  }

  switch (stored) {
    case EfiDriverHealthStatusFailed:
      report.Read(*node);
      report.ShowMessages();
      break;
    case EfiDriverHealthStatusReconnectRequired:
      if (!Confirmed(*postManager, EngineString::DriverHealthReconnect)) return;
      gBS->DisconnectController(node->ControllerHandle, nullptr, nullptr);
      gBS->ConnectController(node->ControllerHandle, nullptr, nullptr, TRUE);
      break;
    case EfiDriverHealthStatusRebootRequired:
      if (!Confirmed(*postManager, EngineString::DriverHealthReboot)) return;
      for (DriverHealthNode *each = gDriverHealthList; each != nullptr; each = each->Next) {
        if (each->HealthStatus == EfiDriverHealthStatusRepairRequired) Repair(*each);
      }
      FreeDriverHealthList();
      gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
      break;
    default:
      break;
  }
}
