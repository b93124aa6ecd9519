// The message pop-up: a title, a text and one or two buttons. The setup's
// own message boxes run it in a nested loop; the board's confirmations
// fill it with an action code and show it as a page, and its buttons then
// reach the board's handlers with that code.
#pragma once

#include "platform/uefi/protocols/hii.h"
#include "ui/runtime/setup/setup_node.h"

struct MessageBoxRecord;

// The nodes of the pop-up, by their own ids (SubId).
enum class MessagePopupPart : UINT32 {
  Root = 62,
  Title = 65,
  Text = 66,
  FirstButton = 67,
  SecondButton = 68,
};

// The action code of a running message box: its buttons answer the box
// (first 0, second 1) and end its loop.
inline constexpr UINT32 kMessageBoxAnswerAction = 22;

struct MessagePopupContent {
  EFI_STRING_ID Title = 0;
  EFI_STRING_ID Text = 0;
  EFI_STRING_ID FirstButton = 0;
  // 0: a single button, in the middle.
  EFI_STRING_ID SecondButton = 0;
  UINT32 ActionCode = 0;
};

// The pop-up's root; null until it is first built.
extern SetupNode *gMessagePopupNode;

// Builds the pop-up again for content, its old widgets released first.
SetupNode *BuildMessagePopup(const MessagePopupContent &content);
// The record's title and text with "Ok" and "Cancel" carrying actionCode:
// through the board's FillMessagePopup when it has one.
void FillMessagePopup(const MessageBoxRecord &record, UINT32 actionCode);
// Fills and shows the pop-up as the page, with no loop of its own.
void ShowConfirmation(const MessageBoxRecord &record, UINT32 actionCode);
// The item of a button (0 first, 1 second) for the focus; null when the
// pop-up has no such button.
SetupNodeItem *MessagePopupButtonItem(UINT8 button);
// The content the pop-up was last built with.
const MessagePopupContent &MessagePopupShown();
// Releases the pop-up's widgets and properties.
void FreeMessagePopup();
