#include "engine/forms/driver_health/driver_health_messages.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/text/message_box_control.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "resources/engine_strings.h"

namespace {

// Appends "text\n"; on a failed allocation the joined texts are dropped and
// the next text starts afresh.
void AppendLine(PoolPtr<CHAR16> &joined, UINTN &length, const CHAR16 *text) {
  const UINTN added = StrLen(text);
  CHAR16 *grown = nullptr;
  if (!joined) {
    grown = static_cast<CHAR16 *>(AllocatePool(2 * added + 4));
  } else {
    grown = static_cast<CHAR16 *>(
        ReallocatePoolCopy(joined.get(), (length + 1) * sizeof(CHAR16), 2 * (length + added) + 6));
    if (grown != nullptr) joined.release();
  }
  if (grown == nullptr) {
    joined.reset();
    length = 0;
    return;
  }
  if (length == 0) grown[0] = 0;
  CopyMem(grown + length, text, added * sizeof(CHAR16));
  grown[length + added] = u'\n';
  grown[length + added + 1] = 0;
  joined.reset(grown);
  length += added + 1;
}

}  // namespace

POST_MANAGER_PROTOCOL *DriverHealthPostManager() {
  POST_MANAGER_PROTOCOL *postManager = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gPostManagerProtocolGuid, nullptr, reinterpret_cast<void **>(&postManager))))
    return nullptr;
  return postManager;
}

void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE *messages) {
  if (messages == nullptr || messages[0].HiiHandle == nullptr) return;
  PoolPtr<CHAR16> joined;
  UINTN length = 0;
  for (UINTN i = 0; i < kMostDriverHealthMessages && messages[i].HiiHandle != nullptr; ++i) {
    if (messages[i].StringId == kInvalidStringId) continue;
    PoolPtr<CHAR16> text(GetHiiStringCopy(messages[i].HiiHandle, messages[i].StringId, nullptr));
    if (text) AppendLine(joined, length, text.get());
  }
  POST_MANAGER_PROTOCOL *postManager = DriverHealthPostManager();
  if (!joined || postManager == nullptr) return;
  PoolPtr<CHAR16> title(
      GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(EngineString::DriverHealthTitle), nullptr));
  UINT8 choice = 0;
  postManager->DisplayMessageBox(title ? title.get() : const_cast<CHAR16 *>(u""), joined.get(),
                                 static_cast<UINT8>(MessageBoxButtons::Ok), &choice);
}
