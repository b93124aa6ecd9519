// Pool services over the C heap for tests that need allocation and nothing
// else of the firmware. Installs itself as gBS for the life of the object.
#pragma once

#include <cstdlib>

#include "platform/services.h"

class MallocBootServices {
 public:
  MallocBootServices() {
    services_.AllocatePool = &Allocate;
    services_.FreePool = &Free;
    previous_ = gBS;
    gBS = &services_;
  }
  ~MallocBootServices() { gBS = previous_; }
  MallocBootServices(const MallocBootServices &) = delete;
  MallocBootServices &operator=(const MallocBootServices &) = delete;

 private:
  static EFI_STATUS EFIAPI Allocate(EFI_MEMORY_TYPE type, UINTN size, void **buffer) {
    if (type != EfiBootServicesData) return EFI_INVALID_PARAMETER;
    *buffer = std::malloc(size == 0 ? 1 : size);
    return *buffer != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  }
  static EFI_STATUS EFIAPI Free(void *buffer) {
    std::free(buffer);
    return EFI_SUCCESS;
  }

  EFI_BOOT_SERVICES services_{};
  EFI_BOOT_SERVICES *previous_ = nullptr;
};
