// The favourites a board starts with: the first time setup runs without a
// stored favourites list, every control that the board's default table
// names (by prompt and form) is added to a new list in memory.
#pragma once

#include <span>

#include "platform/uefi/types.h"
#include "resources/board/board_variables.h"

// The favourites, under the board's GUID.
inline constexpr CHAR16 kPinlistVariableName[] = u"Pinls";

// One favourite as the "Pinls" variable stores it.
#pragma pack(push, 1)
struct PinlistRecord {
  UINT16 ControlNumber = 0;  // the control's place on its page
  UINT16 QuestionKey = 0;    // its question id
  UINT16 FormId = 0;
};
#pragma pack(pop)
static_assert(sizeof(PinlistRecord) == 6);

enum class PinlistState : UINT8 {
  Unknown = 0,  // the variable not looked at yet
  Fresh = 1,    // none stored: the list in memory is new
  Stored = 2,   // the variable exists
};

// A new list has room for this many; a full list grows.
inline constexpr UINT32 kPinlistInitialRoom = 100;

extern PinlistState gPinlistVariableState;
extern PinlistRecord *gPinlistRecords;  // pool
extern UINT32 gPinlistCount;
extern UINT32 gPinlistRoom;
// Set while the favourites page restores the defaults over a stored list.
extern bool gAddingDefaultPinlistItems;

// A row of the default table: the control's prompt and its form.
struct DefaultPin {
  UINT16 PromptId = 0;
  UINT16 FormId = 0;
};

// Walks the board's form pages and adds the controls table names.
void AddPinlistDefaults(std::span<const DefaultPin> table);
// The same with the board's own table.
void AddDefaultPinlistItems();
