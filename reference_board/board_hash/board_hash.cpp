#include "reference_board/board_hash/board_hash.h"

#include <sha2.h>

#include "platform/memory.h"
#include "platform/services.h"

namespace board {
namespace {

BOARD_HASH_PROTOCOL gProtocol = {HashBlock};

}  // namespace

EFI_STATUS EFIAPI HashBlock(const EFI_GUID *Algorithm, const void *Data, UINTN Size, UINT8 *Digest) {
  if (Algorithm == nullptr || Digest == nullptr || (Data == nullptr && Size != 0)) return EFI_INVALID_PARAMETER;
  if (!CompareGuid(*Algorithm, gHashAlgorithmSha256Guid)) return EFI_UNSUPPORTED;
  SHA2_CTX context;
  SHA256Init(&context);
  SHA256Update(&context, static_cast<const uint8_t *>(Data), Size);
  SHA256Final(Digest, &context);
  return EFI_SUCCESS;
}

}  // namespace board

EFI_STATUS EFIAPI BoardHashEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  EFI_HANDLE handle = nullptr;
  return gBS->InstallProtocolInterface(&handle, &gBoardHashProtocolGuid, EFI_NATIVE_INTERFACE, &board::gProtocol);
}
