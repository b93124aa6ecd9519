#include "engine/forms/formsets/package_notifications.h"

#include "engine/forms/callback_context.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/form_tables.h"
#include "platform/pool.h"
#include "platform/services.h"

// The analyser follows paths on which the queue's links would run in a
// loop and so reach a freed node; the queue is a plain list, without loops.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDelete)

PendingNotifyQueue gPendingPackageNotifications;
UINT8 gPackagesChanged = 0;

namespace {

constexpr EFI_HII_DATABASE_NOTIFY_TYPE kNotifyTypes[] = {
    EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK, EFI_HII_DATABASE_NOTIFY_ADD_PACK};
EFI_HANDLE gNotifyHandles[3] = {};

void Unlink(PackageNotifyNode *node) {
  PendingNotifyQueue &queue = gPendingPackageNotifications;
  (node->Older != nullptr ? node->Older->Newer : queue.Oldest) = node->Newer;
  (node->Newer != nullptr ? node->Newer->Older : queue.Newest) = node->Older;
  --queue.Count;
  FreePoolAndNull(node->Package);
  delete node;
}

// True when the handle belongs to a formset entry, loaded or withdrawn.
bool IsListed(EFI_HII_HANDLE handle) {
  for (UINT32 i = 0; gFormSetList != nullptr && i + 1 < gFormSetCount; ++i)
    if (gFormSetList[i].HiiHandle == handle) return true;
  return false;
}

PackageNotifyNode *OlderOfHandle(PackageNotifyNode *node, UINT64 type) {
  for (PackageNotifyNode *older = node->Older; older != nullptr; older = older->Older)
    if (older->Handle == node->Handle && older->Type == type) return older;
  return nullptr;
}

// Unlinks the nodes older than node that share its handle (and its type
// when sameType); node itself stays.
void UnlinkOlderOfHandle(PackageNotifyNode *node, bool sameType) {
  for (PackageNotifyNode *older = node->Older; older != nullptr;) {
    PackageNotifyNode *next = older->Older;
    if (older->Handle == node->Handle && (!sameType || older->Type == node->Type)) Unlink(older);
    older = next;
  }
}

}  // namespace

EFI_STATUS RegisterPackageNotifications() {
  if (gHiiDatabase == nullptr) return EFI_NOT_READY;
  for (UINTN i = 0; i < 3; ++i) {
    if (gNotifyHandles[i] != nullptr) continue;
    const EFI_STATUS status = gHiiDatabase->RegisterPackageNotify(
        gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, OnHiiPackageNotify, kNotifyTypes[i], &gNotifyHandles[i]);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

void UnregisterPackageNotifications() {
  for (EFI_HANDLE &handle : gNotifyHandles) {
    if (handle != nullptr && gHiiDatabase != nullptr) gHiiDatabase->UnregisterPackageNotify(gHiiDatabase, handle);
    handle = nullptr;
  }
}

EFI_STATUS EFIAPI OnHiiPackageNotify(UINT8, const EFI_GUID *, const EFI_HII_PACKAGE_HEADER *, EFI_HII_HANDLE handle,
                                     EFI_HII_DATABASE_NOTIFY_TYPE type) {
  auto *node = new PackageNotifyNode;
  if (node == nullptr) return EFI_OUT_OF_RESOURCES;
  node->Handle = handle;
  node->Type = type;
  if (type == package_notify::kNew || type == package_notify::kAdd)
    node->Package = GetFormPackageFromHiiHandle(handle, &node->PackageListSize);
  PendingNotifyQueue &queue = gPendingPackageNotifications;
  node->Older = queue.Newest;
  (queue.Newest != nullptr ? queue.Newest->Newer : queue.Oldest) = node;
  queue.Newest = node;
  ++queue.Count;
  gPackagesChanged = 1;
  return EFI_SUCCESS;
}

EFI_STATUS ProcessPendingPackageNotifications() {
  PendingNotifyQueue &queue = gPendingPackageNotifications;
  // Only the newest REMOVE and the newest ADD of a handle count.
  for (PackageNotifyNode *node = queue.Newest; node != nullptr; node = node->Older)
    if (node->Type == package_notify::kRemove || node->Type == package_notify::kAdd) UnlinkOlderOfHandle(node, true);

  for (PackageNotifyNode *node = queue.Newest; node != nullptr;) {
    PackageNotifyNode *older = node->Older;
    const bool listed = IsListed(node->Handle);
    if (node->Type == package_notify::kRemove) {
      // Whatever came before a removal is moot, a queued NEW included.
      UnlinkOlderOfHandle(node, false);
      older = node->Older;
      // A formset that came and went before it was ever loaded leaves nothing to replay.
      if (!listed) Unlink(node);
    } else if (node->Type == package_notify::kAdd && !listed) {
      // A formset not loaded yet: its queued NEW loads the package as it is now.
      if (PackageNotifyNode *queuedNew = OlderOfHandle(node, package_notify::kNew)) {
        // The removal that an update sends before its ADD is superseded too.
        for (PackageNotifyNode *between = node->Older; between != queuedNew;) {
          PackageNotifyNode *next = between->Older;
          if (between->Handle == node->Handle) Unlink(between);
          between = next;
        }
        FreePoolAndNull(queuedNew->Package);
        queuedNew->Package = node->Package;
        queuedNew->PackageListSize = node->PackageListSize;
        node->Package = nullptr;
      }
      older = node->Older;
      Unlink(node);
    }
    node = older;
  }
  return EFI_SUCCESS;
}

void ReplayPackageNotifications() {
  if (gInFormCallback) return;
  PendingNotifyQueue &queue = gPendingPackageNotifications;
  while (queue.Oldest != nullptr) {
    PackageNotifyNode *node = queue.Oldest;
    UINT8 *package = node->Package;
    node->Package = nullptr;
    switch (node->Type) {
      case package_notify::kNew:
      case package_notify::kAdd:
        if (IsListed(node->Handle)) {
          RefreshDynamicFormSet(node->Handle, package, node->PackageListSize);
        } else {
          if (gDynamicUpdatePending) FinishDynamicPageUpdate();
          AddDynamicFormSet(node->Handle, package, node->PackageListSize);
        }
        break;
      case package_notify::kRemove:
        if (gDynamicUpdatePending) FinishDynamicPageUpdate();
        RemoveDynamicFormSet(node->Handle);
        gDynamicUpdatePending = 1;
        gWithdrawnHiiHandle = node->Handle;
        FreePoolAndNull(package);
        break;
      default:
        FreePoolAndNull(package);
        break;
    }
    Unlink(node);
  }
  gPackagesChanged = 0;
}

void RunPackageReplayStep() {
  if (gInFormCallback || gPendingPackageNotifications.Count == 0) return;
  ProcessPendingPackageNotifications();
  ReplayPackageNotifications();
}

void DiscardPendingPackageNotifications() {
  while (gPendingPackageNotifications.Oldest != nullptr) Unlink(gPendingPackageNotifications.Oldest);
}

// NOLINTEND(clang-analyzer-cplusplus.NewDelete)
