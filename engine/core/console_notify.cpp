#include "engine/core/console_notify.h"

#include "engine/core/post_screen.h"
#include "engine/core/post_state.h"
#include "engine/core/util/debug.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/device_path.h"

UINT32 gConsoleBits = 0;
UINT8 gPostScreenStarted = 0;
EFI_GRAPHICS_OUTPUT_PROTOCOL *gGop = nullptr;
CORE_POINTER_PROTOCOL *gCorePointer = nullptr;

namespace {

ConsoleNotifyRecord gGraphicsOutputRecord{
    nullptr, nullptr, ConsoleBit::GraphicsOutput,      &gEfiGraphicsOutputProtocolGuid, true,
    nullptr, nullptr, reinterpret_cast<void **>(&gGop)};
ConsoleNotifyRecord gConsoleControlRecord{
    nullptr, nullptr, ConsoleBit::ConsoleControl, &gEfiConsoleControlProtocolGuid, false, nullptr, nullptr, nullptr};
ConsoleNotifyRecord gTextInputRecord{
    nullptr, nullptr, ConsoleBit::TextInput, &gEfiSimpleTextInProtocolGuid, false, nullptr, nullptr, nullptr};
ConsoleNotifyRecord gTextOutputRecord{
    nullptr, nullptr, ConsoleBit::TextOutput, &gEfiSimpleTextOutProtocolGuid, false, nullptr, nullptr, nullptr};
ConsoleNotifyRecord gPointerRecord{nullptr,
                                   nullptr,
                                   ConsoleBit::Pointer,
                                   &gCorePointerProtocolGuid,
                                   false,
                                   nullptr,
                                   nullptr,
                                   reinterpret_cast<void **>(&gCorePointer)};

ConsoleNotifyRecord *const gConsoleRecords[] = {&gGraphicsOutputRecord, &gConsoleControlRecord, &gTextInputRecord,
                                                &gTextOutputRecord,     &gPointerRecord,        nullptr};

EFI_EVENT gGopReinstallEvent = nullptr;
void *gGopReinstallRegistration = nullptr;

bool HasDevicePath(EFI_HANDLE handle) {
  void *path = nullptr;
  return !EFI_ERROR(gBS->HandleProtocol(handle, &gEfiDevicePathProtocolGuid, &path));
}

bool HasTextInput(EFI_HANDLE handle) {
  void *input = nullptr;
  return handle != nullptr && !EFI_ERROR(gBS->HandleProtocol(handle, &gEfiSimpleTextInProtocolGuid, &input));
}

// The next newly installed handle of the record's protocol that counts for
// it, or NULL.
EFI_HANDLE NextNewHandle(ConsoleNotifyRecord &record) {
  for (;;) {
    UINTN count = 0;
    PoolPtr<EFI_HANDLE> handles;
    EFI_STATUS status = gBS->LocateHandleBuffer(ByRegisterNotify, nullptr, record.Registration, &count, handles.out());
    if (EFI_ERROR(status) || count == 0) return nullptr;
    if (record.NeedsDevicePath && !HasDevicePath(handles[0])) continue;
    return handles[0];
  }
}

// The key protocols live on the console-input handle; a valid one is kept,
// an empty or stale one takes the handle the text input arrived on.
void AdoptConsoleInHandle(EFI_HANDLE inputHandle) {
  if (HasTextInput(gST->ConsoleInHandle)) return;
  gST->ConsoleInHandle = inputHandle;
  gST->Hdr.CRC32 = 0;
  UINT32 crc = 0;
  if (!EFI_ERROR(gBS->CalculateCrc32(gST, gST->Hdr.HeaderSize, &crc))) gST->Hdr.CRC32 = crc;
}

void AddConsoleBit(ConsoleNotifyRecord &record) {
  if (record.Bit != ConsoleBit::TextInput) {
    gConsoleBits |= static_cast<UINT32>(record.Bit);
    return;
  }
  if (gST->ConIn == nullptr) return;
  AdoptConsoleInHandle(record.Handle);
  gConsoleBits |= static_cast<UINT32>(record.Bit);
}

}  // namespace

ConsoleNotifyRecord &ConsoleRecord(ConsoleBit bit) {
  for (ConsoleNotifyRecord *const *record = gConsoleRecords; *record != nullptr; ++record)
    if ((*record)->Bit == bit) return **record;
  return gGraphicsOutputRecord;
}

EFI_STATUS RegisterConsoleNotifications() {
  for (ConsoleNotifyRecord *const *entry = gConsoleRecords; *entry != nullptr; ++entry) {
    // A console that cannot be followed is only missed; the start goes on.
    ConsoleNotifyRecord &record = **entry;
    if (EFI_ERROR(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, ConsoleProtocolNotify, &record, &record.Event))) {
      record.Event = nullptr;
      continue;
    }
    if (EFI_ERROR(gBS->RegisterProtocolNotify(record.ProtocolGuid, record.Event, &record.Registration))) {
      gBS->CloseEvent(record.Event);
      record.Event = nullptr;
      record.Registration = nullptr;
      continue;
    }
    // Picks up a protocol that is already installed.
    gBS->SignalEvent(record.Event);
  }
  EFI_STATUS status =
      gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, GopReinstallNotify, nullptr, &gGopReinstallEvent);
  if (EFI_ERROR(status)) return status;
  status = gBS->RegisterProtocolNotify(&gEfiGraphicsOutputProtocolGuid, gGopReinstallEvent, &gGopReinstallRegistration);
  if (EFI_ERROR(status)) return status;
  gBS->SignalEvent(gGopReinstallEvent);
  return EFI_SUCCESS;
}

void CloseConsoleNotifications() {
  for (ConsoleNotifyRecord *const *entry = gConsoleRecords; *entry != nullptr; ++entry) {
    ConsoleNotifyRecord &record = **entry;
    if (record.Event != nullptr) gBS->CloseEvent(record.Event);
    record.Event = nullptr;
    record.Registration = nullptr;
  }
  if (gGopReinstallEvent != nullptr) gBS->CloseEvent(gGopReinstallEvent);
  gGopReinstallEvent = nullptr;
  gGopReinstallRegistration = nullptr;
}

void EFIAPI ConsoleProtocolNotify(EFI_EVENT, void *context) {
  auto *record = static_cast<ConsoleNotifyRecord *>(context);
  // Once setup or boot has begun, new consoles are no longer tracked.
  if (record == nullptr || PostStateAtLeast(PostState::SetupEntered)) return;
  EFI_HANDLE handle = NextNewHandle(*record);
  if (handle == nullptr) return;
  record->Handle = handle;
  if (EFI_ERROR(gBS->HandleProtocol(handle, record->ProtocolGuid, &record->Interface))) return;
  if (record->InterfaceOut != nullptr) *record->InterfaceOut = record->Interface;

  if ((gConsoleBits & static_cast<UINT32>(record->Bit)) != 0) return;
  AddConsoleBit(*record);
  if ((gConsoleBits & kConsoleCompleteMask) != kConsoleCompleteMask) return;

  if (gSignOnShown == 0) {
    DebugTrace(0, "Foyer: console complete\n");
    ShowSignOnMessage();
  }
  if ((gConsoleBits & kConsoleCompleteMask) == kConsoleCompleteMask && gST->ConIn != nullptr &&
      gPostScreenStarted == 0) {
    StartPostScreen();
    gPostScreenStarted = 1;
  }
}

void EFIAPI GopReinstallNotify(EFI_EVENT, void *) { RelocateGop(); }

// The interface is taken from the handle that has a device path, not the
// first one located: a graphics output without a path is no console.
void RelocateGop() {
  gGop = nullptr;
  UINTN count = 0;
  PoolPtr<EFI_HANDLE> handles;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiGraphicsOutputProtocolGuid, nullptr, &count, handles.out())))
    return;
  for (UINTN i = 0; i < count; ++i) {
    if (!HasDevicePath(handles[i])) continue;
    void *interface = nullptr;
    gGop = EFI_ERROR(gBS->HandleProtocol(handles[i], &gEfiGraphicsOutputProtocolGuid, &interface))
               ? nullptr
               : static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL *>(interface);
    break;
  }
}
