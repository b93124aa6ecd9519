#include "ui/runtime/setup_main/setup_entry.h"

#include "engine/core/hook_table.h"
#include "engine/core/post_state.h"
#include "engine/core/util/debug.h"
#include "engine/core/util/named_event.h"
#include "platform/uefi/protocols/status_code.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"

UINT32 gSetupEntryDone = 0;

namespace {

// A driver's progress: the user entered setup.
constexpr EFI_STATUS_CODE_VALUE kUserSetupProgress = 0x03050007;

}  // namespace

void SetupEntryProcessing() {
  if (gSetupEntryDone != 0) return;
  SignalNamedEvent(kSetupEntryEventGuid);
  gSetupEntryDone = 1;
  HookEnterSetup();
  // The hook may have changed the graphics mode.
  if (gPostState == PostState::SetupEntered || gPostState == PostState::GraphicalSetup) SelectSetupGraphicsMode();
  SignalNamedEvent(kSetupEntryEventGuid);
  ReportStatusCode(EFI_PROGRESS_CODE, kUserSetupProgress);
}
