#include "reference_board/loader/connect.h"

#include "platform/pool.h"
#include "platform/services.h"

namespace board {
namespace {

// Connecting makes new handles (buses make their children); a pass that
// makes none ends the work.
inline constexpr UINTN kMaxPasses = 4;

UINTN ConnectPass() {
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(AllHandles, nullptr, nullptr, &count, handles.out()))) return 0;
  for (UINTN i = 0; i < count; ++i) gBS->ConnectController(handles[i], nullptr, nullptr, TRUE);
  return count;
}

}  // namespace

void ConnectAllControllers() {
  UINTN before = 0;
  for (UINTN pass = 0; pass < kMaxPasses; ++pass) {
    const UINTN connected = ConnectPass();
    if (connected == before) return;
    before = connected;
  }
}

}  // namespace board
