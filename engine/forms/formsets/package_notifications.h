// The watch on forms packages that appear, disappear or change while the
// setup runs. The database's notifications only queue a node; the queue is
// pruned and replayed at one fixed step of the setup's event loop, so the
// tables never change under a running callback or a page being built.
#pragma once

#include "platform/uefi/protocols/hii.h"
#include "platform/uefi/types.h"

// Notify types of the HII database.
namespace package_notify {
inline constexpr UINT64 kNew = 1;
inline constexpr UINT64 kRemove = 2;
inline constexpr UINT64 kAdd = 8;
}  // namespace package_notify

// One queued notification; NEW and ADD carry the forms package as it was
// when the notification came.
struct PackageNotifyNode {
  EFI_HII_HANDLE Handle = nullptr;
  UINT64 Type = 0;
  UINT8 *Package = nullptr;  // pool copy, owned until handed to a formset entry
  UINT64 PackageListSize = 0;
  PackageNotifyNode *Older = nullptr;
  PackageNotifyNode *Newer = nullptr;
};

struct PendingNotifyQueue {
  UINT64 Count = 0;
  PackageNotifyNode *Oldest = nullptr;
  PackageNotifyNode *Newest = nullptr;
};

extern PendingNotifyQueue gPendingPackageNotifications;
// Set when a notification is queued; cleared after a replay.
extern UINT8 gPackagesChanged;

// Registers OnHiiPackageNotify for NEW, REMOVE and ADD of forms packages;
// the first failure is returned (the others stay registered until
// UnregisterPackageNotifications).
EFI_STATUS RegisterPackageNotifications();
void UnregisterPackageNotifications();

EFI_STATUS EFIAPI OnHiiPackageNotify(UINT8 packageType, const EFI_GUID *packageGuid,
                                     const EFI_HII_PACKAGE_HEADER *package, EFI_HII_HANDLE handle,
                                     EFI_HII_DATABASE_NOTIFY_TYPE notifyType);

// Drops notifications that the queue makes pointless: older REMOVE and ADD
// nodes of a handle, a NEW with its later REMOVE, a REMOVE or ADD of a
// formset never loaded (an ADD then refreshes the queued NEW's package).
EFI_STATUS ProcessPendingPackageNotifications();
// Applies the queue, oldest first, to the tables, and empties it. Does
// nothing while a driver's callback runs.
void ReplayPackageNotifications();
// Both, in that order: the step of the event loop's turn.
void RunPackageReplayStep();
// Empties the queue without applying it.
void DiscardPendingPackageNotifications();
