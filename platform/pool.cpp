// Pool memory through the boot services.
#include "platform/pool.h"

#include "platform/memory.h"
#include "platform/services.h"
#include "platform/strings.h"

void *AllocatePool(UINTN size) {
  if (gBS == nullptr) return nullptr;
  void *buffer = nullptr;
  if (EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size, &buffer))) return nullptr;
  return buffer;
}

void *AllocateZeroPool(UINTN size) {
  void *buffer = AllocatePool(size);
  if (buffer != nullptr) ZeroMem(buffer, size);
  return buffer;
}

void *AllocateCopyPool(UINTN size, const void *source) {
  void *buffer = AllocatePool(size);
  if (buffer != nullptr && source != nullptr) CopyMem(buffer, source, size);
  return buffer;
}

void FreePool(void *buffer) {
  if (buffer != nullptr && gBS != nullptr) gBS->FreePool(buffer);
}

void *ReallocatePoolCopy(void *old, UINTN oldSize, UINTN newSize) {
  void *fresh = AllocateZeroPool(newSize);
  if (fresh == nullptr) return nullptr;
  if (old != nullptr) {
    CopyMem(fresh, old, oldSize < newSize ? oldSize : newSize);
    FreePool(old);
  }
  return fresh;
}

void WipeAndFreeString(CHAR16 *&string) {
  if (string == nullptr) return;
  // volatile: the wipe must survive even though the block is freed next.
  const UINTN length = StrLen(string);
  volatile CHAR16 *characters = string;
  for (UINTN i = 0; i < length; ++i) characters[i] = 0;
  FreePool(string);
  string = nullptr;
}
