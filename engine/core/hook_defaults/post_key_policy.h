// The platform's part in the POST key polls and in stopping POST's timers
// before a boot image starts: the board's own key check, a request to
// enter setup left by the earlier boot phase in a HOB, and the engine's
// second POST timer.
#pragma once

#include "platform/uefi/types.h"

// The GUID of the HOB whose first data byte, when nonzero, asks for setup.
inline constexpr EFI_GUID kEnterSetupHobGuid = {
    0xA18C3C9D, 0x2818, 0x463F, {0x9D, 0x76, 0xA9, 0xA4, 0xB6, 0x7C, 0x79, 0x84}};

// The second POST timer slot. Nothing fills it today; whoever arms a timer
// here leaves it for StopPostTimer to stop.
extern EFI_EVENT gSecondPostTimerEvent;

// Of the POST key hook: both take the hook's (Event, Context) and do not
// block.
void CallBoardKeyProtocol(EFI_EVENT event, void *context);
void CheckHobEnterSetupRequest(EFI_EVENT event, void *context);

// Default and first implementation of the hook before StartImage.
void StopPostTimer();
