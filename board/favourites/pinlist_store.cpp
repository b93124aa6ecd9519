#include "board/favourites/pinlist_store.h"

#include "platform/pool.h"
#include "platform/services.h"

bool gPinlistChanged = false;

namespace {

constexpr UINT32 kPinlistAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr UINT32 kDeletedAllAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;

void WriteDeletedAll(PinlistDeletedAll value) {
  UINT8 byte = static_cast<UINT8>(value);
  gRT->SetVariable(const_cast<CHAR16 *>(kPinlistDeletedAllName), const_cast<EFI_GUID *>(&kBoardVariableGuid),
                   kDeletedAllAttributes, sizeof(byte), &byte);
}

bool Same(const PinlistRecord &a, const PinlistRecord &b) {
  return a.ControlNumber == b.ControlNumber && a.QuestionKey == b.QuestionKey && a.FormId == b.FormId;
}

INT32 IndexOf(const PinlistRecord &record) {
  for (UINT32 i = 0; i < gPinlistCount; ++i)
    if (Same(gPinlistRecords[i], record)) return static_cast<INT32>(i);
  return -1;
}

bool MakeRoom() {
  if (gPinlistRecords != nullptr && gPinlistCount < gPinlistRoom) return true;
  const UINT32 room = gPinlistRoom != 0 ? gPinlistRoom * 2 : kPinlistInitialRoom;
  void *grown = gPinlistRecords != nullptr ? ReallocatePoolCopy(gPinlistRecords, gPinlistRoom * sizeof(PinlistRecord),
                                                                room * sizeof(PinlistRecord))
                                           : AllocateZeroPool(room * sizeof(PinlistRecord));
  if (grown == nullptr) return false;
  gPinlistRecords = static_cast<PinlistRecord *>(grown);
  gPinlistRoom = room;
  return true;
}

}  // namespace

void LoadPinlist() {
  // Pages built before the load (or over the defaults) are stale.
  gPinlistChanged = true;
  if (gPinlistRecords != nullptr) return;
  UINTN size = 0;
  EFI_STATUS status =
      gRT->GetVariable(const_cast<CHAR16 *>(kPinlistVariableName), &kBoardVariableGuid, nullptr, &size, nullptr);
  const UINT32 stored = status == EFI_BUFFER_TOO_SMALL ? static_cast<UINT32>(size / sizeof(PinlistRecord)) : 0;
  const UINT32 room = stored + kPinlistInitialRoom;
  gPinlistRecords = static_cast<PinlistRecord *>(AllocateZeroPool(room * sizeof(PinlistRecord)));
  gPinlistCount = 0;
  gPinlistRoom = gPinlistRecords != nullptr ? room : 0;
  if (gPinlistRecords != nullptr && stored != 0) {
    status = gRT->GetVariable(const_cast<CHAR16 *>(kPinlistVariableName), &kBoardVariableGuid, nullptr, &size,
                              gPinlistRecords);
    if (!EFI_ERROR(status)) gPinlistCount = static_cast<UINT32>(size / sizeof(PinlistRecord));
  }
}

bool AddPinlistRecord(const PinlistRecord &record) {
  if (IndexOf(record) >= 0) return false;
  if (!MakeRoom()) return false;
  gPinlistRecords[gPinlistCount++] = record;
  gPinlistChanged = true;
  WriteDeletedAll(PinlistDeletedAll::No);
  return true;
}

bool RemovePinlistRecord(const PinlistRecord &record) {
  const INT32 found = IndexOf(record);
  if (found < 0) return false;
  for (UINT32 i = static_cast<UINT32>(found); i + 1 < gPinlistCount; ++i) gPinlistRecords[i] = gPinlistRecords[i + 1];
  --gPinlistCount;
  gPinlistChanged = true;
  return true;
}

void DeleteAllPinlistRecords() {
  WriteDeletedAll(PinlistDeletedAll::Yes);
  gPinlistCount = 0;
  gPinlistChanged = true;
}

void RecoverDefaultPinlistRecords() {
  DeleteAllPinlistRecords();
  gAddingDefaultPinlistItems = true;
  AddDefaultPinlistItems();
  gAddingDefaultPinlistItems = false;
  gPinlistChanged = true;
  WriteDeletedAll(PinlistDeletedAll::No);
}

EFI_STATUS SavePinlist() {
  if (gPinlistRecords == nullptr) return EFI_NOT_READY;
  // An empty list is stored as an empty variable would be: deleted.
  return gRT->SetVariable(const_cast<CHAR16 *>(kPinlistVariableName), const_cast<EFI_GUID *>(&kBoardVariableGuid),
                          kPinlistAttributes, gPinlistCount * sizeof(PinlistRecord), gPinlistRecords);
}

bool PinlistDeletedAllByUser() {
  UINT8 byte = 0;
  UINTN size = sizeof(byte);
  const EFI_STATUS status =
      gRT->GetVariable(const_cast<CHAR16 *>(kPinlistDeletedAllName), &kBoardVariableGuid, nullptr, &size, &byte);
  return !EFI_ERROR(status) && byte == static_cast<UINT8>(PinlistDeletedAll::Yes);
}

void FreePinlist() {
  FreePoolAndNull(gPinlistRecords);
  gPinlistCount = gPinlistRoom = 0;
  gPinlistVariableState = PinlistState::Unknown;
}
