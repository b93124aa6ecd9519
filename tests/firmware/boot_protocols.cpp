// The protocol database: handles and their interfaces, the open-protocol
// bookkeeping, install notifications and the locate services.
#include <algorithm>
#include <cstring>

#include "tests/firmware/boot_services.h"

namespace sim {
namespace {

constexpr UINT32 kByDriverOrExclusive = EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE;

// Looks a handle up; a handle that existed and was deleted is a violation.
Handle *Lookup(Machine::Impl &m, EFI_HANDLE handle, const char *service) {
  Handle *found = m.FindHandle(handle);
  if (found == nullptr && m.IsStale(handle)) m.Violation(std::string(service) + " of a handle that no longer exists");
  return found;
}

bool OpenedByDriver(const ProtocolInterface &protocol) {
  for (const OpenEntry &open : protocol.Opens)
    if ((open.Attributes & kByDriverOrExclusive) != 0) return true;
  return false;
}

EFI_STATUS EFIAPI InstallProtocolInterface(EFI_HANDLE *handle, const EFI_GUID *protocol, EFI_INTERFACE_TYPE type,
                                           void *interface) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("InstallProtocolInterface", TPL_NOTIFY, protocol)) return *fault;
  if (handle == nullptr || protocol == nullptr || type != EFI_NATIVE_INTERFACE) return EFI_INVALID_PARAMETER;
  return m.Install(handle, *protocol, interface);
}

EFI_STATUS EFIAPI UninstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID *protocol, void *interface) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("UninstallProtocolInterface", TPL_NOTIFY, protocol)) return *fault;
  if (protocol == nullptr) return EFI_INVALID_PARAMETER;
  if (Lookup(m, handle, "UninstallProtocolInterface") == nullptr) return EFI_INVALID_PARAMETER;
  return m.Uninstall(handle, *protocol, interface);
}

EFI_STATUS EFIAPI ReinstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID *protocol, void *oldInterface,
                                             void *newInterface) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("ReinstallProtocolInterface", TPL_NOTIFY, protocol)) return *fault;
  if (protocol == nullptr) return EFI_INVALID_PARAMETER;
  Handle *h = Lookup(m, handle, "ReinstallProtocolInterface");
  if (h == nullptr) return EFI_INVALID_PARAMETER;
  ProtocolInterface *p = h->Find(*protocol);
  if (p == nullptr || p->Interface != oldInterface) return EFI_NOT_FOUND;
  if (OpenedByDriver(*p)) return EFI_ACCESS_DENIED;
  p->Interface = newInterface;
  p->Serial = ++m.interfaceSerial_;
  m.NotifyInstalled(h, *protocol);
  return EFI_SUCCESS;
}

// Nodes of a device path before its end node, as (offset, length) pairs.
std::vector<std::pair<size_t, size_t>> Nodes(const EFI_DEVICE_PATH_PROTOCOL *path) {
  std::vector<std::pair<size_t, size_t>> nodes;
  const auto *bytes = reinterpret_cast<const UINT8 *>(path);
  size_t offset = 0;
  for (;;) {
    const size_t length = bytes[offset + 2] | (bytes[offset + 3] << 8);
    if (bytes[offset] == END_DEVICE_PATH_TYPE || length < sizeof(EFI_DEVICE_PATH_PROTOCOL)) break;
    nodes.emplace_back(offset, length);
    offset += length;
  }
  return nodes;
}

// Bytes of the whole nodes that `prefix` and `path` share at their start, if
// all of prefix's nodes match.
std::optional<size_t> PrefixLength(const EFI_DEVICE_PATH_PROTOCOL *prefix, const EFI_DEVICE_PATH_PROTOCOL *path) {
  const auto a = Nodes(prefix);
  const auto b = Nodes(path);
  if (a.size() > b.size()) return std::nullopt;
  const auto *pa = reinterpret_cast<const UINT8 *>(prefix);
  const auto *pb = reinterpret_cast<const UINT8 *>(path);
  size_t bytes = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].second != b[i].second || std::memcmp(pa + a[i].first, pb + b[i].first, a[i].second) != 0)
      return std::nullopt;
    bytes += a[i].second;
  }
  return bytes;
}

EFI_STATUS EFIAPI LocateDevicePath(const EFI_GUID *protocol, EFI_DEVICE_PATH_PROTOCOL **devicePath,
                                   EFI_HANDLE *device) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("LocateDevicePath", TPL_NOTIFY, protocol)) return *fault;
  if (protocol == nullptr || devicePath == nullptr || *devicePath == nullptr || device == nullptr)
    return EFI_INVALID_PARAMETER;
  return FindDevicePath(m, *protocol, devicePath, device);
}

// Reads the (GUID, interface) pairs of a variadic call, up to the NULL GUID.
std::vector<std::pair<const EFI_GUID *, void *>> ReadPairs(__builtin_ms_va_list &args) {
  std::vector<std::pair<const EFI_GUID *, void *>> pairs;
  for (;;) {
    // The analyser does not follow an ms_abi list handed in by reference.
    const EFI_GUID *guid = __builtin_va_arg(args, const EFI_GUID *);  // NOLINT(clang-analyzer-valist.Uninitialized)
    if (guid == nullptr) break;
    void *interface = __builtin_va_arg(args, void *);
    pairs.emplace_back(guid, interface);
  }
  return pairs;
}

const EFI_GUID *FirstMatching(const std::vector<std::pair<const EFI_GUID *, void *>> &pairs, const Machine::Impl &m,
                              std::string_view service) {
  // A fault tied to one protocol matches a call that installs it among others.
  for (const ActiveFault &fault : m.faults_)
    if (fault.Service == service && fault.Protocol)
      for (const auto &[guid, interface] : pairs)
        if (*guid == *fault.Protocol) return guid;
  return pairs.empty() ? nullptr : pairs.front().first;
}

EFI_STATUS EFIAPI InstallMultipleProtocolInterfaces(EFI_HANDLE *handle, ...) {
  Machine::Impl &m = Current();
  __builtin_ms_va_list args;
  __builtin_ms_va_start(args, handle);
  const auto pairs = ReadPairs(args);
  __builtin_ms_va_end(args);
  if (auto fault = m.Enter("InstallMultipleProtocolInterfaces", TPL_NOTIFY,
                           FirstMatching(pairs, m, "InstallMultipleProtocolInterfaces")))
    return *fault;
  if (handle == nullptr) return EFI_INVALID_PARAMETER;
  if (*handle != nullptr && Lookup(m, *handle, "InstallMultipleProtocolInterfaces") == nullptr)
    return EFI_INVALID_PARAMETER;
  for (const auto &[guid, interface] : pairs) {
    // A device path that some handle already carries would make a second
    // device with the same path.
    if (*guid == gEfiDevicePathProtocolGuid && interface != nullptr) {
      EFI_DEVICE_PATH_PROTOCOL *path = static_cast<EFI_DEVICE_PATH_PROTOCOL *>(interface);
      EFI_HANDLE existing = nullptr;
      if (FindDevicePath(m, gEfiDevicePathProtocolGuid, &path, &existing) == EFI_SUCCESS &&
          DevicePathSize(path) == sizeof(EFI_DEVICE_PATH_PROTOCOL))
        return EFI_ALREADY_STARTED;
    }
  }
  const EFI_HANDLE original = *handle;
  size_t installed = 0;
  EFI_STATUS status = EFI_SUCCESS;
  for (const auto &[guid, interface] : pairs) {
    status = m.Install(handle, *guid, interface);
    if (EFI_ERROR(status)) break;
    ++installed;
  }
  if (EFI_ERROR(status)) {
    for (size_t i = installed; i-- > 0;) m.Uninstall(*handle, *pairs[i].first, pairs[i].second);
    *handle = original;
  }
  return status;
}

EFI_STATUS EFIAPI UninstallMultipleProtocolInterfaces(EFI_HANDLE handle, ...) {
  Machine::Impl &m = Current();
  __builtin_ms_va_list args;
  __builtin_ms_va_start(args, handle);
  const auto pairs = ReadPairs(args);
  __builtin_ms_va_end(args);
  if (auto fault = m.Enter("UninstallMultipleProtocolInterfaces", TPL_NOTIFY,
                           FirstMatching(pairs, m, "UninstallMultipleProtocolInterfaces")))
    return *fault;
  if (Lookup(m, handle, "UninstallMultipleProtocolInterfaces") == nullptr) return EFI_INVALID_PARAMETER;
  // Check everything first so that a refused call changes nothing, even
  // when the last protocol's removal would delete the handle.
  Handle *h = m.FindHandle(handle);
  for (const auto &[guid, interface] : pairs) {
    ProtocolInterface *p = h->Find(*guid);
    if (p == nullptr || p->Interface != interface || OpenedByDriver(*p)) return EFI_INVALID_PARAMETER;
  }
  for (const auto &[guid, interface] : pairs) m.Uninstall(handle, *guid, interface);
  return EFI_SUCCESS;
}

EFI_STATUS OpenInternal(Machine::Impl &m, EFI_HANDLE handle, const EFI_GUID *protocol, void **interface,
                        EFI_HANDLE agent, EFI_HANDLE controller, UINT32 attributes) {
  if (protocol == nullptr) return EFI_INVALID_PARAMETER;
  if (interface == nullptr && attributes != EFI_OPEN_PROTOCOL_TEST_PROTOCOL) return EFI_INVALID_PARAMETER;
  Handle *h = Lookup(m, handle, "OpenProtocol");
  if (h == nullptr) return EFI_INVALID_PARAMETER;
  switch (attributes) {
    case EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL:
    case EFI_OPEN_PROTOCOL_GET_PROTOCOL:
    case EFI_OPEN_PROTOCOL_TEST_PROTOCOL:
      break;
    case EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER:
    case EFI_OPEN_PROTOCOL_BY_DRIVER:
    case EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE:
      if (m.FindHandle(agent) == nullptr || m.FindHandle(controller) == nullptr) return EFI_INVALID_PARAMETER;
      if (attributes == EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER && handle == controller) return EFI_INVALID_PARAMETER;
      break;
    case EFI_OPEN_PROTOCOL_EXCLUSIVE:
      if (m.FindHandle(agent) == nullptr) return EFI_INVALID_PARAMETER;
      break;
    default:
      return EFI_INVALID_PARAMETER;
  }
  ProtocolInterface *p = h->Find(*protocol);
  if (p == nullptr) {
    if (interface != nullptr && attributes != EFI_OPEN_PROTOCOL_TEST_PROTOCOL) *interface = nullptr;
    return EFI_UNSUPPORTED;
  }
  if (attributes == EFI_OPEN_PROTOCOL_TEST_PROTOCOL) return EFI_SUCCESS;
  if ((attributes & kByDriverOrExclusive) != 0) {
    for (const OpenEntry &open : p->Opens) {
      const bool exclusive = (open.Attributes & EFI_OPEN_PROTOCOL_EXCLUSIVE) != 0;
      const bool byDriver = (open.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0;
      if (byDriver && open.Agent == agent && attributes == open.Attributes) {
        *interface = p->Interface;
        return EFI_ALREADY_STARTED;
      }
      if (exclusive || (byDriver && (attributes & EFI_OPEN_PROTOCOL_EXCLUSIVE) != 0) ||
          (byDriver && open.Agent != agent))
        return EFI_ACCESS_DENIED;
    }
  }
  *interface = p->Interface;
  for (OpenEntry &open : p->Opens) {
    if (open.Agent == agent && open.Controller == controller && open.Attributes == attributes) {
      ++open.OpenCount;
      return EFI_SUCCESS;
    }
  }
  p->Opens.push_back({agent, controller, attributes, 1});
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI OpenProtocol(EFI_HANDLE handle, const EFI_GUID *protocol, void **interface, EFI_HANDLE agent,
                               EFI_HANDLE controller, UINT32 attributes) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("OpenProtocol", TPL_NOTIFY, protocol)) return *fault;
  return OpenInternal(m, handle, protocol, interface, agent, controller, attributes);
}

EFI_STATUS EFIAPI HandleProtocol(EFI_HANDLE handle, const EFI_GUID *protocol, void **interface) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("HandleProtocol", TPL_NOTIFY, protocol)) return *fault;
  if (protocol == nullptr || interface == nullptr) return EFI_INVALID_PARAMETER;
  *interface = nullptr;
  Handle *h = Lookup(m, handle, "HandleProtocol");
  if (h == nullptr) return EFI_INVALID_PARAMETER;
  ProtocolInterface *p = h->Find(*protocol);
  if (p == nullptr) return EFI_UNSUPPORTED;
  *interface = p->Interface;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CloseProtocol(EFI_HANDLE handle, const EFI_GUID *protocol, EFI_HANDLE agent, EFI_HANDLE controller) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("CloseProtocol", TPL_NOTIFY, protocol)) return *fault;
  if (protocol == nullptr || m.FindHandle(agent) == nullptr) return EFI_INVALID_PARAMETER;
  if (controller != nullptr && m.FindHandle(controller) == nullptr) return EFI_INVALID_PARAMETER;
  Handle *h = Lookup(m, handle, "CloseProtocol");
  if (h == nullptr) return EFI_INVALID_PARAMETER;
  ProtocolInterface *p = h->Find(*protocol);
  if (p == nullptr) return EFI_NOT_FOUND;
  const size_t before = p->Opens.size();
  std::erase_if(p->Opens, [&](const OpenEntry &o) { return o.Agent == agent && o.Controller == controller; });
  return p->Opens.size() == before ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS EFIAPI OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID *protocol,
                                          EFI_OPEN_PROTOCOL_INFORMATION_ENTRY **entries, UINTN *count) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("OpenProtocolInformation", TPL_NOTIFY, protocol)) return *fault;
  if (protocol == nullptr || entries == nullptr || count == nullptr) return EFI_INVALID_PARAMETER;
  Handle *h = Lookup(m, handle, "OpenProtocolInformation");
  if (h == nullptr) return EFI_INVALID_PARAMETER;
  ProtocolInterface *p = h->Find(*protocol);
  if (p == nullptr) return EFI_NOT_FOUND;
  auto *buffer = static_cast<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY *>(
      m.Allocate(p->Opens.size() * sizeof(EFI_OPEN_PROTOCOL_INFORMATION_ENTRY)));
  for (size_t i = 0; i < p->Opens.size(); ++i)
    buffer[i] = {p->Opens[i].Agent, p->Opens[i].Controller, p->Opens[i].Attributes, p->Opens[i].OpenCount};
  *entries = buffer;
  *count = p->Opens.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID ***buffer, UINTN *count) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("ProtocolsPerHandle", TPL_NOTIFY)) return *fault;
  if (buffer == nullptr || count == nullptr) return EFI_INVALID_PARAMETER;
  Handle *h = Lookup(m, handle, "ProtocolsPerHandle");
  if (h == nullptr) return EFI_INVALID_PARAMETER;
  auto **guids = static_cast<EFI_GUID **>(m.Allocate(h->Protocols.size() * sizeof(EFI_GUID *)));
  for (size_t i = 0; i < h->Protocols.size(); ++i) guids[i] = &h->Protocols[i]->Guid;
  *buffer = guids;
  *count = h->Protocols.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RegisterProtocolNotify(const EFI_GUID *protocol, EFI_EVENT event, void **registration) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("RegisterProtocolNotify", TPL_NOTIFY, protocol)) return *fault;
  if (protocol == nullptr || registration == nullptr) return EFI_INVALID_PARAMETER;
  Event *e = m.FindEvent(event);
  if (e == nullptr) {
    m.Violation("RegisterProtocolNotify with an event that is not open");
    return EFI_INVALID_PARAMETER;
  }
  auto entry = std::make_unique<Registration>();
  entry->Protocol = *protocol;
  entry->Target = e;
  std::vector<std::pair<UINT64, Handle *>> installed;
  for (Handle *h : m.Live())
    if (const ProtocolInterface *p = h->Find(*protocol)) installed.emplace_back(p->Serial, h);
  std::sort(installed.begin(), installed.end());
  for (const auto &[serial, h] : installed) entry->Pending.push_back(h);
  *registration = entry.get();
  m.registrations_.push_back(std::move(entry));
  return EFI_SUCCESS;
}

Registration *FindRegistration(Machine::Impl &m, void *key) {
  for (auto &registration : m.registrations_)
    if (registration.get() == key && registration->Live) return registration.get();
  return nullptr;
}

// The next handle that is new for the registration and still carries its
// protocol; taken off the queue only when `take` is set.
Handle *NextNotified(Machine::Impl &m, Registration &registration, bool take) {
  while (!registration.Pending.empty()) {
    Handle *h = registration.Pending.front();
    if (m.FindHandle(h) != nullptr && h->Find(registration.Protocol) != nullptr) {
      if (take) registration.Pending.pop_front();
      return h;
    }
    registration.Pending.pop_front();
  }
  return nullptr;
}

// The handles a locate call asks for, or an error status.
EFI_STATUS Search(Machine::Impl &m, EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID *protocol, void *key,
                  std::vector<Handle *> &found, Registration **registration) {
  switch (type) {
    case AllHandles:
      found = m.Live();
      break;
    case ByProtocol:
      if (protocol == nullptr) return EFI_INVALID_PARAMETER;
      for (Handle *h : m.Live())
        if (h->Find(*protocol) != nullptr) found.push_back(h);
      break;
    case ByRegisterNotify: {
      Registration *r = FindRegistration(m, key);
      if (r == nullptr) return EFI_INVALID_PARAMETER;
      if (Handle *h = NextNotified(m, *r, false)) found.push_back(h);
      *registration = r;
      break;
    }
    default:
      return EFI_INVALID_PARAMETER;
  }
  return found.empty() ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS EFIAPI LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID *protocol, void *key, UINTN *size,
                               EFI_HANDLE *buffer) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("LocateHandle", TPL_NOTIFY, protocol)) return *fault;
  if (size == nullptr || (*size != 0 && buffer == nullptr)) return EFI_INVALID_PARAMETER;
  std::vector<Handle *> found;
  Registration *registration = nullptr;
  const EFI_STATUS status = Search(m, type, protocol, key, found, &registration);
  if (EFI_ERROR(status)) {
    if (status == EFI_NOT_FOUND) *size = 0;
    return status;
  }
  const UINTN needed = found.size() * sizeof(EFI_HANDLE);
  if (*size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  if (registration != nullptr) NextNotified(m, *registration, true);
  for (size_t i = 0; i < found.size(); ++i) buffer[i] = found[i];
  *size = needed;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID *protocol, void *key, UINTN *count,
                                     EFI_HANDLE **buffer) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("LocateHandleBuffer", TPL_NOTIFY, protocol)) return *fault;
  if (count == nullptr || buffer == nullptr) return EFI_INVALID_PARAMETER;
  *count = 0;
  *buffer = nullptr;
  std::vector<Handle *> found;
  Registration *registration = nullptr;
  const EFI_STATUS status = Search(m, type, protocol, key, found, &registration);
  if (EFI_ERROR(status)) return status;
  if (registration != nullptr) NextNotified(m, *registration, true);
  auto *handles = static_cast<EFI_HANDLE *>(m.Allocate(found.size() * sizeof(EFI_HANDLE)));
  for (size_t i = 0; i < found.size(); ++i) handles[i] = found[i];
  *buffer = handles;
  *count = found.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LocateProtocol(const EFI_GUID *protocol, void *registration, void **interface) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("LocateProtocol", TPL_NOTIFY, protocol)) return *fault;
  if (protocol == nullptr || interface == nullptr) return EFI_INVALID_PARAMETER;
  *interface = nullptr;
  if (registration != nullptr) {
    Registration *r = FindRegistration(m, registration);
    if (r == nullptr) return EFI_NOT_FOUND;
    Handle *h = NextNotified(m, *r, true);
    if (h == nullptr) return EFI_NOT_FOUND;
    *interface = h->Find(*protocol) != nullptr ? h->Find(*protocol)->Interface : nullptr;
    return *interface == nullptr ? EFI_NOT_FOUND : EFI_SUCCESS;
  }
  for (Handle *h : m.Live()) {
    if (ProtocolInterface *p = h->Find(*protocol)) {
      *interface = p->Interface;
      return EFI_SUCCESS;
    }
  }
  return EFI_NOT_FOUND;
}

// No driver-binding model yet: connecting finds no driver; disconnecting
// closes what drivers opened on the controller.
EFI_STATUS EFIAPI ConnectController(EFI_HANDLE controller, EFI_HANDLE *drivers, EFI_DEVICE_PATH_PROTOCOL *remaining,
                                    BOOLEAN recursive) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("ConnectController", TPL_CALLBACK)) return *fault;
  if (Lookup(m, controller, "ConnectController") == nullptr) return EFI_INVALID_PARAMETER;
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI DisconnectController(EFI_HANDLE controller, EFI_HANDLE driver, EFI_HANDLE child) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("DisconnectController", TPL_CALLBACK)) return *fault;
  Handle *h = Lookup(m, controller, "DisconnectController");
  if (h == nullptr || (driver != nullptr && m.FindHandle(driver) == nullptr)) return EFI_INVALID_PARAMETER;
  for (auto &protocol : h->Protocols)
    std::erase_if(protocol->Opens, [&](const OpenEntry &o) {
      return (o.Attributes & (kByDriverOrExclusive | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER)) != 0 &&
             (driver == nullptr || o.Agent == driver) && (child == nullptr || o.Controller == child);
    });
  return EFI_SUCCESS;
}

}  // namespace

// The handle with the protocol whose device path is the longest prefix of
// *devicePath; *devicePath moves past that prefix.
EFI_STATUS FindDevicePath(Machine::Impl &m, const EFI_GUID &protocol, EFI_DEVICE_PATH_PROTOCOL **devicePath,
                          EFI_HANDLE *device) {
  Handle *best = nullptr;
  size_t bestLength = 0;
  for (Handle *h : m.Live()) {
    ProtocolInterface *path = h->Find(gEfiDevicePathProtocolGuid);
    if (path == nullptr || path->Interface == nullptr || h->Find(protocol) == nullptr) continue;
    auto length = PrefixLength(static_cast<EFI_DEVICE_PATH_PROTOCOL *>(path->Interface), *devicePath);
    if (length && (best == nullptr || *length > bestLength)) {
      best = h;
      bestLength = *length;
    }
  }
  if (best == nullptr) return EFI_NOT_FOUND;
  *devicePath = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(reinterpret_cast<UINT8 *>(*devicePath) + bestLength);
  *device = best;
  return EFI_SUCCESS;
}

Handle *Machine::Impl::FindHandle(EFI_HANDLE handle) const {
  auto found = liveHandles_.find(handle);
  return found == liveHandles_.end() ? nullptr : found->second;
}

bool Machine::Impl::IsStale(EFI_HANDLE handle) const {
  for (const auto &h : handles_)
    if (h.get() == handle) return h->Deleted;
  return false;
}

Handle *Machine::Impl::NewHandle() {
  auto handle = std::make_unique<Handle>();
  handle->Serial = ++handleSerial_;
  Handle *raw = handle.get();
  handles_.push_back(std::move(handle));
  liveHandles_[raw] = raw;
  return raw;
}

void Machine::Impl::DeleteHandle(Handle *handle) {
  handle->Deleted = true;
  liveHandles_.erase(handle);
}

std::vector<Handle *> Machine::Impl::Live() const {
  std::vector<Handle *> live;
  for (const auto &h : handles_)
    if (!h->Deleted && !h->Protocols.empty()) live.push_back(h.get());
  return live;
}

void Machine::Impl::NotifyInstalled(Handle *handle, const EFI_GUID &guid) {
  std::vector<Event *> targets;
  for (auto &registration : registrations_) {
    if (!registration->Live || !(registration->Protocol == guid)) continue;
    registration->Pending.push_back(handle);
    targets.push_back(registration->Target);
  }
  for (Event *e : targets)
    if (FindEvent(e) != nullptr) Signal(e);
}

EFI_STATUS Machine::Impl::Install(EFI_HANDLE *handle, const EFI_GUID &guid, void *interface) {
  Handle *h = nullptr;
  if (*handle == nullptr) {
    h = NewHandle();
  } else {
    h = FindHandle(*handle);
    if (h == nullptr) {
      if (IsStale(*handle)) Violation("InstallProtocolInterface on a handle that no longer exists");
      return EFI_INVALID_PARAMETER;
    }
    if (h->Find(guid) != nullptr) return EFI_INVALID_PARAMETER;
  }
  auto protocol = std::make_unique<ProtocolInterface>();
  protocol->Guid = guid;
  protocol->Interface = interface;
  protocol->Serial = ++interfaceSerial_;
  h->Protocols.push_back(std::move(protocol));
  *handle = h;
  NotifyInstalled(h, guid);
  return EFI_SUCCESS;
}

EFI_STATUS Machine::Impl::Uninstall(EFI_HANDLE handle, const EFI_GUID &guid, void *interface) {
  Handle *h = FindHandle(handle);
  if (h == nullptr) return EFI_INVALID_PARAMETER;
  auto found = std::find_if(h->Protocols.begin(), h->Protocols.end(),
                            [&](const auto &p) { return p->Guid == guid && p->Interface == interface; });
  if (found == h->Protocols.end()) return EFI_NOT_FOUND;
  if (OpenedByDriver(**found)) return EFI_ACCESS_DENIED;
  h->Protocols.erase(found);
  if (h->Protocols.empty()) DeleteHandle(h);
  return EFI_SUCCESS;
}

EFI_HANDLE Machine::Impl::InstallInternal(EFI_HANDLE handle, const EFI_GUID &guid, void *interface) {
  EFI_HANDLE target = handle;
  const EFI_STATUS status = Install(&target, guid, interface);
  if (EFI_ERROR(status)) Violation("the machine could not install its own protocol " + GuidText(guid));
  return target;
}

void FillProtocolServices(EFI_BOOT_SERVICES &table) {
  table.InstallProtocolInterface = InstallProtocolInterface;
  table.ReinstallProtocolInterface = ReinstallProtocolInterface;
  table.UninstallProtocolInterface = UninstallProtocolInterface;
  table.InstallMultipleProtocolInterfaces = InstallMultipleProtocolInterfaces;
  table.UninstallMultipleProtocolInterfaces = UninstallMultipleProtocolInterfaces;
  table.HandleProtocol = HandleProtocol;
  table.OpenProtocol = OpenProtocol;
  table.CloseProtocol = CloseProtocol;
  table.OpenProtocolInformation = OpenProtocolInformation;
  table.ProtocolsPerHandle = ProtocolsPerHandle;
  table.RegisterProtocolNotify = RegisterProtocolNotify;
  table.LocateHandle = LocateHandle;
  table.LocateHandleBuffer = LocateHandleBuffer;
  table.LocateProtocol = LocateProtocol;
  table.LocateDevicePath = LocateDevicePath;
  table.ConnectController = ConnectController;
  table.DisconnectController = DisconnectController;
}

}  // namespace sim
