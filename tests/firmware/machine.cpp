// Power-on and power-off of the simulated machine, its inspection calls,
// the fault table and the call counters.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <array>

#include "tests/firmware/hii.h"
#include "tests/firmware/machine_impl.h"

namespace sim {
namespace {

constexpr UINT64 kSystemTableSignature = 0x5453595320494249ULL;      // "IBI SYST"
constexpr UINT64 kBootServicesSignature = 0x56524553544f4f42ULL;     // "BOOTSERV"
constexpr UINT64 kRuntimeServicesSignature = 0x56524553544e5552ULL;  // "RUNTSERV"
// The major version is in the upper 16 bits and the minor, times ten, in the lower: 2.7 is
// 0x00020046.
constexpr UINT32 kUefiRevision = (2 << 16) | 70;

std::vector<Machine *> gMachines;  // alive, in construction order

}  // namespace

// --- Store -------------------------------------------------------------

const StoredVariable *Store::Find(std::u16string_view name, const EFI_GUID &guid) const {
  // The result points into Variables, so it is valid only until a variable is added or removed.
  for (const StoredVariable &variable : Variables)
    if (variable.Name == name && variable.Guid == guid) return &variable;
  return nullptr;
}

void Store::Set(std::u16string_view name, const EFI_GUID &guid, UINT32 attributes, std::vector<UINT8> data) {
  // Deletes only when both are zero. Empty data with attributes set is stored as an empty
  // variable.
  if (attributes == 0 && data.empty()) {
    Remove(name, guid);
    return;
  }
  // An existing variable is changed in place and keeps its position in the list; a new one goes to
  // the end.
  for (StoredVariable &variable : Variables) {
    if (variable.Name == name && variable.Guid == guid) {
      variable.Attributes = attributes;
      variable.Data = std::move(data);
      return;
    }
  }
  Variables.push_back({std::u16string(name), guid, attributes, std::move(data)});
}

void Store::Remove(std::u16string_view name, const EFI_GUID &guid) {
  std::erase_if(Variables, [&](const StoredVariable &v) { return v.Name == name && v.Guid == guid; });
}

// --- Helpers -----------------------------------------------------------

UINT32 Crc32(const void *data, size_t size) {
  // Built once, on the first call. Each entry is the effect of one byte pushed through eight steps
  // of the bit-reversed CRC-32 polynomial.
  static const auto table = [] {
    std::array<UINT32, 256> t{};
    for (UINT32 i = 0; i < 256; ++i) {
      UINT32 c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  UINT32 crc = 0xFFFFFFFFu;
  const auto *bytes = static_cast<const UINT8 *>(data);
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  // The final inversion undoes the starting value for empty input, so a size of 0 gives 0. The
  // text "123456789" gives 0xCBF43926.
  return crc ^ 0xFFFFFFFFu;
}

// Walks the nodes from header to header and returns the total length, the end node included. The
// path 7F FF 04 00 gives 4. The path must not be null.
size_t DevicePathSize(const EFI_DEVICE_PATH_PROTOCOL *path) {
  const auto *bytes = reinterpret_cast<const UINT8 *>(path);
  size_t offset = 0;
  for (;;) {
    const UINT8 type = bytes[offset];
    const UINT8 subType = bytes[offset + 1];
    // Put together from single bytes because a node may start at an odd address.
    const UINT16 length = static_cast<UINT16>(bytes[offset + 2] | (bytes[offset + 3] << 8));
    // A node is at least as long as its 4-byte header. Without this check a length of 0 would keep
    // the loop on the same node forever.
    if (length < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return 0;  // malformed
    offset += length;
    // Both bytes are checked because an end node of another subtype closes only one instance and
    // more nodes follow.
    if (type == END_DEVICE_PATH_TYPE && subType == END_ENTIRE_DEVICE_PATH_SUBTYPE) return offset;
  }
}

std::string GuidText(const EFI_GUID &g) {
  // The text form has 36 characters, 37 with the terminator.
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

// Services are plain functions that get no machine, so they find it here. With none powered on
// there is nothing to refer to, and the process stops with a message.
Machine::Impl &Current() {
  Machine *machine = Machine::Current();
  if (machine == nullptr) {
    std::fprintf(stderr, "simulated firmware: a service was called with no machine powered on\n");
    std::abort();
  }
  return machine->impl();
}

// --- Impl --------------------------------------------------------------

ProtocolInterface *Handle::Find(const EFI_GUID &guid) const {
  // Null when the handle lacks the protocol. The handle keeps ownership of the entry.
  for (const auto &protocol : Protocols)
    if (protocol->Guid == guid) return protocol.get();
  return nullptr;
}

Machine::Impl::Impl(Machine &owner, std::shared_ptr<Store> store)
    : owner_(owner), store_(std::move(store)), hardware_(owner) {
  // Volatile variables do not outlive the power-on that made them.
  std::erase_if(store_->Variables,
                [](const StoredVariable &v) { return (v.Attributes & EFI_VARIABLE_NON_VOLATILE) == 0; });

  FillBootServices(bootServices_);
  FillRuntimeServices(runtimeServices_);
  // The two zeros at the end are the checksum and the reserved field. The checksum is filled in at
  // the end of the constructor.
  bootServices_.Hdr = {kBootServicesSignature, kUefiRevision, sizeof(EFI_BOOT_SERVICES), 0, 0};
  runtimeServices_.Hdr = {kRuntimeServicesSignature, kUefiRevision, sizeof(EFI_RUNTIME_SERVICES), 0, 0};
  systemTable_.Hdr = {kSystemTableSignature, kUefiRevision, sizeof(EFI_SYSTEM_TABLE), 0, 0};
  systemTable_.FirmwareVendor = vendor_.data();
  systemTable_.FirmwareRevision = 0x00010000;
  systemTable_.BootServices = &bootServices_;
  systemTable_.RuntimeServices = &runtimeServices_;
  // Has to stay last: it computes the checksums, which would be stale if a table field were set
  // afterwards.
  UpdateConfigurationTable();
}

// Releases the memory that the code under test did not give back, so a leak in it ends with the
// machine.
Machine::Impl::~Impl() {
  for (auto &[buffer, block] : pool_) std::free(buffer);
  for (auto &[address, block] : pages_) std::free(reinterpret_cast<void *>(address));
}

// Each checksum covers its own field, so that field is zeroed first. Call this after any change to
// a table.
void Machine::Impl::UpdateTableCrcs() {
  bootServices_.Hdr.CRC32 = 0;
  bootServices_.Hdr.CRC32 = Crc32(&bootServices_, sizeof bootServices_);
  runtimeServices_.Hdr.CRC32 = 0;
  runtimeServices_.Hdr.CRC32 = Crc32(&runtimeServices_, sizeof runtimeServices_);
  systemTable_.Hdr.CRC32 = 0;
  systemTable_.Hdr.CRC32 = Crc32(&systemTable_, sizeof systemTable_);
}

// Has to run after every change to configuration_, since growing the vector can move its data and
// leave the system table with an old pointer.
void Machine::Impl::UpdateConfigurationTable() {
  systemTable_.NumberOfTableEntries = configuration_.size();
  systemTable_.ConfigurationTable = configuration_.empty() ? nullptr : configuration_.data();
  UpdateTableCrcs();
}

void Machine::Impl::Violation(std::string text) { violations_.push_back(std::move(text)); }

// For boot services, which end with ExitBootServices. A late call is noted as a violation but
// still goes on. A returned value is the status of an injected fault; nullopt means there is none.
std::optional<EFI_STATUS> Machine::Impl::Enter(std::string_view service, EFI_TPL maxTpl, const EFI_GUID *protocol) {
  if (exited_) Violation(std::string(service) + " called after ExitBootServices");
  return EnterRuntime(service, maxTpl, protocol);
}

std::optional<EFI_STATUS> Machine::Impl::EnterRuntime(std::string_view service, EFI_TPL maxTpl,
                                                      const EFI_GUID *protocol) {
  // Calls that end in a fault are counted as well. The name is copied into a string only the first
  // time a service is seen.
  auto counter = calls_.find(service);
  if (counter == calls_.end()) counter = calls_.emplace(std::string(service), 0).first;
  ++counter->second;
  // A TPL that is too high is only recorded; it does not make the call fail.
  if (tpl_ > maxTpl)
    Violation(std::string(service) + " called at TPL " + std::to_string(tpl_) + " (allowed up to " +
              std::to_string(maxTpl) + ")");
  for (auto fault = faults_.begin(); fault != faults_.end(); ++fault) {
    if (fault->Service != service) continue;
    // A fault tied to a protocol matches only calls that name that protocol; one without a
    // protocol matches every call of the service.
    if (fault->Protocol && (protocol == nullptr || !(*protocol == *fault->Protocol))) continue;
    // A countdown of 0 means the fault stays and hits each matching call.
    if (fault->Countdown == 0) return fault->Status;
    // With a countdown of 3, two matching calls pass and the third fails, after which the fault is
    // gone. While it has not run out, the search goes on, so several faults can count the same
    // call.
    if (--fault->Countdown == 0) {
      // Copied out first because the erase below destroys the entry.
      const EFI_STATUS status = fault->Status;
      faults_.erase(fault);
      return status;
    }
  }
  return std::nullopt;
}

// --- Machine -----------------------------------------------------------

Machine::Machine(std::shared_ptr<Store> store) : impl_(std::make_unique<Impl>(*this, std::move(store))) {
  // Has to come before the setup below, so that services called during it find this machine
  // through Current.
  gMachines.push_back(this);
  impl_->firmwareImage_ = CreateImageHandle(nullptr, EFI_GUID{});
  InstallStatusCode(*impl_);
  impl_->hii_ = std::make_unique<Hii>(*this);
  impl_->hii_->Install();
  // Volumes are kept in the store, so a new machine on the same store gets them again.
  for (const std::vector<UINT8> &volume : impl_->store_->Volumes) AddFirmwareVolume(volume);
}

// Erases by value, not from the end, so machines may be destroyed in any order.
Machine::~Machine() { std::erase(gMachines, this); }

// The machine powered on last. When it is destroyed, the one built before it becomes current
// again.
Machine *Machine::Current() { return gMachines.empty() ? nullptr : gMachines.back(); }

EFI_SYSTEM_TABLE *Machine::SystemTable() { return &impl_->systemTable_; }
EFI_BOOT_SERVICES *Machine::BootServices() { return &impl_->bootServices_; }
EFI_RUNTIME_SERVICES *Machine::RuntimeServices() { return &impl_->runtimeServices_; }
std::shared_ptr<Store> Machine::GetStore() const { return impl_->store_; }
EFI_HANDLE Machine::FirmwareImage() const { return impl_->firmwareImage_; }

// Takes the protocol off every live handle that has it, except where it is still open, since
// removing it there would pull it from under its user.
void Machine::RemoveFirmwareProtocol(const EFI_GUID &protocol) {
  for (Handle *handle : impl_->Live())
    if (ProtocolInterface *p = handle->Find(protocol); p != nullptr && p->Opens.empty())
      impl_->Uninstall(handle, protocol, p->Interface);
}

void Machine::WriteProtectVariable(std::u16string_view name, const EFI_GUID &guid) {
  impl_->writeProtected_.emplace_back(std::u16string(name), guid);
}

void Machine::WatchVariableWrites(VariableWriteWatch watch) { impl_->variableWriteWatch_ = std::move(watch); }

// Times are in units of 100 ns, so 10,000,000 is one second.
void Machine::AdvanceTime(UINT64 hundredNanoseconds) { impl_->Advance(hundredNanoseconds); }
UINT64 Machine::Now() const { return impl_->now_; }
void Machine::SetIdleHandler(std::function<void()> handler) { impl_->idleHandler_ = std::move(handler); }
void Machine::SetWaitLimit(UINT64 hundredNanoseconds) { impl_->waitLimit_ = hundredNanoseconds; }

SimulatedHardware &Machine::Hardware() { return impl_->hardware_; }

void Machine::Inject(const Fault &fault) {
  // Occurrence becomes the countdown: 1 fails the next matching call, 0 fails each one until
  // ClearFaults.
  ActiveFault active{fault.Service, fault.Occurrence, fault.Status, std::nullopt};
  // The GUID is copied, so the caller's need not outlive this call.
  if (fault.Protocol != nullptr) active.Protocol = *fault.Protocol;
  impl_->faults_.push_back(std::move(active));
}

void Machine::ClearFaults() { impl_->faults_.clear(); }

size_t Machine::Calls(std::string_view service) const {
  auto counter = impl_->calls_.find(service);
  // A service that has not been called since the last reset has no entry and counts as 0.
  return counter == impl_->calls_.end() ? 0 : counter->second;
}

void Machine::ResetCalls() { impl_->calls_.clear(); }
const std::vector<std::string> &Machine::Violations() const { return impl_->violations_; }
void Machine::ClearViolations() { impl_->violations_.clear(); }
const std::vector<DebugMessage> &Machine::DebugMessages() const { return impl_->debugMessages_; }
void Machine::ClearDebugMessages() { impl_->debugMessages_.clear(); }
// Counts blocks, not bytes.
size_t Machine::LivePoolBlocks() const { return impl_->pool_.size(); }
size_t Machine::LivePages() const { return impl_->pages_.size(); }
size_t Machine::OpenEvents() const {
  size_t open = 0;
  // Events marked as internal are left out of the count.
  for (const auto &[handle, event] : impl_->liveEvents_) open += event->Internal ? 0 : 1;
  return open;
}

size_t Machine::ProtocolNotifications() const {
  size_t live = 0;
  // Ended registrations can still be in the list, so the size of the list would be too high.
  for (const auto &registration : impl_->registrations_) live += registration->Live ? 1 : 0;
  return live;
}

std::vector<EFI_HANDLE> Machine::HandlesWith(const EFI_GUID &protocol) const {
  std::vector<EFI_HANDLE> found;
  for (Handle *handle : impl_->Live())
    if (handle->Find(protocol) != nullptr) found.push_back(handle);
  return found;
}

// Null can mean an unknown handle, a missing protocol or one installed with a null interface.
// HandlesWith tells the last two apart.
void *Machine::Interface(EFI_HANDLE handle, const EFI_GUID &protocol) const {
  Handle *h = impl_->FindHandle(handle);
  if (h == nullptr) return nullptr;
  ProtocolInterface *p = h->Find(protocol);
  return p == nullptr ? nullptr : p->Interface;
}

EFI_TPL Machine::CurrentTpl() const { return impl_->tpl_; }
bool Machine::ResetRequested() const { return impl_->reset_.has_value(); }
std::optional<ResetRequest> Machine::LastReset() const { return impl_->reset_; }
WatchdogSetting Machine::Watchdog() const { return impl_->watchdog_; }
bool Machine::BootServicesExited() const { return impl_->exited_; }

}  // namespace sim
