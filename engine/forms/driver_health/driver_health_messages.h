// The messages a Driver Health driver returns with a status, joined one per
// line into a single box of the post manager.
#pragma once

#include "engine/core/post_manager_protocol.h"
#include "platform/uefi/protocols/misc.h"

// The post manager the Driver Health boxes go through; NULL while it cannot
// be found. Located on each use: it is the engine's own, but a board may
// replace it.
POST_MANAGER_PROTOCOL *DriverHealthPostManager();

// The list ends at an entry with no HII handle; only the first entries up to
// kMostDriverHealthMessages are shown.
inline constexpr UINTN kMostDriverHealthMessages = 15;
void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE *messages);
