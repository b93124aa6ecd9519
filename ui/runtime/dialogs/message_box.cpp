// The message boxes of the setup run the message pop-up in a nested loop;
// it is built again for every box, so a one-button box and the next
// two-button one never share a layout.
#include "ui/runtime/dialogs/message_box.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/package_strings.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_pages.h"

namespace {

UINT8 gMessageBoxResult = kMessageBoxOtherAnswer;
// Literal texts are kept under these engine string ids.
EFI_STRING_ID gLiteralTitleId = 0;
EFI_STRING_ID gLiteralTextId = 0;

EFI_STRING_ID KeepLiteral(EFI_STRING_ID &id, const CHAR16 *text) {
  const CHAR16 *shown = text != nullptr ? text : u"";
  id = HiiSetStringAllLanguages(gEngineHiiHandle, id, shown);
  // A package registered again has none of the kept ids: make new ones.
  PoolPtr<CHAR16> kept(id != 0 ? GetHiiStringCopy(gEngineHiiHandle, id, nullptr) : nullptr);
  if (!kept) id = HiiSetStringAllLanguages(gEngineHiiHandle, 0, shown);
  return id;
}

}  // namespace

MessageBoxType MessageBoxTypeOf(UINT8 code) {
  switch (code) {
    case static_cast<UINT8>(MessageBoxType::Ok):
      return MessageBoxType::Ok;
    case static_cast<UINT8>(MessageBoxType::YesNo):
      return MessageBoxType::YesNo;
    default:
      return MessageBoxType::OkCancel;
  }
}

EFI_STRING_ID MessageBoxButtonText(MessageBoxType type, UINT8 button) {
  if (type == MessageBoxType::YesNo) {
    return static_cast<EFI_STRING_ID>(button == 0 ? EngineString::Yes : EngineString::No);
  }
  return static_cast<EFI_STRING_ID>(button == 0 ? EngineString::Ok : EngineString::Cancel);
}

void AnswerMessageBox(UINT8 answer) {
  gMessageBoxResult = answer;
  GetEventLoop()->ModalQuit = true;
}

UINT8 ShowMessageBox(EFI_STRING_ID titleId, EFI_STRING_ID textId, MessageBoxType type) {
  gMessageBoxResult = kMessageBoxOtherAnswer;
  // The page shown before the box is the one it returns to.
  SetupNode *before = PageBeforeDialog(gMessagePopupNode);
  SetupNodeItem *focus = gFocusItem;
  const bool single = type == MessageBoxType::Ok;
  BuildMessagePopup({.Title = titleId,
                     .Text = textId,
                     .FirstButton = MessageBoxButtonText(type, 0),
                     .SecondButton = single ? EFI_STRING_ID{0} : MessageBoxButtonText(type, 1),
                     .ActionCode = kMessageBoxAnswerAction});
  const bool nested = gModalDialogActive;
  gModalDialogActive = true;
  ShowPageNode(gMessagePopupNode, MessagePopupButtonItem(0));
  CEventLoop *loop = GetEventLoop();
  loop->ModalQuit = false;
  loop->RunModal();
  gModalDialogActive = nested;
  FreeMessagePopup();
  ShowPageNode(before, focus);
  return gMessageBoxResult;
}

UINT8 ShowMessageBoxText(const CHAR16 *title, const CHAR16 *text, MessageBoxType type) {
  return ShowMessageBox(KeepLiteral(gLiteralTitleId, title), KeepLiteral(gLiteralTextId, text), type);
}
