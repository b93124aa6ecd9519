// Runtime services: variables kept in the Store, the wall clock derived
// from the virtual clock, the wake-up alarm, and system reset.
#include <cstring>

#include "tests/firmware/machine_impl.h"

namespace sim {
namespace {

constexpr UINT32 kKnownAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS |
                                    EFI_VARIABLE_RUNTIME_ACCESS | EFI_VARIABLE_APPEND_WRITE;
// Both limits count the name with its terminator as well as the data.
constexpr UINT64 kVariableStorage = 256 * 1024;
constexpr UINT64 kMaximumVariableSize = 64 * 1024;
constexpr INT16 kUnspecifiedTimezone = 2047;

std::u16string_view NameOf(const CHAR16 *name) { return std::u16string_view(name); }

// Name and GUID must both match; the same name under another GUID stays writable.
bool IsWriteProtected(const Machine::Impl &m, std::u16string_view name, const EFI_GUID &guid) {
  for (const auto &[protectedName, protectedGuid] : m.writeProtected_)
    if (protectedName == name && protectedGuid == guid) return true;
  return false;
}

// A variable named "Boot" with 8 data bytes counts as 5 * 2 + 8 = 18. GUID and attributes are not
// counted.
UINT64 StorageUsed(const Store &store) {
  UINT64 used = 0;
  for (const StoredVariable &v : store.Variables) used += (v.Name.size() + 1) * sizeof(CHAR16) + v.Data.size();
  return used;
}

EFI_STATUS EFIAPI GetVariable(const CHAR16 *name, const EFI_GUID *guid, UINT32 *attributes, UINTN *dataSize,
                              void *data) {
  Machine::Impl &m = Current();
  // A status handed back by EnterRuntime ends the call before any argument is looked at.
  if (auto fault = m.EnterRuntime("GetVariable", TPL_CALLBACK, guid)) return *fault;
  if (name == nullptr || guid == nullptr || dataSize == nullptr) return EFI_INVALID_PARAMETER;
  const StoredVariable *variable = m.store_->Find(NameOf(name), *guid);
  if (variable == nullptr) return EFI_NOT_FOUND;
  // Once exited_ is set, a variable without runtime access looks exactly like one that does not
  // exist.
  if (m.exited_ && (variable->Attributes & EFI_VARIABLE_RUNTIME_ACCESS) == 0) return EFI_NOT_FOUND;
  // Attributes are written before the size check, so a caller probing with size 0 learns them
  // along with the size.
  if (attributes != nullptr) *attributes = variable->Attributes;
  if (*dataSize < variable->Data.size()) {
    *dataSize = variable->Data.size();
    return EFI_BUFFER_TOO_SMALL;
  }
  // A null data pointer is refused only after the size check, which lets a probe pass null and
  // still get EFI_BUFFER_TOO_SMALL.
  if (data == nullptr) return EFI_INVALID_PARAMETER;
  if (!variable->Data.empty()) std::memcpy(data, variable->Data.data(), variable->Data.size());
  *dataSize = variable->Data.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetNextVariableName(UINTN *nameSize, CHAR16 *name, EFI_GUID *guid) {
  Machine::Impl &m = Current();
  if (auto fault = m.EnterRuntime("GetNextVariableName", TPL_CALLBACK)) return *fault;
  if (nameSize == nullptr || name == nullptr || guid == nullptr) return EFI_INVALID_PARAMETER;
  // The name passed in must end within the buffer the size describes.
  const UINTN capacity = *nameSize / sizeof(CHAR16);
  size_t length = 0;
  while (length < capacity && name[length] != 0) ++length;
  // No terminator was found within the buffer. A size of 0 or 1 also ends here, so even the empty
  // name that starts the walk needs two bytes.
  if (length == capacity) return EFI_INVALID_PARAMETER;

  const std::vector<StoredVariable> &all = m.store_->Variables;
  // The same filter applies to the caller's current name and to the search for the next one, so
  // after exit a name without runtime access is refused as a starting point.
  auto visible = [&](const StoredVariable &v) {
    return !m.exited_ || (v.Attributes & EFI_VARIABLE_RUNTIME_ACCESS) != 0;
  };
  size_t next = 0;
  if (length != 0) {
    const std::u16string_view current(name, length);
    auto found = std::find_if(all.begin(), all.end(), [&](const StoredVariable &v) {
      return v.Name == current && v.Guid == *guid && visible(v);
    });
    // The walk keeps no state between calls: the position is found again from the name and GUID.
    // Deleting the variable just returned therefore makes the next call fail here rather than
    // continue.
    if (found == all.end()) return EFI_INVALID_PARAMETER;
    next = static_cast<size_t>(found - all.begin()) + 1;
  }
  while (next < all.size() && !visible(all[next])) ++next;
  if (next >= all.size()) return EFI_NOT_FOUND;
  const StoredVariable &variable = all[next];
  const UINTN needed = (variable.Name.size() + 1) * sizeof(CHAR16);
  // Only the size changes on this path. Name and GUID still hold the previous variable, so the
  // caller can repeat the call with a larger buffer and the same contents.
  if (*nameSize < needed) {
    *nameSize = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(name, variable.Name.c_str(), needed);
  *guid = variable.Guid;
  *nameSize = needed;
  return EFI_SUCCESS;
}

EFI_STATUS WriteVariable(Machine::Impl &m, const CHAR16 *name, const EFI_GUID *guid, UINT32 attributes, UINTN dataSize,
                         const void *data) {
  if (auto fault = m.EnterRuntime("SetVariable", TPL_CALLBACK, guid)) return *fault;
  if (name == nullptr || name[0] == 0 || guid == nullptr) return EFI_INVALID_PARAMETER;
  if (dataSize != 0 && data == nullptr) return EFI_INVALID_PARAMETER;
  // This must come before the mask check: the bit is not in kKnownAttributes and would otherwise
  // give EFI_INVALID_PARAMETER.
  if ((attributes & EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS) != 0) return EFI_SECURITY_VIOLATION;
  if ((attributes & ~kKnownAttributes) != 0) return EFI_INVALID_PARAMETER;
  if ((attributes & EFI_VARIABLE_RUNTIME_ACCESS) != 0 && (attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS) == 0)
    return EFI_INVALID_PARAMETER;
  const std::u16string_view key = NameOf(name);
  if (IsWriteProtected(m, key, *guid)) return EFI_WRITE_PROTECTED;
  // Attributes of 0 are let through, because that is one way to ask for a deletion.
  if (m.exited_ && (attributes & EFI_VARIABLE_RUNTIME_ACCESS) == 0 && attributes != 0) return EFI_INVALID_PARAMETER;

  const StoredVariable *existing = m.store_->Find(key, *guid);
  const bool append = (attributes & EFI_VARIABLE_APPEND_WRITE) != 0;
  // The append bit describes the write, not the variable, so it is dropped before attributes are
  // stored or compared.
  const UINT32 stored = attributes & ~EFI_VARIABLE_APPEND_WRITE;
  // A plain write of no data deletes, and so does one with neither access bit. An append of no
  // data with an access bit set is not a deletion and is handled further down.
  const bool deletes =
      (!append && dataSize == 0) || (stored & (EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS)) == 0;
  if (deletes) {
    if (append && dataSize == 0) return existing != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
    if (existing == nullptr) return EFI_NOT_FOUND;
    // A deletion must name the variable's exact attributes or pass 0, which matches whatever is
    // stored.
    if (stored != 0 && stored != existing->Attributes) return EFI_INVALID_PARAMETER;
    m.store_->Remove(key, *guid);
    return EFI_SUCCESS;
  }
  // Attributes are fixed when the variable is created; changing them takes a deletion first.
  if (existing != nullptr && existing->Attributes != stored) return EFI_INVALID_PARAMETER;
  if (append && dataSize == 0) return EFI_SUCCESS;

  std::vector<UINT8> value;
  // Appending to a variable that does not exist starts from an empty value and so creates it.
  if (append && existing != nullptr) value = existing->Data;
  const auto *bytes = static_cast<const UINT8 *>(data);
  value.insert(value.end(), bytes, bytes + dataSize);
  const UINT64 nameBytes = (key.size() + 1) * sizeof(CHAR16);
  // The check covers the whole value after an append, not just the new bytes. With the name "Boot"
  // (10 bytes), data may reach 65536 - 10 = 65526 bytes.
  if (value.size() + nameBytes > kMaximumVariableSize) return EFI_OUT_OF_RESOURCES;
  // The old copy is replaced, so its space is credited before the total is checked. It is already
  // part of StorageUsed, which keeps the unsigned subtraction from wrapping.
  const UINT64 freed = existing != nullptr ? nameBytes + existing->Data.size() : 0;
  if (StorageUsed(*m.store_) - freed + nameBytes + value.size() > kVariableStorage) return EFI_OUT_OF_RESOURCES;
  m.store_->Set(key, *guid, stored, std::move(value));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetVariable(const CHAR16 *name, const EFI_GUID *guid, UINT32 attributes, UINTN dataSize,
                              const void *data) {
  Machine::Impl &m = Current();
  const EFI_STATUS status = WriteVariable(m, name, guid, attributes, dataSize, data);
  // The watch runs after the attempt and sees failures too, including early ones; a null name is
  // reported as an empty one.
  if (m.variableWriteWatch_) m.variableWriteWatch_(name != nullptr ? NameOf(name) : std::u16string_view(), status);
  return status;
}

EFI_STATUS EFIAPI QueryVariableInfo(UINT32 attributes, UINT64 *maximumStorage, UINT64 *remainingStorage,
                                    UINT64 *maximumVariableSize) {
  Machine::Impl &m = Current();
  if (auto fault = m.EnterRuntime("QueryVariableInfo", TPL_CALLBACK)) return *fault;
  if (maximumStorage == nullptr || remainingStorage == nullptr || maximumVariableSize == nullptr ||
      (attributes & (EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS)) == 0)
    return EFI_INVALID_PARAMETER;
  *maximumStorage = kVariableStorage;
  *remainingStorage = kVariableStorage - StorageUsed(*m.store_);
  *maximumVariableSize = kMaximumVariableSize;
  return EFI_SUCCESS;
}

// Days since 1970-01-01 of a civil date, and back.
INT64 DaysFromCivil(INT64 y, unsigned month, unsigned day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  y -= month <= 2;
  const INT64 era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March is month 0 here, and (153 * m + 2) / 5 gives the days before month m: 31 for April, 61
  // for May.
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01. For
  // 2000-03-01 the era is 5 and the day within it 0, giving 730485 - 719468 = 11017.
  return era * 146097 + static_cast<INT64>(doe) - 719468;
}

void CivilFromDays(INT64 z, INT64 &y, unsigned &month, unsigned &day) {
  z += 719468;
  const INT64 era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days before dividing. The last one matters on the final day of
  // an era: for 2000-02-29 the day is 146096, and 145999 / 365 gives year 399, where leaving it
  // out would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the calendar year that follows their March-based one.
  y = static_cast<INT64>(yoe) + era * 400 + (month <= 2);
}

unsigned DaysInMonth(unsigned year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must be 1 to 12, since it indexes the table; ValidTime checks that first.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ValidTime(const EFI_TIME &t) {
  if (t.Year < 1900 || t.Year > 9999 || t.Month < 1 || t.Month > 12) return false;
  if (t.Day < 1 || t.Day > DaysInMonth(t.Year, t.Month)) return false;
  if (t.Hour > 23 || t.Minute > 59 || t.Second > 59 || t.Nanosecond > 999'999'999) return false;
  // The offset is in minutes, at most a day either way, unless it is the unspecified value.
  if (t.TimeZone != kUnspecifiedTimezone && (t.TimeZone < -1440 || t.TimeZone > 1440)) return false;
  return (t.Daylight & ~0x3) == 0;
}

EFI_STATUS EFIAPI GetTime(EFI_TIME *time, EFI_TIME_CAPABILITIES *capabilities) {
  Machine::Impl &m = Current();
  if (auto fault = m.EnterRuntime("GetTime", TPL_CALLBACK)) return *fault;
  if (time == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_TIME &base = m.timeBase_;
  // The clock is the last time set plus the virtual time since, in 100 ns units; any finer part of
  // the base is dropped. From a base of 12:00:59.5, 700 ms later gives 12,000,000 units: one
  // second to carry and 0.2 s left, so 12:01:00.2.
  const UINT64 elapsed = m.now_ - m.timeBaseAt_ + base.Nanosecond / 100;
  INT64 seconds = DaysFromCivil(base.Year, base.Month, base.Day) * 86400 + base.Hour * 3600 + base.Minute * 60 +
                  base.Second + static_cast<INT64>(elapsed / kTicksPerSecond);
  INT64 year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(seconds / 86400, year, month, day);
  seconds %= 86400;
  *time = base;
  time->Year = static_cast<UINT16>(year);
  time->Month = static_cast<UINT8>(month);
  time->Day = static_cast<UINT8>(day);
  time->Hour = static_cast<UINT8>(seconds / 3600);
  time->Minute = static_cast<UINT8>(seconds / 60 % 60);
  time->Second = static_cast<UINT8>(seconds % 60);
  time->Nanosecond = static_cast<UINT32>(elapsed % kTicksPerSecond * 100);
  // This reports a resolution of 1 Hz and an accuracy of 50 parts per million, in the UEFI unit of
  // a millionth of a ppm. FALSE says that setting the time does not clear the fraction of a
  // second.
  if (capabilities != nullptr) *capabilities = {1, 50'000'000, FALSE};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetTime(EFI_TIME *time) {
  Machine::Impl &m = Current();
  if (auto fault = m.EnterRuntime("SetTime", TPL_CALLBACK)) return *fault;
  if (time == nullptr || !ValidTime(*time)) return EFI_INVALID_PARAMETER;
  m.timeBase_ = *time;
  // Base and moment must change together, because GetTime measures from the pair. The virtual
  // clock itself is not moved, so setting the time does not disturb anything timed by it.
  m.timeBaseAt_ = m.now_;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetWakeupTime(BOOLEAN *enabled, BOOLEAN *pending, EFI_TIME *time) {
  Machine::Impl &m = Current();
  if (auto fault = m.EnterRuntime("GetWakeupTime", TPL_CALLBACK)) return *fault;
  if (enabled == nullptr || pending == nullptr || time == nullptr) return EFI_INVALID_PARAMETER;
  *enabled = m.wakeupEnabled_ ? TRUE : FALSE;
  *pending = FALSE;
  *time = m.wakeupTime_;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetWakeupTime(BOOLEAN enable, EFI_TIME *time) {
  Machine::Impl &m = Current();
  if (auto fault = m.EnterRuntime("SetWakeupTime", TPL_CALLBACK)) return *fault;
  // Disabling ignores the time argument and keeps the stored alarm time, which GetWakeupTime goes
  // on reporting.
  if (enable) {
    if (time == nullptr || !ValidTime(*time)) return EFI_INVALID_PARAMETER;
    m.wakeupTime_ = *time;
  }
  m.wakeupEnabled_ = enable != FALSE;
  return EFI_SUCCESS;
}

// These entries exist so that a caller gets a status instead of jumping through a null pointer.
EFI_STATUS EFIAPI SetVirtualAddressMap(UINTN, UINTN, UINT32, EFI_MEMORY_DESCRIPTOR *) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI ConvertPointer(UINTN, void **) { return EFI_UNSUPPORTED; }

EFI_STATUS EFIAPI GetNextHighMonotonicCount(UINT32 *high) {
  Machine::Impl &m = Current();
  if (auto fault = m.EnterRuntime("GetNextHighMonotonicCount", TPL_HIGH_LEVEL)) return *fault;
  if (high == nullptr) return EFI_INVALID_PARAMETER;
  // The high half goes up by one and the low half restarts at zero: 0x1'00000005 becomes
  // 0x2'00000000.
  m.monotonic_ = ((m.monotonic_ >> 32) + 1) << 32;
  *high = static_cast<UINT32>(m.monotonic_ >> 32);
  return EFI_SUCCESS;
}

void EFIAPI ResetSystem(EFI_RESET_TYPE type, EFI_STATUS status, UINTN dataSize, void *data) {
  Machine::Impl &m = Current();
  // The result is ignored: this call returns nothing, so a status could not be reported and the
  // reset goes ahead.
  m.EnterRuntime("ResetSystem", TPL_HIGH_LEVEL);
  ResetRequest request;
  request.Type = type;
  request.Status = status;
  if (data != nullptr && dataSize != 0) {
    const auto *bytes = static_cast<const UINT8 *>(data);
    // The data is copied because the caller's buffer may be gone once the stack has unwound.
    request.Data.assign(bytes, bytes + dataSize);
  }
  m.reset_ = request;
  // Throwing is how the call never returns to its caller. The exception passes through the calling
  // code, so a noexcept function on the way would end the whole test process. The copy in reset_
  // remains after the exception is handled.
  throw request;
}

EFI_STATUS EFIAPI UpdateCapsule(EFI_CAPSULE_HEADER **, UINTN, EFI_PHYSICAL_ADDRESS) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI QueryCapsuleCapabilities(EFI_CAPSULE_HEADER **, UINTN, UINT64 *, EFI_RESET_TYPE *) {
  return EFI_UNSUPPORTED;
}

}  // namespace

// Only the function pointers are filled in; the table's other fields are left as the caller set
// them.
void FillRuntimeServices(EFI_RUNTIME_SERVICES &table) {
  table.GetTime = GetTime;
  table.SetTime = SetTime;
  table.GetWakeupTime = GetWakeupTime;
  table.SetWakeupTime = SetWakeupTime;
  table.SetVirtualAddressMap = SetVirtualAddressMap;
  table.ConvertPointer = ConvertPointer;
  table.GetVariable = GetVariable;
  table.GetNextVariableName = GetNextVariableName;
  table.SetVariable = SetVariable;
  table.GetNextHighMonotonicCount = GetNextHighMonotonicCount;
  table.ResetSystem = ResetSystem;
  table.UpdateCapsule = UpdateCapsule;
  table.QueryCapsuleCapabilities = QueryCapsuleCapabilities;
  table.QueryVariableInfo = QueryVariableInfo;
}

}  // namespace sim
