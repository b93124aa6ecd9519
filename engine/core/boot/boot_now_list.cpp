#include "engine/core/boot/boot_now_list.h"

#include <new>

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/graphical_setup.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/pool.h"
#include "platform/services.h"

BootNowEntry *gBootNowList = nullptr;
UINT32 gBootNowCount = 0;

namespace {

// What a session lists when the platform took the count away.
constexpr UINT16 kBootNowCountWhenMissing = 2;

UINT16 ReadBootNowCount() {
  UINT16 count = 0;
  UINTN size = sizeof(count);
  if (EFI_ERROR(gRT->GetVariable(kBootNowCountName, &kBootNowCountGuid, nullptr, &size, &count)) ||
      size != sizeof(count))
    return kBootNowCountWhenMissing;
  return count;
}

}  // namespace

EFI_STATUS PrepareBootNowSession() {
  const UINT16 bootable = CountBootEntries();
  gRT->SetVariable(kBootNowCountName, &kBootNowCountGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(bootable), &bootable);
  EFI_STATUS status = InitVariableCache(gVariableCache, &gStdDefaultsCache);
  if (EFI_ERROR(status)) return status;
  gScreenColumns = kTextScreenMaxColumns;
  gScreenRows = kTextScreenMaxRows;

  const UINT16 count = ReadBootNowCount();
  delete[] gBootNowList;
  gBootNowList = nullptr;
  gBootNowCount = 0;
  if (count == 0) return EFI_SUCCESS;
  gBootNowList = new (std::nothrow) BootNowEntry[count];
  if (gBootNowList == nullptr) return EFI_OUT_OF_RESOURCES;
  for (UINT32 n = 0; n < count; ++n) gBootNowList[n] = {GetBootNowOptionName(n, 0, TRUE), n};
  gBootNowCount = count;
  return EFI_SUCCESS;
}

EFI_STATUS BeginSetupSession() {
  SetupEntryProcessing();
  return PrepareBootNowSession();
}
