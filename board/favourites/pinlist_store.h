// The working favourites list of a setup run: read once from "Pinls",
// changed by the favourites page (add, remove one, remove all, restore
// the defaults) and written back only by a save at exit. Every add and
// every delete-all also records at once, in "CheckFavDelAll", whether the
// user emptied the list on purpose, so the next start adds no defaults.
#pragma once

#include "board/advanced_mode/default_pinlist.h"
#include "platform/uefi/types.h"

inline constexpr CHAR16 kPinlistDeletedAllName[] = u"CheckFavDelAll";

enum class PinlistDeletedAll : UINT8 {
  No = 0,
  Yes = 1,
};

// Set at load and after every change; the favourites tab rebuilds its
// page while it is set.
extern bool gPinlistChanged;

// Reads "Pinls" into the working list unless this run has a list already.
void LoadPinlist();
// Appends the favourite; FALSE when it is already listed or no room can
// be had. Records "CheckFavDelAll" = 0 either way when it is listed now.
bool AddPinlistRecord(const PinlistRecord &record);
// Removes the favourite, keeping the order of the others; FALSE when it
// is not listed.
bool RemovePinlistRecord(const PinlistRecord &record);
// Empties the list and records "CheckFavDelAll" = 1.
void DeleteAllPinlistRecords();
// Empties the list and fills it with the board's defaults again.
void RecoverDefaultPinlistRecords();
// Stores the working list in "Pinls" (non-volatile, boot and run time).
EFI_STATUS SavePinlist();
// Whether the user's last act on the stored list was to delete it all.
bool PinlistDeletedAllByUser();
// Forgets the working list (the end of a setup run).
void FreePinlist();
