// The machine's inside: the state behind the service tables, shared by the
// files that implement each group of services. The tables' functions carry
// no context, so they reach the machine through Machine::Current().
#pragma once

#include <array>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/protocols/image.h"
#include "tests/firmware/machine.h"

namespace sim {
class Hii;
struct Volume;
struct Consoles;
struct ConsolesDeleter {
  void operator()(Consoles *consoles) const;
};
struct VolumeDeleter {
  void operator()(Volume *volume) const;
};

inline constexpr UINT64 kTicksPerSecond = 10'000'000;  // virtual clock: 100 ns units
inline constexpr UINT64 kTimerTick = 100'000;          // 10 ms, a periodic timer of period 0
inline constexpr UINTN kPageSize = 4096;

struct Event {
  UINT32 Type = 0;
  EFI_TPL NotifyTpl = 0;
  EFI_EVENT_NOTIFY Notify = nullptr;
  void *Context = nullptr;
  std::optional<EFI_GUID> Group;
  bool Signaled = false;
  bool Queued = false;  // notify function pending
  bool Closed = false;
  bool Internal = false;  // the machine's own (not counted by OpenEvents)
  // Timer
  bool TimerActive = false;
  UINT64 TriggerTime = 0;
  UINT64 Period = 0;  // 0: one-shot
  UINT64 Serial = 0;  // creation order
};

struct OpenEntry {
  EFI_HANDLE Agent = nullptr;
  EFI_HANDLE Controller = nullptr;
  UINT32 Attributes = 0;
  UINT32 OpenCount = 0;
};

struct ProtocolInterface {
  EFI_GUID Guid{};
  void *Interface = nullptr;
  std::vector<OpenEntry> Opens;
  UINT64 Serial = 0;  // install order across all handles
};

struct Handle {
  std::vector<std::unique_ptr<ProtocolInterface>> Protocols;  // install order
  bool Deleted = false;
  UINT64 Serial = 0;

  ProtocolInterface *Find(const EFI_GUID &guid) const;
};

struct Registration {
  EFI_GUID Protocol{};
  Event *Target = nullptr;
  // Handles not yet returned by ByRegisterNotify: a registration starts
  // with the interfaces already installed, oldest first, then takes each
  // new one as it arrives.
  std::deque<Handle *> Pending;
  bool Live = true;
};

struct PoolBlock {
  size_t Size = 0;
  EFI_MEMORY_TYPE Type = EfiBootServicesData;
};

struct PageBlock {
  UINTN Pages = 0;
  EFI_MEMORY_TYPE Type = EfiBootServicesData;
};

struct ActiveFault {
  std::string Service;
  int Countdown = 1;  // 0: every call
  EFI_STATUS Status = EFI_OUT_OF_RESOURCES;
  std::optional<EFI_GUID> Protocol;
};

// An image handle's Loaded Image and what the machine keeps beside it.
struct ImageRecord {
  EFI_LOADED_IMAGE_PROTOCOL Loaded{};
  std::vector<UINT8> FilePath;        // device path bytes Loaded.FilePath points at
  std::vector<UINT8> HiiPackageList;  // what the HII Package List protocol points at
  ImageMain Main = nullptr;
  bool Started = false;
};

// How an image ended: its return or its Exit call.
struct ImageExit {
  EFI_STATUS Status = EFI_SUCCESS;
  UINTN DataSize = 0;
  CHAR16 *Data = nullptr;
};

inline constexpr EFI_GUID kExitBootServicesGroup = {
    0x27ABF055, 0xB1B8, 0x4C26, {0x80, 0x48, 0x74, 0x8F, 0x37, 0xBA, 0xA2, 0xDF}};

class Machine::Impl {
 public:
  Impl(Machine &owner, std::shared_ptr<Store> store);
  ~Impl();

  // Every service entry starts here: counts the call, checks the task
  // priority the service allows, and returns the status of an injected
  // fault when one is due.
  std::optional<EFI_STATUS> Enter(std::string_view service, EFI_TPL maxTpl, const EFI_GUID *protocol = nullptr);
  // The same for runtime services, which stay callable after ExitBootServices.
  std::optional<EFI_STATUS> EnterRuntime(std::string_view service, EFI_TPL maxTpl, const EFI_GUID *protocol = nullptr);
  void Violation(std::string text);

  // Pool, shared by the services that hand out buffers.
  void *Allocate(size_t size, EFI_MEMORY_TYPE type = EfiBootServicesData);
  EFI_STATUS Free(void *buffer);
  UINTN MemoryMapKey() const;  // changes with every allocation and free

  // Events and time.
  Event *FindEvent(EFI_EVENT event) const;
  EFI_STATUS NewEvent(UINT32 type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void *context, const EFI_GUID *group,
                      EFI_EVENT *out);
  void CloseEventNow(Event *event);
  void Signal(Event *event);
  void SignalGroup(const EFI_GUID &group);
  void QueueNotify(Event *event);
  // Runs queued notify functions whose TPL is above `level`, highest first.
  void Dispatch(EFI_TPL level);
  void SetTpl(EFI_TPL tpl);
  EFI_STATUS Check(Event *event);
  void Advance(UINT64 ticks);
  std::optional<UINT64> NextTimer() const;

  // Protocol database.
  Handle *FindHandle(EFI_HANDLE handle) const;
  bool IsStale(EFI_HANDLE handle) const;
  Handle *NewHandle();
  void DeleteHandle(Handle *handle);
  EFI_STATUS Install(EFI_HANDLE *handle, const EFI_GUID &guid, void *interface);
  EFI_STATUS Uninstall(EFI_HANDLE handle, const EFI_GUID &guid, void *interface);
  void NotifyInstalled(Handle *handle, const EFI_GUID &guid);
  std::vector<Handle *> Live() const;
  // Installs a protocol for the firmware itself (no fault, no count).
  EFI_HANDLE InstallInternal(EFI_HANDLE handle, const EFI_GUID &guid, void *interface);

  // Images: runs main as the image's entry would; Exit lands here too.
  ImageExit RunImage(EFI_HANDLE image, ImageMain main);
  // The "HII" resource of the PE in the volume's file, or nothing.
  std::vector<UINT8> ImageHiiResource(EFI_HANDLE volume, const EFI_GUID &fileName);

  void UpdateConfigurationTable();
  void UpdateTableCrcs();

  Machine &owner_;
  std::shared_ptr<Store> store_;

  EFI_SYSTEM_TABLE systemTable_{};
  EFI_BOOT_SERVICES bootServices_{};
  EFI_RUNTIME_SERVICES runtimeServices_{};
  std::u16string vendor_ = u"Foyer simulated firmware";
  std::vector<EFI_CONFIGURATION_TABLE> configuration_;

  // Inspection
  std::vector<std::string> violations_;
  std::vector<DebugMessage> debugMessages_;
  std::map<std::string, size_t, std::less<>> calls_;
  std::vector<ActiveFault> faults_;

  // Memory
  std::map<void *, PoolBlock> pool_;
  // The blocks freed last, so that freeing one again is told apart from
  // freeing what the pool never gave. A fixed ring: a record of every
  // block ever freed would grow the host's heap on and on, and freeing a
  // block long after is still caught, as memory the pool did not give.
  static constexpr size_t kFreedPoolRecords = 4096;
  std::array<void *, kFreedPoolRecords> freedPool_{};
  size_t freedPoolNext_ = 0;
  std::map<EFI_PHYSICAL_ADDRESS, PageBlock> pages_;
  UINTN memoryChanges_ = 0;

  // TPL, events, time
  EFI_TPL tpl_ = TPL_APPLICATION;
  std::vector<std::unique_ptr<Event>> events_;  // closed ones stay, marked, so stale use is seen
  std::map<EFI_EVENT, Event *> liveEvents_;
  std::deque<Event *> notifyQueue_;
  UINT64 now_ = 0;
  UINT64 eventSerial_ = 0;
  std::function<void()> idleHandler_;
  UINT64 waitLimit_ = 3600 * kTicksPerSecond;
  UINT64 waited_ = 0;
  bool dispatching_ = false;

  // Protocols
  std::vector<std::unique_ptr<Handle>> handles_;  // creation order; deleted ones stay, marked
  std::map<EFI_HANDLE, Handle *> liveHandles_;
  std::vector<std::unique_ptr<Registration>> registrations_;
  UINT64 handleSerial_ = 0;
  UINT64 interfaceSerial_ = 0;
  EFI_HANDLE firmwareImage_ = nullptr;

  // Images
  std::map<EFI_HANDLE, std::unique_ptr<ImageRecord>> images_;
  std::vector<std::pair<EFI_GUID, ImageMain>> imageEntries_;
  struct ImageBytes {
    std::vector<UINT8> Bytes;
    ImageMain Main = nullptr;
    EFI_STATUS Verdict = EFI_SUCCESS;
  };
  std::vector<ImageBytes> imageBytes_;
  std::vector<EFI_HANDLE> runningImages_;

  // Runtime
  std::vector<std::pair<std::u16string, EFI_GUID>> writeProtected_;
  Machine::VariableWriteWatch variableWriteWatch_;
  EFI_TIME timeBase_{2024, 1, 1, 0, 0, 0, 0, 0, 2047, 0, 0};  // wall time at now_ == timeBaseAt_
  UINT64 timeBaseAt_ = 0;
  bool wakeupEnabled_ = false;
  EFI_TIME wakeupTime_{};
  std::optional<ResetRequest> reset_;
  UINT64 monotonic_ = 0;
  WatchdogSetting watchdog_;
  bool exited_ = false;

  // Status code
  EFI_STATUS_CODE_PROTOCOL statusCode_{};
  EFI_RSC_HANDLER_PROTOCOL rscHandler_{};
  std::vector<std::pair<EFI_RSC_HANDLER_CALLBACK, EFI_TPL>> rscListeners_;

  SimulatedHardware hardware_;
  std::unique_ptr<Hii> hii_;
  std::unique_ptr<Consoles, ConsolesDeleter> consoles_;
  std::vector<std::unique_ptr<Volume, VolumeDeleter>> volumes_;
};

// The current machine's inside; a service called with no machine alive is
// a test bug and aborts.
Machine::Impl &Current();

// Fills the boot and runtime tables (boot_services.cpp, runtime_services.cpp).
void FillBootServices(EFI_BOOT_SERVICES &table);
void FillRuntimeServices(EFI_RUNTIME_SERVICES &table);
void InstallStatusCode(Machine::Impl &machine);

// Calls an image's entry function through the image entry of the platform
// layer when it is built, so services are recorded as on a real board.
EFI_STATUS CallImageEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE *systemTable, ImageMain main);

UINT32 Crc32(const void *data, size_t size);
size_t DevicePathSize(const EFI_DEVICE_PATH_PROTOCOL *path);  // with the end node
std::string GuidText(const EFI_GUID &guid);

}  // namespace sim
