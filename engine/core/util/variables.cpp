// Variable reads that size their buffer from the firmware's answer.
#include "engine/core/util/variables.h"

#include "platform/pool.h"
#include "platform/services.h"

void *ReadVariableAlloc(const CHAR16 *name, const EFI_GUID *guid, UINT32 *attributes, UINTN *dataSize) {
  *dataSize = 0;
  if (gRT->GetVariable(name, guid, attributes, dataSize, nullptr) != EFI_BUFFER_TOO_SMALL) return nullptr;
  // One byte more than the data, left zero, so that ASCII text is terminated.
  void *buffer = AllocateZeroPool(*dataSize + 1);
  if (buffer == nullptr) return nullptr;
  if (EFI_ERROR(gRT->GetVariable(name, guid, attributes, dataSize, buffer))) {
    FreePool(buffer);
    return nullptr;
  }
  return buffer;
}

EFI_STATUS ReadVariableInto(const CHAR16 *name, const EFI_GUID *guid, UINT32 *attributes, UINTN *dataSize,
                            void **buffer) {
  if (*buffer == nullptr) *dataSize = 0;
  EFI_STATUS status = gRT->GetVariable(name, guid, attributes, dataSize, *buffer);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  FreePoolAndNull(*buffer);
  *buffer = AllocatePool(*dataSize);
  if (*buffer == nullptr) return EFI_OUT_OF_RESOURCES;
  return gRT->GetVariable(name, guid, attributes, dataSize, *buffer);
}
