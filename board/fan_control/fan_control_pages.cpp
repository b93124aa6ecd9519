/*
 * Hooks the preparation of the fan data into the board pages, dropping its status.
 */
#include "board/fan_control/fan_control_pages.h"

#include "board/fan_control/fan_data.h"
#include "ui/runtime/setup/board_pages.h"

namespace {

void InitFanData() { InitZephyData(); }

}  // namespace

void RegisterFanControlPages() { gBoardPages.InitFanData = InitFanData; }
