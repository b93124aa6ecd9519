#include "engine/core/save/special_control.h"

#include "engine/core/boot/boot_launch.h"
#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/handshake.h"
#include "engine/core/cached_values.h"
#include "engine/core/reset_request.h"
#include "engine/core/save/save_changes.h"
#include "engine/core/save/save_prompts.h"
#include "engine/forms/callbacks/form_callbacks.h"
#include "engine/forms/driver_health/driver_health_actions.h"
#include "engine/forms/driver_health/driver_health_list.h"
#include "engine/forms/questions/condition_queries.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/console.h"
#include "resources/setup_variables.h"

namespace {

constexpr UINT32 kRewrittenVariable = 6;
constexpr UINTN kPathCapacity = 260;

// A boot needs the values saved first while a reset is pending.
bool SavedForReset() { return gResetRequested != 0 && SaveAndReset(); }

BOOLEAN BootEntryNow(UINT16 entry) {
  if (gResetRequested != 0) return SaveAndReset();
  if (gBootFlowBlocked != 0) return TRUE;
  if (gST != nullptr && gST->ConOut != nullptr) {
    gST->ConOut->EnableCursor(gST->ConOut, FALSE);
    gST->ConOut->ClearScreen(gST->ConOut);
  }
  BootNthOption(entry, 1);  // the override rows list the boot-now entries, in boot order
  return TRUE;
}

void ShowLegacyGroup(UINT16 group) {
  SelectLegacyGroup(group);
  if (gCurrentLegacyGroup == nullptr) return;
  const UINT16 count = gCurrentLegacyGroup->DeviceCount;
  SetVariableValue(static_cast<UINT32>(SetupVariableIndex::LegacyGroupDeviceCount), 0, sizeof(count), &count);
}

void RewriteVariable(UINT32 index) {
  UINT64 size = 0;
  PoolPtr<UINT8> value(CopyCachedVariable(index, &size));
  if (value) SetVariableValue(index, 0, size, value.get());
}

BOOLEAN BootFiles(const SpecialVariable &record) {
  SavedForReset();
  TextScreenBuffer *saved = SaveTextScreen();
  EFI_STATUS status = EFI_NOT_FOUND;
  if (record.Has(special_flags::kBootFile)) status = BootFirmwareVolumeFile(record.FileGuid);
  CHAR16 path[kPathCapacity] = {};
  for (UINTN n = 0;
       EFI_ERROR(status) && record.Has(special_flags::kBootFilePaths) && record.FilePath(n, path, kPathCapacity); ++n)
    status = BootFileOnAnyFileSystem(path);
  RestoreTextScreen(saved);
  // Signature checks are the usual reason a file on hand does not start.
  if (EFI_ERROR(status)) ReportSecureBootNotice();
  return TRUE;
}

}  // namespace

BOOLEAN HandleSpecialControl(ControlInfo &control) {
  std::optional<SpecialVariable> record;
  const UINT16 entry = GetConditionCompareValue(control, &record);
  if (entry == kNoCompareValue || !record) return FALSE;
  if (record->Has(special_flags::kAction)) {
    switch (record->Action) {
      case SpecialAction::BootEntry:
        return BootEntryNow(entry);
      case SpecialAction::FormCallback:
        CallFormCallbackChanged(control.Handle(), control.QuestionId, entry);
        break;
      case SpecialAction::SelectLegacyGroup:
        ShowLegacyGroup(entry);
        break;
      case SpecialAction::RewriteVariable6:
        RewriteVariable(kRewrittenVariable);
        break;
      // A chosen driver's controllers fill the page the row leads to.
      case SpecialAction::DriverHealthList:
        RebuildDriverHealthControllerList(entry);
        break;
      case SpecialAction::DriverHealthRepair:
        ProcessDriverHealthController(&control, entry);
        break;
      // Menu actions belong to the setup pages.
      default:
        break;
    }
    return FALSE;
  }
  if (record->Has(special_flags::kBootFile) || record->Has(special_flags::kBootFilePaths)) return BootFiles(*record);
  return FALSE;
}
