#include "reference_board/setup_store/network_stack_state.h"

#include "platform/services.h"
#include "reference_board/setup_store/board_defaults.h"
#include "reference_board/setup_store/setup_store.h"

namespace board {
namespace {

struct Buffers {
  UINT8 Setup[kSetupVariableSize] = {};
  UINT8 Stack[kNetworkStackVarSize] = {};
};
Buffers gNetworkBuffers;

bool SettingSaysOn() {
  UINTN size = sizeof(gNetworkBuffers.Setup);
  const EFI_STATUS status =
      gRT->GetVariable(const_cast<CHAR16 *>(kSetupVariableName), const_cast<EFI_GUID *>(&kSetupVariableGuid), nullptr,
                       &size, gNetworkBuffers.Setup);
  return !EFI_ERROR(status) && size > kNetworkStackSetupOffset && gNetworkBuffers.Setup[kNetworkStackSetupOffset] != 0;
}

}  // namespace

EFI_STATUS SyncNetworkStackVar() {
  const UINT8 wanted = SettingSaysOn() ? 1 : 0;
  UINT32 attributes = 0;
  UINTN size = sizeof(gNetworkBuffers.Stack);
  const EFI_STATUS read =
      gRT->GetVariable(const_cast<CHAR16 *>(kNetworkStackVarName), const_cast<EFI_GUID *>(&kNetworkStackVarGuid),
                       &attributes, &size, gNetworkBuffers.Stack);
  const bool usable = !EFI_ERROR(read) && size == kNetworkStackVarSize;
  if (usable && gNetworkBuffers.Stack[0] == wanted) return EFI_SUCCESS;
  if (!usable) {
    // A new record, or one of the wrong size: made again with its reserved
    // bytes zero.
    for (UINT8 &byte : gNetworkBuffers.Stack) byte = 0;
    attributes = kSettingsAttributes;
    if (!EFI_ERROR(read) || read == EFI_BUFFER_TOO_SMALL)
      gRT->SetVariable(const_cast<CHAR16 *>(kNetworkStackVarName), const_cast<EFI_GUID *>(&kNetworkStackVarGuid), 0, 0,
                       nullptr);
  }
  gNetworkBuffers.Stack[0] = wanted;
  return gRT->SetVariable(const_cast<CHAR16 *>(kNetworkStackVarName), const_cast<EFI_GUID *>(&kNetworkStackVarGuid),
                          attributes, kNetworkStackVarSize, gNetworkBuffers.Stack);
}

}  // namespace board
