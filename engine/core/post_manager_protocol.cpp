#include "engine/core/post_manager_protocol.h"

#include "engine/core/boot/handshake.h"
#include "engine/core/post_state.h"
#include "engine/forms/text/post_message_area.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/pool.h"

ProgressBarRecord *gProgressRecord = nullptr;
UINT8 gPostMessagesEnabled = 1;

namespace {

// Members whose screens and boxes are not built yet answer EFI_UNSUPPORTED.
EFI_STATUS EFIAPI PostMgrDisplayPostMessage(CHAR16 *) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI PostMgrDisplayPostMessageEx(CHAR16 *, UINTN) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI PostMgrDisplayBitmapString(CHAR16 *, UINTN, UINTN, UINT32, UINT32, UINT32) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI PostMgrMessageBox(CHAR16 *, CHAR16 *, UINT8, UINT8 *) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI PostMgrSwitchToPostScreen() { return EFI_UNSUPPORTED; }

EFI_STATUS EFIAPI PostMgrSetCursorPosition(UINTN column, UINTN row) {
  if (column >= gScreenColumns || row >= gScreenRows) return EFI_UNSUPPORTED;
  gPostMessageArea.Column = column;
  gPostMessageArea.Row = row;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostMgrGetCursorPosition(UINTN *column, UINTN *row) {
  if (column == nullptr || row == nullptr) return EFI_INVALID_PARAMETER;
  *column = gPostMessageArea.Column < gScreenColumns ? gPostMessageArea.Column : gScreenColumns - 1;
  *row = gPostMessageArea.Row < gScreenRows ? gPostMessageArea.Row : gScreenRows - 1;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostMgrInitProgressBar(UINTN, UINTN, UINTN, UINTN, UINTN) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI PostMgrStepProgressBar() { return EFI_UNSUPPORTED; }
UINTN EFIAPI PostMgrGetPostStatus() { return static_cast<UINTN>(gPostState); }
EFI_STATUS EFIAPI PostMgrInfoBox(CHAR16 *, CHAR16 *, UINTN, EFI_EVENT *) { return EFI_UNSUPPORTED; }

EFI_STATUS EFIAPI PostMgrSetAttribute(UINT8 attribute) {
  gPostMessageArea.Attribute = attribute;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostMgrShowMenu(EFI_HANDLE, UINT16, UINT16, PostMenuItem *, UINT16, UINT16 *) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI PostMgrMessageBoxEx(CHAR16 *, CHAR16 *, CHAR16 *, UINT32, UINT8, UINT16 *, UINT16, PostKeyRecord *,
                                      UINT16, UINT8 *, PostKeyRecord *) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI PostMgrPopup(UINT8, CHAR16 *, CHAR16 *, CHAR16 *, UINT64, void **, PostKeyRecord *) {
  return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI PostMgrGetAttribute(UINT8 *attribute) {
  if (attribute == nullptr) return EFI_INVALID_PARAMETER;
  *attribute = gPostMessageArea.Attribute;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PostMgrTextBox(EFI_HANDLE, UINT16, TextEntryItem *, UINT16, TextEntryFilter) {
  return EFI_UNSUPPORTED;
}

// No boot-logo table is published yet, so there is nothing to invalidate.
EFI_STATUS EFIAPI PostMgrInvalidateBootLogo() { return EFI_NOT_FOUND; }

}  // namespace

POST_MANAGER_PROTOCOL gPostManagerProtocol = {
    PostMgrHandshake,
    PostMgrDisplayPostMessage,
    PostMgrDisplayPostMessageEx,
    PostMgrDisplayBitmapString,
    PostMgrMessageBox,
    PostMgrSwitchToPostScreen,
    PostMgrSetCursorPosition,
    PostMgrGetCursorPosition,
    PostMgrInitProgressBar,
    PostMgrStepProgressBar,
    PostMgrGetPostStatus,
    PostMgrInfoBox,
    PostMgrSetAttribute,
    PostMgrShowMenu,
    PostMgrMessageBoxEx,
    PostMgrPopup,
    PostMgrGetAttribute,
    PostMgrTextBox,
    PostMgrInvalidateBootLogo,
};

BOOT_LOGO_INVALIDATE_PROTOCOL gBootLogoInvalidateProtocol = {PostMgrInvalidateBootLogo};

EFI_STATUS AllocateProgressRecord() {
  FreeProgressRecord();
  gProgressRecord = static_cast<ProgressBarRecord *>(AllocateZeroPool(sizeof(ProgressBarRecord)));
  return gProgressRecord != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

void FreeProgressRecord() { FreePoolAndNull(gProgressRecord); }
