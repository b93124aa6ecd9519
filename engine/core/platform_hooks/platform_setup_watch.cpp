#include "engine/core/platform_hooks/platform_setup_watch.h"

#include "engine/core/cached_values.h"
#include "engine/core/platform_hooks/processor_generation.h"
#include "engine/core/setup_data.h"
#include "platform/pool.h"
#include "platform/services.h"

namespace {

struct Generation {
  ProcessorGeneration Processor;
  UINTN Size;           // of the whole variable
  UINTN WatchedOffset;  // a change of this byte asks for the reset
  UINTN EnabledOffset;  // 0 before, 1 now asks for it too
};

constexpr Generation kGenerationA = {ProcessorGeneration::A, 1458, 149, 150};
constexpr Generation kGenerationB = {ProcessorGeneration::B, 1414, 143, 144};

struct Snapshot {
  PoolPtr<UINT8> Bytes;
  UINT64 Size = 0;
  UINT8 Taken = 0;
};

Snapshot gSnapshotA;
Snapshot gSnapshotB;

void TakeSnapshot(const Generation &generation, Snapshot &snapshot) {
  if (!ProcessorIs(generation.Processor)) return;
  const UINT32 count = SetupVariableCount();
  for (UINT32 index = 0; index < count; ++index) {
    const VariableInfo *record = SetupVariableInfo(index);
    if (record == nullptr || !(record->VendorGuid == kAmdSetupGuid)) continue;
    UINT64 size = 0;
    PoolPtr<UINT8> copy(CopyCachedVariable(index, &size));
    if (!copy) continue;
    snapshot.Bytes = std::move(copy);
    snapshot.Size = size;
    snapshot.Taken = 1;
  }
}

bool Changed(const Generation &generation, const Snapshot &snapshot, const UINT8 *stored) {
  if (snapshot.Size <= generation.EnabledOffset) return false;  // not the layout watched here
  const UINT8 *before = snapshot.Bytes.get();
  if (before[generation.WatchedOffset] != stored[generation.WatchedOffset]) return true;
  return before[generation.EnabledOffset] == 0 && stored[generation.EnabledOffset] == 1;
}

void CheckReset(const Generation &generation, const Snapshot &snapshot) {
  if (!ProcessorIs(generation.Processor) || snapshot.Taken == 0 || !snapshot.Bytes) return;
  PoolPtr<UINT8> stored = PoolPtr<UINT8>::Allocate(generation.Size);
  if (!stored) return;
  UINTN size = generation.Size;
  if (EFI_ERROR(gRT->GetVariable(kAmdSetupName, &kAmdSetupGuid, nullptr, &size, stored.get())) ||
      size <= generation.EnabledOffset)
    return;
  if (!Changed(generation, snapshot, stored.get())) return;
  gRT->ResetSystem(static_cast<EFI_RESET_TYPE>(kAmdSetupResetType), EFI_SUCCESS, 0, nullptr);
}

}  // namespace

void SnapshotAmdSetupA() { TakeSnapshot(kGenerationA, gSnapshotA); }
void SnapshotAmdSetupB() { TakeSnapshot(kGenerationB, gSnapshotB); }
void CheckAmdSetupResetA() { CheckReset(kGenerationA, gSnapshotA); }
void CheckAmdSetupResetB() { CheckReset(kGenerationB, gSnapshotB); }

void ForgetAmdSetupSnapshots() {
  gSnapshotA = Snapshot{};
  gSnapshotB = Snapshot{};
}
