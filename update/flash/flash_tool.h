// The flash tool: it replaces the board's firmware image from a file on a
// storage device (or, through the Internet update, from a download). It
// opens from the setup's firmware-update action, and in place of the setup
// pages in a flash-update or recovery boot or when "EnterLumoUpdate" asks
// for it; it ends when the user leaves it or when a written image resets
// the board.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/setup/setup_node.h"

// The Internet path of the tool, filled by the Internet update when the
// board starts; a null member is a path the board lacks.
struct FlashToolInternet {
  // The Internet button's handler (it hears pointer enter and leave too).
  ItemHandler Button = nullptr;
  // The second press of "via Internet": the network page over the tool.
  void (*Enter)() = nullptr;
  // True when the network stack is on (false: it was switched on and the
  // board restarts, or the switch failed).
  bool (*EnsureNetworkStack)() = nullptr;
};
extern FlashToolInternet gFlashToolInternet;

// Opens the tool; the status of clearing "EnterLumoUpdate".
EFI_STATUS EnterLumoFlash();
// Puts EnterLumoFlash into the setup's tables: the menu action and the
// start in a flash-update or recovery boot.
void RegisterFlashTool();

// Asks before leaving; Yes shows the page the tool opened over (in a
// recovery or flash-update boot there is none, and the board resets).
void ConfirmLeaveLumoFlash();
// The key handler of the flash page's root: Escape asks to leave.
void FlashPageKeyCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void LumoFlashExitHandler(SetupNodeItem *item, void *payload, UINT32 kind, void *event);

// A flash-update boot: writes the image the previous boot left in a
// capsule, or says "Update failed!" and stays.
void RunPendingFlashUpdate();
// After a successful write: locks the console, says so and resets the
// board within five seconds, whatever the box waits for. Never returns.
[[noreturn]] void RunFlashResetSequence();
