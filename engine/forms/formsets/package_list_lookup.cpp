#include "engine/forms/formsets/package_list_lookup.h"

#include "engine/forms/hii_strings.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/uefi/protocols/hii.h"

namespace {

constexpr UINTN kFirstExportSize = 10;

// The GUID of an exported package list; false when it cannot be exported.
bool PackageListGuid(EFI_HII_HANDLE handle, EFI_GUID *guid) {
  UINTN size = kFirstExportSize;
  PoolPtr<UINT8> list = PoolPtr<UINT8>::AllocateZero(size);
  if (!list) return false;
  EFI_STATUS status = gHiiDatabase->ExportPackageLists(gHiiDatabase, handle, &size,
                                                       reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER *>(list.get()));
  if (status == EFI_BUFFER_TOO_SMALL) {
    list = PoolPtr<UINT8>::AllocateZero(size);
    if (!list) return false;
    status = gHiiDatabase->ExportPackageLists(gHiiDatabase, handle, &size,
                                              reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER *>(list.get()));
  }
  if (EFI_ERROR(status) || size < sizeof(EFI_GUID)) return false;
  CopyMem(guid, list.get(), sizeof(EFI_GUID));
  return true;
}

}  // namespace

EFI_HII_HANDLE GetNthHiiHandleByPackageGuid(void *, UINT16 *n) {
  if (n == nullptr || gHiiDatabase == nullptr) return kNoHiiHandle;
  UINTN size = 0;
  if (gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, nullptr) !=
          EFI_BUFFER_TOO_SMALL ||
      size == 0)
    return kNoHiiHandle;
  PoolPtr<EFI_HII_HANDLE> handles = PoolPtr<EFI_HII_HANDLE>::AllocateZero(size);
  if (!handles ||
      EFI_ERROR(gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, handles.get())))
    return kNoHiiHandle;
  UINT16 seen = 0;
  for (UINTN i = 0; i < size / sizeof(EFI_HII_HANDLE); ++i) {
    EFI_GUID guid{};
    if (!PackageListGuid(handles[i], &guid) || !(guid == kBoardPagePackageListGuid)) continue;
    if (seen++ == *n) {
      ++*n;
      return handles[i];
    }
  }
  return kNoHiiHandle;
}
