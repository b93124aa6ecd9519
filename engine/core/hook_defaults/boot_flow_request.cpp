#include "engine/core/hook_defaults/boot_flow_request.h"

#include "engine/core/hook_defaults/platform_variables.h"
#include "engine/forms/text/post_message_area.h"
#include "platform/services.h"

namespace {

constexpr CHAR16 kOsIndicationsSupported[] = u"OsIndicationsSupported";
constexpr CHAR16 kOsIndications[] = u"OsIndications";
constexpr UINTN kPostMessageColumns = 80;
constexpr UINTN kPostMessageRows = 24;

}  // namespace

void InitScreenAndBootFlow() {
  gPostMessageArea = PostMessageArea{};
  gPostMessageArea.Right = kPostMessageColumns;
  gPostMessageArea.Bottom = kPostMessageRows;
  SetOsIndicationsBootFlow();
}

EFI_STATUS SetOsIndicationsBootFlow() {
  // Other drivers may have announced bits of their own: add ours to them.
  UINT64 supported = 0;
  UINTN size = sizeof(supported);
  if (EFI_ERROR(gRT->GetVariable(kOsIndicationsSupported, &gEfiGlobalVariableGuid, nullptr, &size, &supported)) ||
      size != sizeof(supported))
    supported = 0;
  supported |= kOsIndicationBootToFirmwareUi;
  EFI_STATUS status = gRT->SetVariable(kOsIndicationsSupported, &gEfiGlobalVariableGuid, kVariableRuntime,
                                       sizeof(supported), &supported);
  if (EFI_ERROR(status)) return status;

  UINT64 indications = 0;
  UINT32 attributes = 0;
  size = sizeof(indications);
  status = gRT->GetVariable(kOsIndications, &gEfiGlobalVariableGuid, &attributes, &size, &indications);
  if (status == EFI_NOT_FOUND) {
    indications = 0;
    return gRT->SetVariable(kOsIndications, &gEfiGlobalVariableGuid, kVariableNonVolatile, sizeof(indications),
                            &indications);
  }
  if (EFI_ERROR(status)) return status;
  if ((indications & kOsIndicationBootToFirmwareUi) == 0) return EFI_SUCCESS;

  const UINT32 bootFlow = kBootFlowFirmwareUi;
  status = gRT->SetVariable(kBootFlowVariableName, &kBootFlowVariableGuid, kVariableBootService, sizeof(bootFlow),
                            &bootFlow);
  if (EFI_ERROR(status)) return status;
  indications &= ~kOsIndicationBootToFirmwareUi;
  return gRT->SetVariable(kOsIndications, &gEfiGlobalVariableGuid, attributes, sizeof(indications), &indications);
}
