// The calls by which the engine hands over to the graphical setup, which
// lives above it.
#pragma once

#include "platform/uefi/protocols/hii.h"

extern UINT8 gInGraphicalSetup;

// Runs the graphical setup until the user leaves it; EFI_NOT_FOUND when
// the machine has no graphics output or no core pointer, or the build has
// no setup pages to show, so that the handshake goes on to boot.
EFI_STATUS LaunchGraphicalSetup();
// The one-time processing when setup is first entered in a power-on; later
// calls do nothing.
void SetupEntryProcessing();

// While SendForm runs, the setup shows only the caller's formsets and
// opens this page first, in place of the usual start form: the top page of
// the formset the caller named (of its first formset with a top page when
// it named none), as an index of the engine's page table. False outside
// SendForm or when the loaded tables have no such page.
bool FindSendFormStartPage(UINT32 *pageIndex);

// The graphical edit box of the setup's dialogs over the caller's buffer
// (size characters with the terminator); texts of package, or of the
// engine without one.
void ShowEditBox(EFI_HII_HANDLE package, EFI_STRING_ID titleId, EFI_STRING_ID textId, CHAR16 *buffer, UINTN size);

// Kept by the widget library's string edit box: a bit is set while the box
// commits its text because of "+" or "-", and cleared afterwards, so that
// a driver called back meanwhile knows which key it was. Other drivers read
// it through the setup interface protocol.
extern UINT64 gEntryBoxBusyFlags;
inline constexpr UINT64 kEntryBoxCommitByPlus = 0x1;
inline constexpr UINT64 kEntryBoxCommitByMinus = 0x2;

// Set by the graphical setup's pages: makes the form pages of the engine
// pages first ... end - 1, which a formset registered while the setup runs
// has added. Null when the setup has no form pages.
extern void (*gBuildNewFormPages)(UINT32 firstPage, UINT32 endPage);
