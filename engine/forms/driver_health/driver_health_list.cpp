#include "engine/forms/driver_health/driver_health_list.h"

#include "engine/core/util/debug.h"
#include "engine/forms/driver_health/driver_health_drivers.h"
#include "platform/pool.h"
#include "platform/services.h"

DriverHealthNode *gDriverHealthList = nullptr;
EFI_HANDLE gDriverHealthDriverHandle = nullptr;
EFI_DRIVER_HEALTH_PROTOCOL *gDriverHealthProtocol = nullptr;

namespace {

EFI_STATUS WriteCount(const CHAR16 *name, const EFI_GUID &guid, UINT64 count) {
  return gRT->SetVariable(name, &guid, EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(count), &count);
}

UINT16 ListLength() {
  UINT16 count = 0;
  for (DriverHealthNode *node = gDriverHealthList; node != nullptr; node = node->Next) ++count;
  return count;
}

bool ReadStatus(EFI_HANDLE controller, EFI_HANDLE child, EFI_DRIVER_HEALTH_STATUS *status) {
  return !EFI_ERROR(
      gDriverHealthProtocol->GetHealthStatus(gDriverHealthProtocol, controller, child, status, nullptr, nullptr));
}

}  // namespace

DriverHealthNode *AppendDriverHealthNode(EFI_HANDLE controller, EFI_HANDLE child, UINT32 status) {
  auto *node = static_cast<DriverHealthNode *>(AllocateZeroPool(sizeof(DriverHealthNode)));
  if (node == nullptr) return nullptr;
  node->ControllerHandle = controller;
  node->ChildHandle = child;
  node->HealthStatus = status;
  DriverHealthNode **tail = &gDriverHealthList;
  while (*tail != nullptr) tail = &(*tail)->Next;
  *tail = node;
  return node;
}

void FreeDriverHealthList() {
  while (gDriverHealthList != nullptr) {
    DriverHealthNode *next = gDriverHealthList->Next;
    FreePool(gDriverHealthList);
    gDriverHealthList = next;
  }
}

DriverHealthNode *DriverHealthNodeAt(UINT16 n) {
  DriverHealthNode *node = gDriverHealthList;
  for (UINT16 i = 0; node != nullptr && i < n; ++i) node = node->Next;
  return node;
}

UINT16 BuildDriverHealthControllerList(UINT16 n) {
  const std::optional<DriverHealthDriver> driver = FindDriverHealthDriver(n);
  if (!driver) return 0;
  gDriverHealthDriverHandle = driver->Handle;
  gDriverHealthProtocol = driver->Protocol;
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(AllHandles, nullptr, nullptr, &count, handles.out()))) return 0;
  UINT16 appended = 0;
  for (UINTN c = 0; c < count; ++c) {
    if (handles[c] == nullptr) continue;
    EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
    if (!ReadStatus(handles[c], nullptr, &status)) continue;
    if (AppendDriverHealthNode(handles[c], nullptr, status) != nullptr) ++appended;
    for (UINTN h = 0; h < count; ++h) {
      if (handles[h] == nullptr || !ReadStatus(handles[c], handles[h], &status)) continue;
      if (AppendDriverHealthNode(handles[c], handles[h], status) != nullptr) ++appended;
    }
  }
  return appended;
}

EFI_STATUS RebuildDriverHealthControllerList(UINT16 n) {
  FreeDriverHealthList();
  BuildDriverHealthControllerList(n);
  DebugTrace(0, "Foyer: driver health driver %d lists %d controllers\n", n, ListLength());
  return WriteCount(kDriverHealthControllerCountName, kDriverHealthControllerCountGuid, ListLength());
}

EFI_STATUS PublishDriverHealthDriverCount() {
  return WriteCount(kDriverHealthDriverCountName, kDriverHealthDriverCountGuid, CountDriverHealthDrivers());
}
