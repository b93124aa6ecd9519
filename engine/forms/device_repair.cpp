#include "engine/forms/device_repair.h"

#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/misc.h"

namespace {

constexpr UINT32 kManagingOpen = EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER;

// The handles a driver reaches: the controllers it opened by driver, the
// children it opened for, and in turn the children of those, found by
// widening the set until a pass adds nothing.
class ReachedHandles {
 public:
  ReachedHandles(EFI_HANDLE *all, UINTN count)
      : all_(all), count_(count), reached_(PoolPtr<EFI_HANDLE>::AllocateZero((count + 1) * sizeof(EFI_HANDLE))) {}

  bool Reaches(EFI_HANDLE driver, EFI_HANDLE device) {
    if (!reached_) return false;
    size_ = 0;
    Add(driver);
    for (bool grew = true; grew;) {
      grew = false;
      for (UINTN h = 0; h < count_; ++h) grew |= Widen(all_[h]);
      if (Contains(device)) return true;
    }
    return false;
  }

 private:
  bool Contains(EFI_HANDLE handle) const {
    for (UINTN i = 0; i < size_; ++i)
      if (reached_[i] == handle) return true;
    return false;
  }

  bool Add(EFI_HANDLE handle) {
    if (handle == nullptr || Contains(handle) || size_ > count_) return false;
    reached_[size_++] = handle;
    return true;
  }

  bool Widen(EFI_HANDLE handle) {
    PoolPtr<EFI_GUID *> protocols;
    UINTN protocolCount = 0;
    if (EFI_ERROR(gBS->ProtocolsPerHandle(handle, protocols.out(), &protocolCount))) return false;
    bool grew = false;
    for (UINTN p = 0; p < protocolCount; ++p) {
      PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> entries;
      UINTN entryCount = 0;
      if (EFI_ERROR(gBS->OpenProtocolInformation(handle, protocols[p], entries.out(), &entryCount))) continue;
      for (UINTN e = 0; e < entryCount; ++e) {
        const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY &entry = entries[e];
        if ((entry.Attributes & kManagingOpen) == 0) continue;
        const bool byAgent = Contains(entry.AgentHandle);
        if (byAgent && (entry.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0) grew |= Add(handle);
        if ((entry.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) != 0 && (byAgent || Contains(handle)))
          grew |= Add(entry.ControllerHandle);
      }
    }
    return grew;
  }

  EFI_HANDLE *all_ = nullptr;
  UINTN count_ = 0;
  PoolPtr<EFI_HANDLE> reached_;
  UINTN size_ = 0;
};

EFI_DRIVER_HEALTH_PROTOCOL *HealthDriverOf(EFI_HANDLE device) {
  PoolPtr<EFI_HANDLE> drivers;
  UINTN driverCount = 0;
  if (EFI_ERROR(
          gBS->LocateHandleBuffer(ByProtocol, &gEfiDriverHealthProtocolGuid, nullptr, &driverCount, drivers.out())))
    return nullptr;
  PoolPtr<EFI_HANDLE> all;
  UINTN handleCount = 0;
  if (EFI_ERROR(gBS->LocateHandleBuffer(AllHandles, nullptr, nullptr, &handleCount, all.out()))) return nullptr;
  ReachedHandles reached(all.get(), handleCount);
  for (UINTN d = 0; d < driverCount; ++d) {
    if (!reached.Reaches(drivers[d], device)) continue;
    EFI_DRIVER_HEALTH_PROTOCOL *health = nullptr;
    if (!EFI_ERROR(gBS->HandleProtocol(drivers[d], &gEfiDriverHealthProtocolGuid, reinterpret_cast<void **>(&health))))
      return health;
  }
  return nullptr;
}

}  // namespace

EFI_STATUS RepairDeviceIfUnhealthy(const EFI_DEVICE_PATH_PROTOCOL *devicePath, BOOLEAN *repaired) {
  if (repaired != nullptr) *repaired = FALSE;
  if (devicePath == nullptr) return EFI_INVALID_PARAMETER;
  auto *remaining = const_cast<EFI_DEVICE_PATH_PROTOCOL *>(devicePath);
  EFI_HANDLE device = nullptr;
  EFI_STATUS status = gBS->LocateDevicePath(&gEfiDevicePathProtocolGuid, &remaining, &device);
  if (EFI_ERROR(status)) return status;
  EFI_DRIVER_HEALTH_PROTOCOL *health = HealthDriverOf(device);
  if (health == nullptr) return EFI_UNSUPPORTED;

  EFI_DRIVER_HEALTH_STATUS state = EfiDriverHealthStatusHealthy;
  status = health->GetHealthStatus(health, device, nullptr, &state, nullptr, nullptr);
  if (EFI_ERROR(status)) return EFI_UNSUPPORTED;
  const bool repairing = state == EfiDriverHealthStatusRepairRequired;
  if (repairing && EFI_ERROR(health->Repair(health, device, nullptr, nullptr))) return EFI_UNSUPPORTED;
  status = health->GetHealthStatus(health, device, nullptr, &state, nullptr, nullptr);
  if (EFI_ERROR(status) || state != EfiDriverHealthStatusHealthy) return EFI_UNSUPPORTED;
  if (repaired != nullptr) *repaired = repairing ? TRUE : FALSE;
  return EFI_SUCCESS;
}
