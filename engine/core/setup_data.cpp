#include "engine/core/setup_data.h"

#include "platform/byte_reader.h"
#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/image.h"

UINT8 *gSetupDataSection = nullptr;
UINTN gSetupDataSectionSize = 0;
UINT8 *gSetupDataBlob = nullptr;

SetupDataScreenHeader *gSetupDataScreenHeader = nullptr;
UINT8 *gSetupDataPageTable = nullptr;
UINT8 *gSetupDataControlTable = nullptr;
UINT8 *gVariableInfoTable = nullptr;
UINTN gVariableInfoTableSize = 0;
UINT8 *gFormSetPackageLengths = nullptr;
UINT8 *gSetupDataGuidRecords = nullptr;
UINT8 *gFormSetGuidList = nullptr;
UINTN gFormSetPackageLengthsSize = 0;
SetupDataFormSetRecord *gFirstFormSetRecord = nullptr;

namespace {

constexpr UINTN kFvFileNodeHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);

UINTN BlobSize() { return gSetupDataSectionSize - sizeof(EFI_GUID); }

UINT8 *BlobStart() { return gSetupDataSection + sizeof(EFI_GUID); }

std::span<const UINT8> Blob() { return {BlobStart(), BlobSize()}; }

// The u32 count that opens a table at the given blob offset; 0 when the
// table lies outside the blob.
UINT32 TableCount(const UINT8 *table) {
  if (gSetupDataSection == nullptr || table == nullptr) return 0;
  ByteReader in(Blob());
  in.Seek(static_cast<UINTN>(table - BlobStart()));
  const UINT32 count = in.U32();
  return in.Ok() ? count : 0;
}

}  // namespace

EFI_STATUS LoadSetupDataBlob(EFI_HANDLE imageHandle) {
  EFI_LOADED_IMAGE_PROTOCOL *loadedImage = nullptr;
  EFI_STATUS status =
      gBS->HandleProtocol(imageHandle, &gEfiLoadedImageProtocolGuid, reinterpret_cast<void **>(&loadedImage));
  if (EFI_ERROR(status)) return status;
  if (loadedImage->FilePath == nullptr) return EFI_NOT_FOUND;
  // Only a firmware-volume file node names our file; its header says so
  // before anything past it is read.
  const EFI_DEVICE_PATH_PROTOCOL *node = loadedImage->FilePath;
  if (node->Type != MEDIA_DEVICE_PATH || node->SubType != MEDIA_PIWG_FW_FILE_DP ||
      DevicePathNodeLength(node) < sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH))
    return EFI_NOT_FOUND;
  ByteReader path(loadedImage->FilePath, sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH));
  path.Skip(kFvFileNodeHeaderSize);
  const EFI_GUID fileName = path.Guid();

  EFI_FIRMWARE_VOLUME2_PROTOCOL *volume = nullptr;
  status = gBS->HandleProtocol(loadedImage->DeviceHandle, &gEfiFirmwareVolume2ProtocolGuid,
                               reinterpret_cast<void **>(&volume));
  if (EFI_ERROR(status)) return status;

  for (UINTN instance = 0;; ++instance) {
    PoolPtr<UINT8> section;
    UINTN size = 0;
    UINT32 authentication = 0;
    status = volume->ReadSection(volume, &fileName, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance, section.outVoid(),
                                 &size, &authentication);
    if (EFI_ERROR(status)) return status;
    ByteReader in(section.get(), size);
    const EFI_GUID subtype = in.Guid();
    if (in.Ok() && subtype == kSetupDataSectionGuid) {
      gSetupDataSectionSize = size;
      gSetupDataSection = section.release();
      gSetupDataBlob = BlobStart();
      return EFI_SUCCESS;
    }
  }
}

EFI_STATUS ParseSetupDataHeader() {
  if (gSetupDataSection == nullptr) return EFI_NOT_READY;
  ByteReader in(Blob());
  in.Skip(offsetof(SetupDataHeader, ScreenHeaderOffset));
  const UINT32 screenHeader = in.U32();
  const UINT32 pageTable = in.U32();
  const UINT32 controlTable = in.U32();
  const UINT32 variableTable = in.U32();
  const UINT32 packageLengths = in.U32();
  const UINT32 guidRecords = in.U32();
  const UINT32 formSetList = in.U32();
  if (!in.Ok()) return EFI_VOLUME_CORRUPTED;
  for (UINT32 offset : {screenHeader, pageTable, controlTable, variableTable, packageLengths, guidRecords, formSetList})
    if (offset >= BlobSize()) return EFI_VOLUME_CORRUPTED;
  if (screenHeader + sizeof(SetupDataScreenHeader) > BlobSize()) return EFI_VOLUME_CORRUPTED;

  UINT8 *blob = BlobStart();
  gSetupDataScreenHeader = reinterpret_cast<SetupDataScreenHeader *>(blob + screenHeader);
  gSetupDataPageTable = blob + pageTable;
  gSetupDataControlTable = blob + controlTable;
  gVariableInfoTable = blob + variableTable;
  gVariableInfoTableSize = BlobSize() - variableTable;
  gFormSetPackageLengths = blob + packageLengths;
  gSetupDataGuidRecords = blob + guidRecords;
  gFormSetGuidList = blob + formSetList;
  gFormSetPackageLengthsSize = guidRecords > packageLengths ? guidRecords - packageLengths : 0;

  ByteReader list(Blob());
  list.Seek(formSetList);
  const UINT32 formSetCount = list.U32();
  const UINT32 firstRecord = list.U32();
  gFirstFormSetRecord = nullptr;
  if (list.Ok() && formSetCount > 0 && formSetList + UINT64{firstRecord} + sizeof(SetupDataFormSetRecord) <= BlobSize())
    gFirstFormSetRecord = reinterpret_cast<SetupDataFormSetRecord *>(blob + formSetList + firstRecord);
  return EFI_SUCCESS;
}

void ReleaseSetupDataBlob() {
  FreePoolAndNull(gSetupDataSection);
  gSetupDataSectionSize = 0;
  gSetupDataBlob = nullptr;
  gSetupDataScreenHeader = nullptr;
  gSetupDataPageTable = gSetupDataControlTable = gVariableInfoTable = nullptr;
  gVariableInfoTableSize = 0;
  gFormSetPackageLengths = gSetupDataGuidRecords = gFormSetGuidList = nullptr;
  gFormSetPackageLengthsSize = 0;
  gFirstFormSetRecord = nullptr;
}

UINT32 SetupDataPageCount() { return TableCount(gSetupDataPageTable); }

UINT32 SetupVariableCount() {
  if (gVariableInfoTable == nullptr) return 0;
  ByteReader in(gVariableInfoTable, gVariableInfoTableSize);
  const UINT32 count = in.U32();
  return in.Ok() ? count : 0;
}

// Record offsets of the variable table count from the table's own start.
VariableInfo *SetupVariableInfo(UINT32 index) {
  if (index >= SetupVariableCount()) return nullptr;
  ByteReader in(gVariableInfoTable, gVariableInfoTableSize);
  in.Seek(sizeof(UINT32) * (1 + UINTN{index}));
  const UINT32 recordOffset = in.U32();
  if (!in.Ok() || recordOffset > gVariableInfoTableSize || gVariableInfoTableSize - recordOffset < sizeof(VariableInfo))
    return nullptr;
  return reinterpret_cast<VariableInfo *>(gVariableInfoTable + recordOffset);
}
