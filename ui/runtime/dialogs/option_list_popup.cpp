// The option-list pop-up: the information pop-up with the caller's title
// and help over the list of the offered rows, with Ok and Cancel, which
// both leave without a choice. It is built again for every list; the page
// before it returns afterwards.
#include "ui/runtime/dialogs/option_list_popup.h"

#include "engine/core/setup_engine_entry.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/package_strings.h"
#include "engine/forms/text/message_box_control.h"
#include "platform/pool.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/info_popup.h"
#include "ui/runtime/dialogs/message_popup.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/setup/node_pages.h"

OptionListState gOptionList;

namespace {

bool IsOffered(const PostMenuItem &item) {
  const auto kind = static_cast<PostMenuItemKind>(item.Kind);
  return kind != PostMenuItemKind::Hidden && kind != PostMenuItemKind::ExitKey && item.Text != kPostMenuHiddenText;
}

// A title or help id that names no text.
constexpr UINT16 kNoText = 0xFFFF;
// The action of the box that tells of a list with nothing to offer: its
// buttons go back to the form page.
constexpr UINT32 kNothingToOfferAction = 21;
constexpr UINT64 kEngineStrings = ~UINT64{0};

void ShowNothingToOffer() {
  MessageBoxRecord record{};
  record.Title = static_cast<UINT16>(EngineString::ErrorTitle);
  record.HiiHandle = kEngineStrings;
  record.Message = static_cast<UINT16>(EngineString::NoValidFile);
  ShowConfirmation(record, kNothingToOfferAction);
}
// The caller's title and help, kept under engine strings of their own.
EFI_STRING_ID gTitleString = 0;
EFI_STRING_ID gHelpString = 0;

// The caller's string of handle as an engine string; 0 for none.
EFI_STRING_ID KeepText(EFI_STRING_ID &kept, EFI_HII_HANDLE handle, UINT16 id) {
  if (id == kNoText || id == 0) return 0;
  PoolPtr<CHAR16> text(GetHiiStringCopy(handle != nullptr ? handle : gEngineHiiHandle, id, nullptr));
  if (!text) return 0;
  kept = HiiSetStringAllLanguages(gEngineHiiHandle, kept, text.get());
  return kept;
}

}  // namespace

bool ChooseOptionListRow(UINT32 index) {
  if (index >= gOptionList.Count) return false;
  gOptionList.Choice = static_cast<UINT16>(index);
  gOptionList.Chosen = true;
  return true;
}

void ClearOptionListState() {
  FreePoolAndNull(gOptionList.Rows);
  gOptionList = OptionListState{};
}

OptionListRow *CollectOptionListRows(const PostMenuItem *items, UINT16 itemCount, UINT16 *count) {
  *count = 0;
  UINT16 offered = 0;
  for (UINT16 index = 0; index < itemCount; ++index) offered += IsOffered(items[index]) ? 1 : 0;
  if (offered == 0) return nullptr;
  auto *rows = static_cast<OptionListRow *>(AllocateZeroPool(sizeof(OptionListRow) * offered));
  if (rows == nullptr) return nullptr;
  UINT16 next = 0;
  for (UINT16 index = 0; index < itemCount; ++index) {
    if (IsOffered(items[index])) rows[next++] = {items[index].Text, index};
  }
  *count = offered;
  return rows;
}

EFI_STATUS MapOptionListChoice(const OptionListState &state, UINT16 *selection) {
  if (!state.Chosen || state.Choice >= state.Count || state.Rows == nullptr) return EFI_UNSUPPORTED;
  *selection = state.Rows[state.Choice].ItemIndex;
  return EFI_SUCCESS;
}

EFI_STATUS ShowOptionListPopup(EFI_HII_HANDLE handle, UINT16 titleId, UINT16 helpId, const PostMenuItem *items,
                               UINT16 count, UINT16 *selection) {
  if (items == nullptr || selection == nullptr) return EFI_INVALID_PARAMETER;
  // An earlier list's answer never stands for this one.
  ClearOptionListState();
  UINT16 offered = 0;
  for (UINT16 index = 0; index < count; ++index) offered += IsOffered(items[index]) ? 1 : 0;
  // Nothing to offer: nothing can be chosen, and a box says so.
  if (offered == 0) {
    ShowNothingToOffer();
    return EFI_UNSUPPORTED;
  }
  OptionListRow *rows = CollectOptionListRows(items, count, &offered);
  if (rows == nullptr) return EFI_OUT_OF_RESOURCES;
  gOptionList.Rows = rows;
  gOptionList.Count = offered;
  gOptionList.Handle = handle;

  BuildInfoPopup();
  SetOptionListTexts(KeepText(gTitleString, handle, titleId), KeepText(gHelpString, handle, helpId));
  SetupNode *before = PageBeforeDialog(gInfoPopupNode);
  SetupNodeItem *focus = gFocusItem;
  gModalDialogActive = true;
  ShowPageNode(gInfoPopupNode, InfoPopupListItem());
  CEventLoop *loop = GetEventLoop();
  loop->ModalQuit = false;
  loop->RunModal();
  gModalDialogActive = false;
  FreeInfoPopup();
  ShowPageNode(before, focus);

  EFI_STATUS status = MapOptionListChoice(gOptionList, selection);
  ClearOptionListState();
  return status;
}

SetupNode *OptionListPopupNode() { return gInfoPopupNode; }
