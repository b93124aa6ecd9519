// The post menu: a caller's items in a pick list, chosen by Enter or by
// their hot keys, with items that run a callback and stay in the menu.
#include "engine/core/hook_table.h"
#include "engine/core/post_state.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/key_input.h"
#include "engine/forms/text/action_object.h"
#include "engine/forms/text/application_tpl.h"
#include "engine/forms/text/popup_sel_control.h"
#include "engine/forms/text/post_boxes.h"
#include "engine/forms/text/screen_flush.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/memory.h"
#include "platform/pool.h"

namespace {

UINTN gPostMenuNesting = 0;

bool IsHidden(const PostMenuItem &item) {
  return item.Kind == static_cast<UINT8>(PostMenuItemKind::Hidden) ||
         item.Kind == static_cast<UINT8>(PostMenuItemKind::ExitKey);
}

bool SameHotKey(const KeyRecord &key, const PostMenuItem &item) {
  if (item.HotKeyScanCode == 0 && item.HotKeyCharacter == 0 && item.HotKeyShiftState == 0) return false;
  return key.ScanCode == item.HotKeyScanCode && key.UnicodeChar == item.HotKeyCharacter &&
         CompareKeyShiftState(key.ShiftState, item.HotKeyShiftState);
}

// The menu as shown: the caller's items reordered (visible first, hidden
// last) and, for each, its index in the caller's array.
struct PostMenu {
  PostMenuItem *Caller = nullptr;
  UINT16 CallerCount = 0;
  PoolPtr<PostMenuItem> Items;
  PoolPtr<UINT16> CallerIndex;
  UINT16 Count = 0;
  UINT16 HiddenCount = 0;
  ItemListRecord List;
  PopupSelControl *Sel = nullptr;
  UINT16 *Selection = nullptr;
  bool Chosen = false;
};

EFI_STATUS BuildItems(PostMenu &menu) {
  menu.Items = PoolPtr<PostMenuItem>::AllocateZero((menu.CallerCount + 1) * sizeof(PostMenuItem));
  menu.CallerIndex = PoolPtr<UINT16>::AllocateZero((menu.CallerCount + 1) * sizeof(UINT16));
  if (!menu.Items || !menu.CallerIndex) return EFI_OUT_OF_RESOURCES;
  for (UINT16 i = 0; i < menu.CallerCount; ++i) {
    if (menu.Caller[i].Text == kPostMenuHiddenText) menu.Caller[i].Kind = static_cast<UINT8>(PostMenuItemKind::Hidden);
  }
  UINT16 n = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (UINT16 i = 0; i < menu.CallerCount; ++i) {
      if (IsHidden(menu.Caller[i]) != (pass == 1)) continue;
      menu.Items[n] = menu.Caller[i];
      menu.CallerIndex[n] = i;
      ++n;
    }
    if (pass == 0) menu.HiddenCount = static_cast<UINT16>(menu.CallerCount - n);
  }
  menu.Count = n;
  menu.List.Count = menu.Count;
  menu.List.Items = menu.Items.get();
  menu.List.HiddenCount = menu.HiddenCount;
  return EFI_SUCCESS;
}

// True when the caller changed an item's kind, callback or hot key.
bool CallerChanged(const PostMenu &menu) {
  for (UINT16 i = 0; i < menu.Count; ++i) {
    const PostMenuItem &shown = menu.Sel->Item(i);
    const PostMenuItem &now = menu.Caller[menu.CallerIndex[i]];
    if (shown.Kind != now.Kind || shown.Callback != now.Callback || shown.HotKeyScanCode != now.HotKeyScanCode ||
        shown.HotKeyCharacter != now.HotKeyCharacter || shown.HotKeyShiftState != now.HotKeyShiftState)
      return true;
  }
  return false;
}

void RefreshPostMenu(PostMenu &menu) {
  if (!CallerChanged(menu)) return;
  const UINT16 callerSelected = menu.CallerIndex[menu.Sel->Selection()];
  if (EFI_ERROR(BuildItems(menu)) || EFI_ERROR(menu.Sel->SetItems(menu.List))) {
    menu.Sel->Close();
    return;
  }
  // The old box goes: the screen under it comes back before the redraw.
  menu.Sel->PutBackScreen();
  for (UINT16 i = 0; i < menu.Count; ++i) {
    if (menu.CallerIndex[i] != callerSelected) continue;
    menu.Sel->SetSelection(i);
    const PostMenuItem &item = menu.Items[i];
    if (item.Kind == static_cast<UINT8>(PostMenuItemKind::Disabled)) {
      ActionObject down;
      down.SetKey(KeyRecord{SCAN_DOWN, 0, 0, 0, {}});
      menu.Sel->HandleAction(down);
    } else if (IsHidden(item) && item.Callback == nullptr) {
      menu.Sel->Close();
    }
    return;
  }
}

void PostMenuItemSelected(void *context, EngineObject *, void *cookie) {
  auto &menu = *static_cast<PostMenu *>(context);
  if (cookie == nullptr) return;
  const UINT16 listIndex = *static_cast<UINT16 *>(cookie);
  if (listIndex >= menu.Count) return;
  UINT16 callerIndex = menu.CallerIndex[listIndex];
  const PostMenuItem &item = menu.Items[listIndex];
  if (item.Callback == nullptr) {
    *menu.Selection = callerIndex;
    menu.Chosen = true;
    menu.Sel->Close();
    return;
  }
  item.Callback(item.Context, menu.Sel, &callerIndex);
  RefreshPostMenu(menu);
}

}  // namespace

EFI_STATUS ShowPostMenu(EFI_HII_HANDLE hiiHandle, UINT16 title, UINT16 legend, PostMenuItem *items, UINT16 count,
                        UINT16 *selection) {
  if (items == nullptr || selection == nullptr || count == 0) return EFI_INVALID_PARAMETER;
  ControlInfoHeader header{};
  header.HiiHandle = reinterpret_cast<UINT64>(hiiHandle != nullptr ? hiiHandle : kEngineStrings);
  header.Flags = kControlValid;
  PostMenu *menu = new (std::nothrow) PostMenu();
  if (menu == nullptr) return EFI_OUT_OF_RESOURCES;
  menu->Caller = items;
  menu->CallerCount = count;
  menu->Selection = selection;
  menu->List.Title = title;
  menu->List.Legend = legend;
  menu->List.Info = &header;
  EFI_STATUS status = BuildItems(*menu);
  if (!EFI_ERROR(status)) status = CreateObject(&menu->Sel);
  if (!EFI_ERROR(status)) status = menu->Sel->SetItems(menu->List);
  if (!EFI_ERROR(status)) {
    // Start on the caller's item when it can be chosen, else the first one
    // that can.
    UINT16 start = menu->Count;
    for (UINT16 i = 0; i < menu->Count - menu->HiddenCount; ++i) {
      const bool normal =
          menu->Items[i].Kind == static_cast<UINT8>(PostMenuItemKind::Normal) && menu->Items[i].Text != 0;
      if (!normal) continue;
      if (start == menu->Count) start = i;
      if (menu->CallerIndex[i] == *selection) {
        start = i;
        break;
      }
    }
    if (start == menu->Count)
      status = EFI_UNSUPPORTED;
    else
      menu->Sel->SetSelection(start);
  }
  if (EFI_ERROR(status)) {
    DestroyObject(menu->Sel);
    delete menu;
    return status;
  }

  ApplicationTplScope level;
  ActionObject action;
  action.Start();
  bool exitKeys = false;
  for (UINT16 i = 0; i < menu->Count; ++i)
    exitKeys |= menu->Items[i].Kind == static_cast<UINT8>(PostMenuItemKind::ExitKey);
  ++gPostMenuNesting;
  menu->Sel->SetCallback(menu, PostMenuItemSelected, nullptr);
  status = EFI_SUCCESS;
  while (!menu->Sel->Closed()) {
    action.ClearAction();
    menu->Sel->Draw();
    FlushScreenBuffer();
    if (EFI_ERROR(action.GetAction())) continue;
    const ActionEventType event = action.EventType;
    const KeyRecord key = action.Key;
    UINT32 pressed = 0;
    if (event == ActionEventType::Key) {
      pressed = HookTranslateKey(key);
    } else if (event == ActionEventType::Click && gPostState == PostState::GraphicalSetup) {
      pressed = HookTranslateClick(&action.Click);
    }
    // Esc and exit keys end the menu here, so that the list never calls
    // back for them.
    if (event == ActionEventType::Key) {
      bool exit = false;
      for (UINT16 i = 0; i < menu->Count && !exit; ++i) {
        exit = menu->Items[i].Kind == static_cast<UINT8>(PostMenuItemKind::ExitKey) && SameHotKey(key, menu->Items[i]);
      }
      if (exit || (!exitKeys && static_cast<KeyAction>(pressed) == KeyAction::Esc)) {
        menu->Sel->Close();
        status = EFI_ABORTED;
        break;
      }
      if (static_cast<KeyAction>(pressed) == KeyAction::Esc) continue;
    }
    if (event == ActionEventType::Click) {
      if (static_cast<KeyAction>(pressed) == KeyAction::Esc ||
          static_cast<KeyAction>(pressed) == KeyAction::ClickSecondary) {
        if (!exitKeys) {
          status = EFI_ABORTED;
          break;
        }
      }
      continue;
    }
    menu->Sel->HandleAction(action);
  }
  --gPostMenuNesting;
  const bool chosen = menu->Chosen;
  DestroyObject(menu->Sel);
  delete menu;
  MarkRowsDirty(0, gScreenRows - 1);
  FlushScreenBuffer();
  if (status == EFI_SUCCESS && !chosen) status = EFI_ABORTED;
  return status;
}
