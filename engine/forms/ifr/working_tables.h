// The tables a load builds before they are merged into the ones in force:
// formset records, page records (entry 0 is the root page), variable
// records. The parser appends to them; control records go straight to
// gControlData.
#pragma once

#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/ifr/grow_buffer.h"

struct WorkingTables {
  GrowBuffer FormSets;      // SetupDataFormSetRecord, back to back
  GrowBuffer Pages;         // page records, back to back
  GrowBuffer PageOffsets;   // u32 offset into Pages per page index
  GrowBuffer Variables;     // VariableInfo, back to back
  GrowBuffer RootControls;  // control offsets added to the root page by this load

  UINT32 PageCount() const { return static_cast<UINT32>(PageOffsets.Size() / sizeof(UINT32)); }
  UINT32 VariableCount() const { return static_cast<UINT32>(Variables.Size() / sizeof(VariableInfo)); }
  UINT32 FormSetCount() const { return static_cast<UINT32>(FormSets.Size() / sizeof(SetupDataFormSetRecord)); }
  PageInfo *Page(UINT32 index) const;
  VariableInfo *Variable(UINT32 index) const;
  SetupDataFormSetRecord *FormSet(UINT32 index) const;
  bool Empty() const { return Pages.Size() == 0 && Variables.Size() == 0 && FormSets.Size() == 0; }
  void Free();
};

extern WorkingTables gWorkingTables;

// Appends a page record (header and its control offsets) as the next page index.
bool AppendPageInfo(const PageInfo &header, const UINT32 *controls);
// Appends a variable record; reports once the variable limit is passed.
bool AddVariableInfo(const VariableInfo &record, UINT32 *index);
// The formset record's index, added when absent.
UINT16 FindOrAddFormSetRecord(const EFI_GUID &guid, UINT16 classCode, UINT16 subClass);
// Appends a control record to gControlData (reusing a freed slot of the
// same size while a dynamic update is pending); its offset, 0 on failure.
UINT32 AppendControlInfo(const void *record, UINTN size);

// Makes the working tables copies of the tables in force, so that a
// formset can be parsed and merged again.
EFI_STATUS CopySetupDataTables();
// Replaces the tables in force by the working tables, which are emptied.
EFI_STATUS MergeWorkingTables();
// Frees the merged tables and control records (the setup data stays).
void FreeMergedTables();
