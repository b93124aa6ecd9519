#include "engine/core/hook_defaults/start_image_notify.h"

#include "platform/services.h"
#include "platform/uefi/protocols/board_policy.h"

namespace {

START_IMAGE_NOTIFY_PROTOCOL *StartImageNotify() {
  START_IMAGE_NOTIFY_PROTOCOL *notify = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gStartImageNotifyProtocolGuid, nullptr, reinterpret_cast<void **>(&notify))))
    return nullptr;
  return notify;
}

}  // namespace

void NotifyPlatformBeforeStartImage() {
  if (START_IMAGE_NOTIFY_PROTOCOL *notify = StartImageNotify()) notify->BeforeStartImage();
}

void NotifyPlatformAfterStartImage() {
  if (START_IMAGE_NOTIFY_PROTOCOL *notify = StartImageNotify()) notify->AfterStartImage();
}
