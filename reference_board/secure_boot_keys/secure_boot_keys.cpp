// The platform's default secure-boot keys: one signature list each for the
// platform key, the key-exchange key and the allowed and revoked
// signatures, published as the "...Default" variables (boot-service and
// runtime access, not kept across a reset) unless the platform already
// has them.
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

bool Present(const CHAR16 *name) {
  UINTN size = 0;
  return gRT->GetVariable(name, &gEfiGlobalVariableGuid, nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL;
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
  return EFI_SUCCESS;
}
