#include "platform/image_entry.h"

#include "platform/services.h"

EFI_STATUS RunImageEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE *systemTable, EFI_IMAGE_ENTRY_POINT entry) {
  RecordImageServices(image, systemTable);
  const EFI_STATUS status = entry(image, systemTable);
  if (EFI_ERROR(status)) RunCrtDestructors();
  return status;
}
