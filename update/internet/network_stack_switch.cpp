#include "update/internet/network_stack_switch.h"

#include "engine/core/util/debug.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "resources/board/board_variables.h"
#include "resources/engine_strings.h"
#include "ui/runtime/dialogs/message_box.h"

namespace {

constexpr UINT8 kStackOn = 1;
constexpr UINT32 kNewVariableAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

CHAR16 kNetworkStackVarName[] = u"NetworkStackVar";
CHAR16 kSetupName[] = u"Setup";

constexpr EFI_STRING_ID Text(EngineString id) { return static_cast<EFI_STRING_ID>(id); }

// "Setup" whole, at whatever size the store holds it.
struct SetupCopy {
  PoolPtr<UINT8> Data;
  UINTN Size = 0;
  UINT32 Attributes = 0;
};

EFI_STATUS ReadSetup(SetupCopy &copy) {
  UINTN size = 0;
  EFI_STATUS status =
      gRT->GetVariable(kSetupName, const_cast<EFI_GUID *>(&gSetupVariableGuid), nullptr, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_ERROR(status) ? status : EFI_BAD_BUFFER_SIZE;
  if (size <= kSetupNetworkByte) return EFI_BAD_BUFFER_SIZE;
  copy.Data = PoolPtr<UINT8>::AllocateZero(size);
  if (!copy.Data) return EFI_OUT_OF_RESOURCES;
  copy.Size = size;
  status = gRT->GetVariable(kSetupName, const_cast<EFI_GUID *>(&gSetupVariableGuid), &copy.Attributes, &copy.Size,
                            copy.Data.get());
  if (!EFI_ERROR(status) && copy.Size <= kSetupNetworkByte) status = EFI_BAD_BUFFER_SIZE;
  return status;
}

struct StackSwitch {
  UINT8 Data[kNetworkStackVarSize] = {};
  UINT32 Attributes = kNewVariableAttributes;
  bool Read = false;
};

StackSwitch ReadStackSwitch() {
  StackSwitch value;
  UINTN size = sizeof(value.Data);
  UINT32 attributes = 0;
  value.Read = !EFI_ERROR(gRT->GetVariable(kNetworkStackVarName, const_cast<EFI_GUID *>(&gNetworkStackVarGuid),
                                           &attributes, &size, value.Data));
  if (value.Read) {
    value.Attributes = attributes;
  } else {
    for (UINT8 &byte : value.Data) byte = 0;
  }
  return value;
}

EFI_STATUS WriteStackSwitch(StackSwitch &value) {
  return gRT->SetVariable(kNetworkStackVarName, const_cast<EFI_GUID *>(&gNetworkStackVarGuid), value.Attributes,
                          sizeof(value.Data), value.Data);
}

EFI_STATUS WriteSetup(SetupCopy &copy) {
  return gRT->SetVariable(kSetupName, const_cast<EFI_GUID *>(&gSetupVariableGuid), copy.Attributes, copy.Size,
                          copy.Data.get());
}

// The stack switch as it was: written back, or removed when there was none.
void PutBack(StackSwitch before) {
  if (before.Read) {
    WriteStackSwitch(before);
    return;
  }
  gRT->SetVariable(kNetworkStackVarName, const_cast<EFI_GUID *>(&gNetworkStackVarGuid), 0, 0, nullptr);
}

// A request that is already there keeps its attributes, which a write
// may not change; a new one is non-volatile with boot-service access.
UINT32 EnterUpdateAttributes() {
  UINT8 value = 0;
  UINTN size = sizeof(value);
  UINT32 attributes = 0;
  const EFI_STATUS status = gRT->GetVariable(const_cast<CHAR16 *>(kEnterUpdateName),
                                             const_cast<EFI_GUID *>(&kEnterUpdateGuid), &attributes, &size, &value);
  return EFI_ERROR(status) ? kEnterUpdateAttributes : attributes;
}

bool Failed(const CHAR8 *step, EFI_STATUS status) {
  DebugTrace(0, "Foyer: network stack switch: %a failed: %r\n", step, status);
  ShowMessageBox(Text(EngineString::InternetUpdateTitle), Text(EngineString::NetworkSettingNotChanged),
                 MessageBoxType::Ok);
  return false;
}

}  // namespace

bool EnsureNetworkStackEnabled() {
  StackSwitch stack = ReadStackSwitch();
  SetupCopy setup;
  const EFI_STATUS setupRead = ReadSetup(setup);
  if (stack.Read && stack.Data[0] == kStackOn && !EFI_ERROR(setupRead) &&
      setup.Data.get()[kSetupNetworkByte] == kSetupNetworkNeeded)
    return true;
  if (ShowMessageBox(Text(EngineString::InternetUpdateTitle), Text(EngineString::EnableNetworkQuestion),
                     MessageBoxType::YesNo) != kMessageBoxFirstButton)
    return false;
  // Nothing is written unless every write can be made from what was read,
  // and a write refused puts back the ones made before it.
  if (EFI_ERROR(setupRead)) return Failed("reading Setup", setupRead);
  const StackSwitch stackBefore = stack;
  const UINT8 networkBefore = setup.Data.get()[kSetupNetworkByte];
  stack.Data[0] = kStackOn;
  EFI_STATUS status = WriteStackSwitch(stack);
  if (EFI_ERROR(status)) return Failed("writing NetworkStackVar", status);
  setup.Data.get()[kSetupNetworkByte] = kSetupNetworkNeeded;
  status = WriteSetup(setup);
  if (EFI_ERROR(status)) {
    PutBack(stackBefore);
    return Failed("writing Setup", status);
  }
  UINT8 enter = kEnterUpdateRequested;
  status = gRT->SetVariable(const_cast<CHAR16 *>(kEnterUpdateName), const_cast<EFI_GUID *>(&kEnterUpdateGuid),
                            EnterUpdateAttributes(), sizeof(enter), &enter);
  if (EFI_ERROR(status)) {
    setup.Data.get()[kSetupNetworkByte] = networkBefore;
    WriteSetup(setup);
    PutBack(stackBefore);
    return Failed("writing EnterLumoUpdate", status);
  }
  DebugTrace(0, "Foyer: network stack switched on, restarting into the flash tool\n");
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  return false;
}
