// The setup-data blob: the prebuilt pages, controls and variable table that
// the build places in a freeform section of the driver's own firmware file,
// and the header that locates its tables.
#pragma once

#include <span>

#include "platform/uefi/types.h"
#include "resources/setup_variables.h"

#pragma pack(push, 1)
struct SetupDataHeader {
  UINT8 Reserved0[20];
  EFI_GUID FormSetGuid;
  UINT8 Reserved1[4];
  UINT32 ScreenHeaderOffset;
  UINT32 PageTableOffset;
  UINT32 ControlTableOffset;
  UINT32 VariableTableOffset;
  UINT32 FormSetPackageLengthsOffset;
  UINT32 GuidRecordListOffset;
  UINT32 FormSetListOffset;
};
static_assert(sizeof(SetupDataHeader) == 68);

struct SetupDataScreenHeader {
  UINT8 Reserved0[8];
  UINT16 TitleStringId;
  UINT16 VersionStringId;
  UINT16 Unused;
};
static_assert(sizeof(SetupDataScreenHeader) == 14);

struct SetupDataFormSetRecord {
  EFI_GUID FormSetGuid;
  UINT16 Class;
  UINT16 SubClass;
};
static_assert(sizeof(SetupDataFormSetRecord) == 20);

// One record of the variable table.
struct VariableInfo {
  EFI_GUID VendorGuid;
  CHAR16 Name[40];
  UINT32 Attributes;
  UINT32 VarStoreId;
  UINT32 Flags;
  UINT16 NameStringId;
  UINT16 Reserved0;
  UINT64 HiiHandle;
  UINT16 Size;
  UINT8 Reserved1[6];
};
static_assert(sizeof(VariableInfo) == 128);
#pragma pack(pop)

namespace variable_flags {
inline constexpr UINT32 kNeverWritten = 0x0002;
inline constexpr UINT32 kCacheOnly = 0x0004;
inline constexpr UINT32 kEfiVariable = 0x1000;
inline constexpr UINT32 kNameValue = 0x2000;
// The private value of a question without storage: kept in the caches only.
inline constexpr UINT32 kPrivateValue = 0x4000;
}  // namespace variable_flags

// The variable index of a control without storage (statements, links,
// questions that need no value). Index 0 is a real variable, the board's
// "Setup", so "none" is a value no table reaches. Blob rows write 0 for
// it; the loader translates (see form_tables.h).
inline constexpr UINT32 kNoVariable = 0xFFFFFFFF;

// The blob as the firmware volume returned it (the pool block starts 16
// bytes before, at the section GUID) and the working page base, which later
// points at the merged page buffer.
extern UINT8 *gSetupDataSection;
extern UINTN gSetupDataSectionSize;
extern UINT8 *gSetupDataBlob;

// The header's tables, as pointers into the blob.
extern SetupDataScreenHeader *gSetupDataScreenHeader;
extern UINT8 *gSetupDataPageTable;
extern UINT8 *gSetupDataControlTable;
extern UINT8 *gVariableInfoTable;
// Bytes from gVariableInfoTable that the table may occupy (the blob's rest,
// or the merged table's size once the forms are loaded).
extern UINTN gVariableInfoTableSize;
extern UINT8 *gFormSetPackageLengths;
extern UINT8 *gSetupDataGuidRecords;
extern UINT8 *gFormSetGuidList;
extern UINTN gFormSetPackageLengthsSize;
extern SetupDataFormSetRecord *gFirstFormSetRecord;

// Reads the first freeform section of the image's own file that opens with
// the setup-data GUID.
EFI_STATUS LoadSetupDataBlob(EFI_HANDLE imageHandle);
// Turns the header's offsets into table pointers. Fails when an offset lies
// outside the blob.
EFI_STATUS ParseSetupDataHeader();
// Frees the section block and clears every pointer into it.
void ReleaseSetupDataBlob();

UINT32 SetupDataPageCount();
UINT32 SetupVariableCount();
VariableInfo *SetupVariableInfo(UINT32 index);
