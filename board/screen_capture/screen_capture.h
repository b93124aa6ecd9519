// F12 anywhere in the graphical setup: the screen is copied at once, a
// pop-up asks for the USB volume, and the copy is saved there as a bitmap
// named after the firmware clock. The pop-up keeps its own list of volumes,
// so a page that browses the volumes underneath keeps its list as it was.
#pragma once

#include "board/file_system/file_system_list.h"
#include "platform/pool.h"
#include "platform/uefi/types.h"
#include "ui/runtime/setup/setup_node.h"

struct ScreenCaptureState {
  // The screen when F12 was pressed, top row first; replaced at the next F12.
  PoolPtr<UINT32> Pixels;
  UINTN PixelsSize = 0;
  UINT32 Width = 0;
  // The pop-up's root; rebuilt at every F12.
  SetupNode *Page = nullptr;
  SetupNode *SavedPage = nullptr;
  SetupNodeItem *SavedFocus = nullptr;
  // The message about a missing volume is open: F12 inside it is ignored.
  bool Busy = false;
  // The volumes the pop-up lists.
  FileSystemList Volumes;
};

extern ScreenCaptureState gScreenCapture;

// The F12 handler of the hot-key table.
void StartScreenCapture(void *, void *, void *);
void BuildCapturePage();
// The USB volume list: fills its rows, hears Escape, saves to row k.
INT32 CaptureDriveListCallback(SetupNodeItem *item, INT32 *choice);
void CapturePageKeyCallback(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
void CloseCapturePage(SetupNodeItem *item, void *payload, UINT32 kind, void *event);
// Sends the pop-up's view to the back.
void HideCapturePage();
// Copies the screen into gScreenCapture; false when it has no pixels.
bool TakeScreenSnapshot();
// Saves the snapshot to the k-th USB volume of the pop-up's list and says
// how it went; the page under the pop-up returns.
void SaveCaptureToVolume(UINT64 usbIndex);

// Releases the pop-up, the snapshot and the pop-up's volume list.
void ReleaseScreenCapture();

// Driver entry: binds F12.
void RegisterScreenCapture();
