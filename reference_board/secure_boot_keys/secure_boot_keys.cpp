// The platform's default secure-boot keys: one signature list each for the
// platform key, the key-exchange key and the allowed and revoked
// signatures, published as the "...Default" variables (boot-service and
// runtime access, not kept across a reset) unless the platform already
// has them. Then the keys of each key variable in force are counted for the
// setup's key page ("SecureKeyCount").
#include "platform/byte_reader.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/system_table.h"
#include "reference_board/common/debug_port.h"

extern "C" {
extern const UINT8 gBoardKeyList_pk[], gBoardKeyList_pk_end[];
extern const UINT8 gBoardKeyList_kek[], gBoardKeyList_kek_end[];
extern const UINT8 gBoardKeyList_db[], gBoardKeyList_db_end[];
extern const UINT8 gBoardKeyList_dbx[], gBoardKeyList_dbx_end[];
}

namespace board {
namespace {

constexpr UINT32 kDefaultAttributes = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

struct DefaultKey {
  const CHAR16 *Name;
  const UINT8 *Begin;
  const UINT8 *End;
};

constexpr EFI_GUID kImageSecurityDatabaseGuid = {
    0xD719B2CB, 0x3D3A, 0x4596, {0xA3, 0xBC, 0xDA, 0xD0, 0x0E, 0x67, 0x65, 0x6F}};
constexpr EFI_GUID kSecureKeyCountGuid = {0x9C4E2A61, 0x5B7D, 0x4F38, {0xA1, 0xE6, 0x0D, 0x2B, 0x8C, 0x7F, 0x5E, 0x93}};
constexpr CHAR16 kSecureKeyCountName[] = u"SecureKeyCount";
constexpr UINTN kListHeaderSize = 28;
constexpr UINT16 kMostKeys = 0xFFFF;

#pragma pack(push, 1)
struct SecureKeyCount {
  UINT16 Pk;
  UINT16 Kek;
  UINT16 Db;
  UINT16 Dbx;
};
#pragma pack(pop)
static_assert(sizeof(SecureKeyCount) == 8);

bool Present(const CHAR16 *name) {
  UINTN size = 0;
  return gRT->GetVariable(name, &gEfiGlobalVariableGuid, nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL;
}

// The signatures of every list of the variable; 0 when a list is damaged
// (its header cut, its size past the bytes, a signature size of 0 or one
// that does not divide its room), since none of its keys can be trusted.
UINT16 CountKeys(const CHAR16 *name, const EFI_GUID &guid) {
  UINTN size = 0;
  if (gRT->GetVariable(name, &guid, nullptr, &size, nullptr) != EFI_BUFFER_TOO_SMALL || size == 0) return 0;
  PoolPtr<UINT8> bytes = PoolPtr<UINT8>::Allocate(size);
  if (!bytes || EFI_ERROR(gRT->GetVariable(name, &guid, nullptr, &size, bytes.get()))) return 0;
  UINTN keys = 0;
  ByteReader in(bytes.get(), size);
  while (in.Remaining() > 0) {
    in.Guid();
    const UINT32 listSize = in.U32();
    const UINT32 headerSize = in.U32();
    const UINT32 signatureSize = in.U32();
    if (!in.Ok() || listSize < kListHeaderSize + UINT64{headerSize} || listSize - kListHeaderSize > in.Remaining() ||
        signatureSize == 0)
      return 0;
    const UINTN room = listSize - kListHeaderSize - headerSize;
    if (room % signatureSize != 0) return 0;
    keys += room / signatureSize;
    in.Skip(listSize - kListHeaderSize);
  }
  return keys > kMostKeys ? kMostKeys : static_cast<UINT16>(keys);
}

void PublishKeyCounts() {
  SecureKeyCount counts = {CountKeys(u"PK", gEfiGlobalVariableGuid), CountKeys(u"KEK", gEfiGlobalVariableGuid),
                           CountKeys(u"db", kImageSecurityDatabaseGuid), CountKeys(u"dbx", kImageSecurityDatabaseGuid)};
  gRT->SetVariable(kSecureKeyCountName, &kSecureKeyCountGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(counts), &counts);
  CHAR8 line[96] = {};
  AsciiSPrint(line, sizeof(line), "Board: secure-boot keys counted: PK %d, KEK %d, db %d, dbx %d", counts.Pk,
              counts.Kek, counts.Db, counts.Dbx);
  WriteDebugLine(reinterpret_cast<const char *>(line));
}

}  // namespace
}  // namespace board

EFI_STATUS EFIAPI SecureBootKeysEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *) {
  using namespace board;
  const DefaultKey keys[] = {
      {u"PKDefault", gBoardKeyList_pk, gBoardKeyList_pk_end},
      {u"KEKDefault", gBoardKeyList_kek, gBoardKeyList_kek_end},
      {u"dbDefault", gBoardKeyList_db, gBoardKeyList_db_end},
      {u"dbxDefault", gBoardKeyList_dbx, gBoardKeyList_dbx_end},
  };
  // A firmware that guards these names keeps them; the others still go in.
  EFI_STATUS result = EFI_SUCCESS;
  for (const DefaultKey &key : keys) {
    if (Present(key.Name)) continue;
    const EFI_STATUS status = gRT->SetVariable(key.Name, &gEfiGlobalVariableGuid, kDefaultAttributes,
                                               static_cast<UINTN>(key.End - key.Begin), const_cast<UINT8 *>(key.Begin));
    if (EFI_ERROR(status)) result = status;
  }
  CHAR8 line[80] = {};
  AsciiSPrint(line, sizeof(line), "Board: default secure-boot keys published: %r", result);
  WriteDebugLine(reinterpret_cast<const char *>(line));
  PublishKeyCounts();
  return EFI_SUCCESS;
}
