// The flash page: the running firmware's lines, the drive, folder and file
// browser, the chosen file's information, the progress of a write and the
// way out. Built from its page table on every entry to the tool.
#pragma once

#include "platform/uefi/types.h"

struct FlashImageInfo;

void BuildLumoFlashPage();
// The running firmware's model, version and date, from the resident flash
// driver; nothing without one.
void ShowRunningBiosInfo();
// The File Info group, from the driver an image brought.
void ShowFlashFileInfo(const FlashImageInfo &info);
// "File Path: " and the browser's folder (or, once a write begins, the
// name the image is written as).
void ShowFlashFilePath(const CHAR16 *path);
// Hidden: the help shows; shown: the bar and its text stand over it.
enum class FlashProgressMode : UINT8 {
  Shown = 0,
  Hidden = 2,
};
void ShowFlashProgressBar(FlashProgressMode mode);
// The write begins: "Processing...", the bar in place of the help.
void BeginFlashProgress();
// The bar at done of whole; a done above whole changes nothing.
void ShowFlashProgress(UINT32 done, UINT32 whole);
// The page drawn as it now is, with no key or click served.
void RedrawFlashPage();
// MarkNodeForUpdate, a rebuild level, and the widget synchronised.
void RefreshFlashNode(INT32 look);
// The bar's percentage.
UINT32 FlashProgressPercent();
