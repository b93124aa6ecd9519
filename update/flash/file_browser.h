// The flash page's browser: the drive list, the folder's list of
// sub-folders and image files, and what choosing a file does (read it,
// start the flash driver it carries, check it, ask, and write it).
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/setup/setup_node.h"

// Gives a list node of the flash page its record and callback.
void BindBrowserList(SetupNode &node, bool drives);
// Lists the folder of the browser's path again: folders, and the files
// whose names hold ".cap" or ".CAP".
void FillFileList();
// The lists' callbacks: kBoardListFill, kBoardListEscape or a row.
INT32 DriveListCallback(SetupNodeItem *item, INT32 *index);
INT32 FileListCallback(SetupNodeItem *item, INT32 *index);
// The rows of the folder list as shown.
UINT32 FileListRowCount();
const CHAR16 *FileListRow(UINT32 row);
// Forgets the rows (the tool closes).
void ReleaseFileList();
