// Where the machine is between power-on and the operating system: the POST
// state that the post manager reports and every part of the engine reads.
#pragma once

#include "platform/uefi/types.h"

enum class PostState : UINT64 {
  DriverEntry = 0,
  TextPostScreen = 1,
  QuietBootLogo = 2,
  Handshake = 3,
  SetupEntered = 4,
  GraphicalSetup = 5,
  BootMenuRequested = 6,
  Booting = 7,
};

extern PostState gPostState;

inline bool PostStateAtLeast(PostState state) { return static_cast<UINT64>(gPostState) >= static_cast<UINT64>(state); }
