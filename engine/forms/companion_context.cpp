#include "engine/forms/companion_context.h"

#include "engine/core/console_notify.h"
#include "engine/core/language_table.h"
#include "engine/core/order_markers.h"
#include "engine/core/post_screen.h"
#include "engine/core/post_state.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/boot_logo_table.h"
#include "platform/services.h"

COMPANION_PROTOCOL *gCompanionInterface = nullptr;
UINT32 gCompanionWord = 0;

namespace {

struct SharedValue {
  CompanionContextId Id = CompanionContextId::EngineHiiHandle;
  void *First = nullptr;
  void *Second = nullptr;
};

}  // namespace

EFI_STATUS ShareEngineContext() {
  if (gCompanionInterface == nullptr) {
    void *interface = nullptr;
    const EFI_STATUS status = gBS->LocateProtocol(&gCompanionProtocolGuid, nullptr, &interface);
    if (EFI_ERROR(status)) return status;
    if (interface == nullptr) return EFI_NOT_FOUND;
    gCompanionInterface = static_cast<COMPANION_PROTOCOL *>(interface);
  }
  const SharedValue values[] = {
      {CompanionContextId::EngineHiiHandle, gEngineHiiHandle, nullptr},
      {CompanionContextId::Languages, gLanguages, &gLanguageCount},
      {CompanionContextId::GraphicsOutput, gGop, nullptr},
      {CompanionContextId::PostState, nullptr, &gPostState},
      {CompanionContextId::QuietBoot, nullptr, &gQuietBoot},
      {CompanionContextId::CompanionWord, nullptr, &gCompanionWord},
      {CompanionContextId::DisabledBootMarker, nullptr, &gDisabledBootMarker},
      {CompanionContextId::DisabledDriverMarker, nullptr, &gDisabledDriverMarker},
      {CompanionContextId::BootLogoTable, nullptr, &gBootLogoTable},
      {CompanionContextId::BootLogoTableKey, nullptr, &gBootLogoTableKey},
  };
  EFI_STATUS status = EFI_SUCCESS;
  for (const SharedValue &value : values)
    status = gCompanionInterface->ShareContextValue(static_cast<UINT64>(value.Id), kCompanionShareDirection,
                                                    value.First, value.Second);
  gCompanionInterface->Initialize(gImageHandle, gST);
  return status;
}
