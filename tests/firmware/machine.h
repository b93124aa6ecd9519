// The simulated firmware: boot and runtime services, the protocol
// database, HII, variables, consoles and firmware volumes of one machine in
// a Linux process. It is strict where real firmware is: a wrong task
// priority, a double free, a stale event or handle is recorded as a
// violation, and any service can be made to fail on demand.
//
// One Machine is one power-on. Variables and volumes live in a Store that
// outlives it, so a test can power the same board on again.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/protocols/console.h"
#include "platform/uefi/protocols/status_code.h"
#include "platform/uefi/system_table.h"
#include "tests/firmware/simulated_hardware.h"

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
  // Adds or replaces the variable; empty data with attributes 0 removes it.
  void Set(std::u16string_view name, const EFI_GUID &guid, UINT32 attributes, std::vector<UINT8> data);
  void Remove(std::u16string_view name, const EFI_GUID &guid);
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

// Thrown by ResetSystem: the machine stops where it is. StartImage catches
// it; a test that calls product code directly catches it itself.
struct ResetRequest : std::exception {
  EFI_RESET_TYPE Type = EfiResetCold;
  EFI_STATUS Status = EFI_SUCCESS;
  std::vector<UINT8> Data;
  const char *what() const noexcept override { return "system reset"; }
};

// The image entry signature: the function an image's entry calls.
using ImageMain = EFI_STATUS(EFIAPI *)(EFI_HANDLE, EFI_SYSTEM_TABLE *);

struct TextOutputState {
  INT32 Attribute = 0;
  INT32 CursorColumn = 0;
  INT32 CursorRow = 0;
  bool CursorVisible = true;
  INT32 Mode = 0;
  size_t Clears = 0;  // ClearScreen calls
};

struct WatchdogSetting {
  UINTN Timeout = 0;  // seconds; 0 = disabled
  UINT64 Code = 0;
};

class Machine {
 public:
  explicit Machine(std::shared_ptr<Store> store = std::make_shared<Store>());
  ~Machine();
  Machine(const Machine &) = delete;
  Machine &operator=(const Machine &) = delete;

  // The machine whose services the boot and runtime tables reach: the one
  // constructed last that is still alive.
  static Machine *Current();

  EFI_SYSTEM_TABLE *SystemTable();
  EFI_BOOT_SERVICES *BootServices();
  EFI_RUNTIME_SERVICES *RuntimeServices();
  std::shared_ptr<Store> GetStore() const;
  // The firmware's own image handle (agent of its internal opens).
  EFI_HANDLE FirmwareImage() const;
  // Uninstalls the firmware's own instance of a protocol (HII, status
  // code, ...) so that a test can install a scripted one in its place.
  void RemoveFirmwareProtocol(const EFI_GUID &protocol);

  // --- Images and volumes -------------------------------------------
  // Installs Firmware Volume 2 over the volume's bytes on a new handle.
  // Returns NULL when the bytes are not a firmware volume.
  EFI_HANDLE AddFirmwareVolume(std::span<const UINT8> volume);
  // A new image handle with Loaded Image (FilePath names the file inside
  // the volume) and, when the file's PE carries an "HII" resource, the HII
  // Package List protocol. hiiPackageList overrides the resource.
  EFI_HANDLE CreateImageHandle(EFI_HANDLE volume, const EFI_GUID &fileName, std::span<const UINT8> hiiPackageList = {});
  // Runs an image entry the way the image's own entry does: records the
  // services, calls main, and on failure runs the destructors. A reset
  // inside ends the image with EFI_ABORTED (see ResetRequested()).
  EFI_STATUS StartImage(EFI_HANDLE image, ImageMain main);
  // Lets LoadImage/StartImage (the boot services) run the file's image:
  // the host cannot execute PE code, so the entry is given here.
  void RegisterImageEntry(const EFI_GUID &fileName, ImageMain main);
  // Lets LoadImage from a buffer (no device path) run main when the buffer
  // holds exactly these bytes. verdict is what LoadImage answers for them:
  // EFI_SECURITY_VIOLATION gives a handle that cannot be started, as an
  // image that Secure Boot refuses; other buffers give EFI_LOAD_ERROR.
  void RegisterImageBytes(std::span<const UINT8> bytes, ImageMain main, EFI_STATUS verdict = EFI_SUCCESS);

  // --- Consoles -----------------------------------------------------
  // Each installs its protocol on a new handle (the graphics output with a
  // device path unless asked otherwise) and fires the notifications.
  EFI_HANDLE AttachGraphicsOutput(UINT32 width = 1024, UINT32 height = 768, bool withDevicePath = true);
  EFI_HANDLE AttachConsoleControl();
  EFI_HANDLE AttachTextOutput();  // also becomes ConOut / ConsoleOutHandle
  EFI_HANDLE AttachTextInput();   // also becomes ConIn / ConsoleInHandle
  EFI_HANDLE AttachCorePointer();
  EFI_HANDLE AttachEdid(std::span<const UINT8> edid);  // EDID Active on a new handle
  void TypeKey(UINT16 scanCode, CHAR16 character, UINT32 shiftState = 0);
  size_t PendingKeys() const;
  // The core pointer's state as the next GetPosition / GetButton read it.
  void SetPointer(INT32 x, INT32 y, INT32 z = 0);
  void QueuePointerButton(CorePointerButton button);
  std::u16string ConsoleText() const;  // everything written to ConOut
  TextOutputState TextOutput() const;
  std::span<const UINT32> Screen() const;  // graphics output frame, 0x00RRGGBB
  UINT32 ScreenWidth() const;
  UINT32 ScreenHeight() const;

  // --- HII ------------------------------------------------------------
  // GetGlyph / StringToImage report EFI_WARN_UNKNOWN_GLYPH for these.
  void MarkGlyphMissing(CHAR16 character);

  // --- Variables ------------------------------------------------------
  // SetVariable of this name fails with EFI_WRITE_PROTECTED.
  void WriteProtectVariable(std::u16string_view name, const EFI_GUID &guid);
  // Called after every SetVariable call with the name and what the call
  // answered, the store already changed: a test counts the writes of a
  // save, or copies the store as power lost at that moment would leave it.
  using VariableWriteWatch = std::function<void(std::u16string_view name, EFI_STATUS status)>;
  void WatchVariableWrites(VariableWriteWatch watch);

  // --- Time -----------------------------------------------------------
  // Advances the virtual clock, firing due timers at their TPL.
  void AdvanceTime(UINT64 hundredNanoseconds);
  UINT64 Now() const;  // virtual clock in 100 ns units since power-on
  // Called when WaitForEvent finds nothing signalled, before the clock is
  // moved to the next timer: a test feeds keys here.
  void SetIdleHandler(std::function<void()> handler);
  // WaitForEvent gives up (a violation) after waiting this long in total.
  void SetWaitLimit(UINT64 hundredNanoseconds);

  // --- Hardware -------------------------------------------------------
  SimulatedHardware &Hardware();

  // --- Faults and inspection -----------------------------------------
  void Inject(const Fault &fault);
  void ClearFaults();
  // Calls of a service (names as for Fault) since power-on or ResetCalls().
  size_t Calls(std::string_view service) const;
  void ResetCalls();
  // Rule breaks seen so far: double frees, unmatched RestoreTPL, waiting
  // above TPL_APPLICATION, closing an unknown event, ...
  const std::vector<std::string> &Violations() const;
  void ClearViolations();
  const std::vector<DebugMessage> &DebugMessages() const;
  // Forgets the messages so far (a run of millions of inputs keeps none).
  void ClearDebugMessages();

  size_t LivePoolBlocks() const;
  size_t LivePages() const;
  size_t OpenEvents() const;
  size_t ProtocolNotifications() const;  // live RegisterProtocolNotify entries
  size_t HiiPackageLists() const;
  std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID &protocol) const;
  void *Interface(EFI_HANDLE handle, const EFI_GUID &protocol) const;
  EFI_TPL CurrentTpl() const;
  bool ResetRequested() const;
  std::optional<ResetRequest> LastReset() const;
  WatchdogSetting Watchdog() const;
  bool BootServicesExited() const;

  class Impl;
  Impl &impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
