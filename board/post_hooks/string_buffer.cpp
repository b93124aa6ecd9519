#include "board/post_hooks/string_buffer.h"

#include "engine/core/util/hii_strings.h"
#include "platform/pool.h"

EFI_STATUS HiiGetStringGrowBuffer(EFI_HII_HANDLE handle, EFI_STRING_ID id, UINTN *size, CHAR16 **buffer) {
  if (*buffer == nullptr) *size = 0;
  EFI_STATUS status = HiiGetString(handle, id, size, *buffer);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  FreePoolAndNull(*buffer);
  *buffer = static_cast<CHAR16 *>(AllocatePool(*size));
  if (*buffer == nullptr) {
    *size = 0;
    return EFI_OUT_OF_RESOURCES;
  }
  return HiiGetString(handle, id, size, *buffer);
}
