// What the flash tool keeps while it is open, shared by its pages.
#pragma once

#include "board/file_system/file_access.h"
#include "platform/uefi/types.h"
#include "ui/runtime/setup/setup_node.h"

enum class UpdateMethod : UINT8 {
  None = 0,
  Storage = 1,
  Internet = 2,
};

// Boot modes of the hand-off block that start the tool.
enum class FlashBootMode : UINT32 {
  Other = 0,
  FlashUpdate = 18,
  Recovery = 32,
};

struct FlashToolState {
  // The browser's folder, always ending in "\": "fs0:\" at first.
  CHAR16 Path[kMaxFilePathChars + 1] = {};
  // At least one volume exists; without one the browser lists are left out.
  bool StorageAvailable = true;
  SetupNode *FlashPage = nullptr;
  SetupNode *MethodPage = nullptr;
  // What was shown before the tool opened; null in a tool-only boot.
  SetupNode *ReturnPage = nullptr;
  SetupNodeItem *ReturnFocus = nullptr;
  UpdateMethod Method = UpdateMethod::None;
  // The running firmware's lines are filled once per boot.
  bool RunningInfoShown = false;
};

extern FlashToolState gFlashTool;

// The boot mode of the hand-off block; Other without a HOB list.
FlashBootMode GetFlashBootMode();
