// The simulated firmware: boot and runtime services, the protocol
// database, HII, variables, consoles and firmware volumes of one machine in
// a Linux process. It is strict where real firmware is: a wrong task
// priority, a double free, a stale event or handle is recorded as a
// violation, and any service can be made to fail on demand.
//
// One Machine is one power-on. Variables and volumes live in a Store that
// outlives it, so a test can power the same board on again.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/uefi/system_table.h"

namespace sim {

// What survives a power cycle: the variable store and the firmware volumes.
struct StoredVariable {
  std::u16string Name;
  EFI_GUID Guid{};
  UINT32 Attributes = 0;
  std::vector<UINT8> Data;
};

class Store {
 public:
  std::vector<StoredVariable> Variables;
  std::vector<std::vector<UINT8>> Volumes;  // firmware volume images

  const StoredVariable *Find(std::u16string_view name, const EFI_GUID &guid) const;
  void Set(std::u16string_view name, const EFI_GUID &guid, UINT32 attributes, std::vector<UINT8> data);
};

// A service that can be made to fail. Names follow the service table
// members ("AllocatePool", "InstallProtocolInterface", "CreateEvent", ...)
// and the protocol members the simulation provides ("NewPackageList", ...).
struct Fault {
  std::string Service;
  // Fail the Nth call from now (1 = the next call); 0 fails every call.
  int Occurrence = 1;
  EFI_STATUS Status = EFI_OUT_OF_RESOURCES;
  // When set, only calls about this protocol count.
  const EFI_GUID *Protocol = nullptr;
};

struct DebugMessage {
  EFI_STATUS_CODE_TYPE Type = 0;
  UINT32 Value = 0;
  std::string Text;  // the ASCII text of a string-data record
};

class Machine {
 public:
  explicit Machine(std::shared_ptr<Store> store = std::make_shared<Store>());
  ~Machine();
  Machine(const Machine &) = delete;
  Machine &operator=(const Machine &) = delete;

  EFI_SYSTEM_TABLE *SystemTable();
  std::shared_ptr<Store> GetStore() const;

  // --- Images and volumes -------------------------------------------
  // Installs Firmware Volume 2 over the volume's bytes on a new handle.
  EFI_HANDLE AddFirmwareVolume(std::span<const UINT8> volume);
  // A new image handle with Loaded Image (FilePath names the file inside
  // the volume) and, when the file's PE carries an "HII" resource, the HII
  // Package List protocol. hiiPackageList overrides the resource.
  EFI_HANDLE CreateImageHandle(EFI_HANDLE volume, const EFI_GUID &fileName,
                               std::span<const UINT8> hiiPackageList = {});
  // Runs an image entry the way the image's own entry does: records the
  // services, calls main, and on failure runs the destructors.
  EFI_STATUS StartImage(EFI_HANDLE image, EFI_STATUS(EFIAPI *main)(EFI_HANDLE, EFI_SYSTEM_TABLE *));

  // --- Consoles -----------------------------------------------------
  // Each installs its protocol on a new handle (the graphics output with a
  // device path unless asked otherwise) and fires the notifications.
  EFI_HANDLE AttachGraphicsOutput(UINT32 width = 1024, UINT32 height = 768, bool withDevicePath = true);
  EFI_HANDLE AttachConsoleControl();
  EFI_HANDLE AttachTextOutput();     // also becomes ConOut / ConsoleOutHandle
  EFI_HANDLE AttachTextInput();      // also becomes ConIn / ConsoleInHandle
  EFI_HANDLE AttachCorePointer();
  void TypeKey(UINT16 scanCode, CHAR16 character, UINT32 shiftState = 0);
  std::u16string ConsoleText() const;            // everything written to ConOut
  std::span<const UINT32> Screen() const;        // graphics output frame, 0x00RRGGBB
  UINT32 ScreenWidth() const;
  UINT32 ScreenHeight() const;

  // --- Time -----------------------------------------------------------
  // Advances the virtual clock, firing due timers at their TPL.
  void AdvanceTime(UINT64 hundredNanoseconds);

  // --- Faults and inspection -----------------------------------------
  void Inject(const Fault &fault);
  void ClearFaults();
  // Rule breaks seen so far: double frees, unmatched RestoreTPL, waiting
  // above TPL_APPLICATION, closing an unknown event, ...
  const std::vector<std::string> &Violations() const;
  const std::vector<DebugMessage> &DebugMessages() const;

  size_t LivePoolBlocks() const;
  size_t OpenEvents() const;
  size_t ProtocolNotifications() const;  // live RegisterProtocolNotify entries
  size_t HiiPackageLists() const;
  std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID &protocol) const;
  void *Interface(EFI_HANDLE handle, const EFI_GUID &protocol) const;
  EFI_TPL CurrentTpl() const;
  bool ResetRequested() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
